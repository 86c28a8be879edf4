// The settings column over a real canvas: every control that edits the chosen
// objects changes the drawing's objects and the tool settings, as one undo
// step that the canvas's merge rule and its clock shape.
#include "Banc.h"
#include "Colonne.h"

#include "Pravik/PravikToile/annulation/Annulations.h"
#include "SoclevaUI/buttons/Button.h"
#include "Pravik/PravikToile/outils/Nuancier.h"
#include "Pravik/PravikToile/colonne/BoutonTampon.h"
#include "Pravik/PravikToile/colonne/StylePret.h"
#include "Pravik/PravikToile/vues/Pastille.h"

#include <QComboBox>

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

namespace {

// A canvas in a window's place (its undo history, the manual clock) and the
// settings column of the same tool settings, shown.
struct BancColonne : Banc {
    BancColonne()
    {
        creer();
        toile->historique().setAnnulations(&annulations);
        colonne.resize(336, 1400);
        colonne.show();
    }

    // A text gets `texte` (a stamp when it is one of the stamp symbols).
    Objet poserObjet(Genre genre, double epaisseur = 4, const QString& texte = QStringLiteral("Bonjour"))
    {
        Objet o = poser(genre, {40, 40}, {160, 120}, epaisseur);
        if (genre == Genre::texte) {
            o.texte = texte;
            pravik.remplacer(o);
        }
        return o;
    }

    // Chooses on the canvas, then lets the column settle where it glides to.
    void choisir(const QList<QUuid>& ids)
    {
        Banc::choisir(ids);
        horloge.advance(1);
        QCoreApplication::processEvents();
    }
    // What shows under that accessible name (the label, for sliders and switches).
    template <class W>
    W* nomme(const QString& nom) const
    {
        for (W* w : colonne.findChildren<W*>())
            if (w->isVisible() && w->accessibleName() == nom)
                return w;
        return nullptr;
    }
    pravik::Curseur* curseur(const QString& libelle) const { return nomme<pravik::Curseur>(libelle); }
    pravik::Interrupteur* interrupteur(const QString& libelle) const { return nomme<pravik::Interrupteur>(libelle); }
    pravik::CurseurReglage* rangee(const QString& libelle) const
    {
        pravik::Curseur* c = curseur(libelle);
        return c ? qobject_cast<pravik::CurseurReglage*>(c->parentWidget()) : nullptr;
    }
    template <class W>
    std::vector<W*> dansCarte(const QString& titre) const
    {
        for (pravik::CarteReglage* c : colonne.cartes())
            if (c->titre() == titre) {
                const auto liste = c->findChildren<W*>();
                return {liste.begin(), liste.end()};
            }
        return {};
    }

    Objet objet(const QUuid& id) const { return *pravik.objet(id); }

    Annulations annulations;
    pravik::ColonneOutil colonne{atelier, [] { return 1.0; }};
};

void glisserAuBout(pravik::Curseur* c) { glisser(c, c->width() + 40); }

class LiaisonsToile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        preparerInterface();
        socleva::Appearance::shared().setReduceMotion(true);
    }
};

// One control of the column on one kind of chosen object: what it writes
// into the object and into the tool settings, under which undo name.
struct Reglage {
    QString nom;
    std::function<Objet(BancColonne&)> poser;
    std::function<void(BancColonne&)> agir;
    std::function<bool(const Objet&)> objetFait;
    std::function<bool(const Atelier&)> atelierFait;
};

std::function<Objet(BancColonne&)> un(Genre genre)
{
    return [genre](BancColonne& b) { return b.poserObjet(genre); };
}
std::function<void(BancColonne&)> basculer(const QString& libelle)
{
    return [libelle](BancColonne& b) { cliquer(b.interrupteur(libelle)); };
}
std::function<void(BancColonne&)> auBout(const QString& libelle)
{
    return [libelle](BancColonne& b) { glisserAuBout(b.curseur(libelle)); };
}
std::function<void(BancColonne&)> bouton(const QString& nom)
{
    return [nom](BancColonne& b) { cliquer(b.nomme<socleva::Button>(nom)); };
}

std::vector<Reglage> reglages()
{
    const moteur::Teinte teinte = nuancierEtendu()[9];
    const pravik::StylePret& style = pravik::stylesPrets()[0];
    const moteur::Police police = moteur::toutesLesPolices[1];
    return {
        {"Épaisseur", un(Genre::cadre), auBout("Épaisseur"), [](const Objet& o) { return o.epaisseur == 60; },
         [](const Atelier& a) { return a.epaisseur() == 60; }},
        {"Plein", un(Genre::ellipse), basculer("Plein"), [](const Objet& o) { return o.plein; },
         [](const Atelier& a) { return a.plein(); }},
        {"Pointillés", un(Genre::ligne), basculer("Pointillés"), [](const Objet& o) { return o.pointilles == true; },
         [](const Atelier& a) { return a.pointilles(); }},
        {"Deux pointes", un(Genre::fleche), basculer("Deux pointes"),
         [](const Objet& o) { return o.deuxPointes == true; }, [](const Atelier& a) { return a.deuxPointes(); }},
        {"Taille du texte", un(Genre::texte), auBout("Taille"), [](const Objet& o) { return o.taillePolice == 300; },
         [](const Atelier& a) { return a.taillePolice() == 300; }},
        {"Taille du texte", un(Genre::numero), auBout("Taille"), [](const Objet& o) { return o.taillePolice == 300; },
         [](const Atelier& a) { return a.taillePolice() == 300; }},
        {"Bulle", un(Genre::texte), basculer("Bulle"), [](const Objet& o) { return o.plein; },
         [](const Atelier& a) { return a.bulle() && !a.plein(); }},
        {"Contour", un(Genre::texte), basculer("Contour"), [](const Objet& o) { return o.contour == true; },
         [](const Atelier& a) { return a.contourTexte(); }},
        {"Police", un(Genre::texte),
         [](BancColonne& b) {
             auto* familles = b.nomme<QComboBox>(QStringLiteral("Police"));
             familles->setFocus();
             QTest::keyClick(familles, Qt::Key_Down);
         },
         [police](const Objet& o) { return o.police == police; }, [police](const Atelier& a) { return a.police() == police; }},
        {"Gras", un(Genre::texte), bouton("Gras"), [](const Objet& o) { return o.gras == true; },
         [](const Atelier& a) { return a.gras(); }},
        {"Italique", un(Genre::texte), bouton("Italique"), [](const Objet& o) { return o.italique == true; },
         [](const Atelier& a) { return a.italique(); }},
        {"Couleur", un(Genre::surligneur), [](BancColonne& b) { cliquer(b.dansCarte<pravik::Pastille>("Couleur").at(9)); },
         [teinte](const Objet& o) { return o.couleur == teinte; }, [teinte](const Atelier& a) { return a.couleur() == teinte; }},
        {"Style", un(Genre::fleche), [](BancColonne& b) { cliquer(b.colonne.entete()->styles()[0]); },
         [&style](const Objet& o) {
             return o.couleur == style.couleur && o.epaisseur == style.epaisseur && o.pointilles == style.pointilles;
         },
         [&style](const Atelier& a) { return a.epaisseur() == style.epaisseur; }},
        {"Tampon", [](BancColonne& b) { return b.poserObjet(Genre::texte, 4, tampons()[0]); },
         [](BancColonne& b) {
             for (pravik::BoutonTampon* t : b.dansCarte<pravik::BoutonTampon>("Tampon"))
                 if (t->symbole() == tampons()[1])
                     cliquer(t);
         },
         [](const Objet& o) { return o.texte == tampons()[1]; }, [](const Atelier& a) { return a.tampon() == tampons()[1]; }},
    };
}

}  // namespace

// Each control, used on a chosen object of a kind it is shown for, changes
// that object in the drawing and the tool setting; one undo gives the object
// back as it was, and the column shows it so again.
TEST_F(LiaisonsToile, ChaqueReglageModifieLObjetChoisiEnUneEtape)
{
    for (const Reglage& r : reglages()) {
        SCOPED_TRACE(r.nom.toStdString());
        BancColonne b;
        const Objet avant = r.poser(b);
        b.choisir({avant.id});
        r.agir(b);
        finDuTour();

        EXPECT_TRUE(r.objetFait(b.objet(avant.id)));
        EXPECT_TRUE(r.atelierFait(b.atelier));
        EXPECT_EQ(b.atelier.selection(), std::optional(b.objet(avant.id)));
        EXPECT_EQ(b.annulations.nomAnnulation(), r.nom);

        b.annulations.annuler();
        EXPECT_EQ(b.objet(avant.id), avant);
        EXPECT_EQ(b.atelier.selection(), std::optional(avant));
        EXPECT_FALSE(b.annulations.peutAnnuler());
    }
}

// A slider dragged slowly stays one step as long as each move follows the
// last within 1.2 s; after a longer pause the next drag is a step of its own,
// and so is another setting or the same setting on other objects.
TEST_F(LiaisonsToile, LesEtapesSeFondentSelonLeTempsLeNomEtLesObjets)
{
    BancColonne b;
    const Objet cadre = b.poserObjet(Genre::cadre);
    const Objet autre = b.poserObjet(Genre::cadre);
    b.choisir({cadre.id});
    auto* epaisseur = b.rangee("Épaisseur");
    const auto pas = [&](double secondes) {
        return [&b, secondes] {
            finDuTour();
            b.horloge.advance(secondes);
        };
    };

    glisser(epaisseur->curseur(), epaisseur->curseur()->width() + 40, pas(1.1));
    EXPECT_EQ(b.objet(cadre.id).epaisseur, 60);
    b.horloge.advance(1.3);
    glisser(epaisseur->curseur(), epaisseur->curseur()->width() / 2, pas(0));
    const double milieu = b.objet(cadre.id).epaisseur;
    EXPECT_LT(milieu, 60);
    cliquer(b.interrupteur("Pointillés"));
    finDuTour();
    b.choisir({autre.id});
    cliquer(b.interrupteur("Pointillés"));
    finDuTour();

    const auto etape = [&](const QString& nom) {
        EXPECT_EQ(b.annulations.nomAnnulation(), nom);
        b.annulations.annuler();
    };
    etape("Pointillés");
    EXPECT_EQ(b.objet(autre.id), autre);
    EXPECT_EQ(b.objet(cadre.id).pointilles, true);
    b.choisir({cadre.id});
    etape("Pointillés");
    EXPECT_FALSE(b.objet(cadre.id).pointilles.has_value());
    etape("Épaisseur");
    EXPECT_EQ(b.objet(cadre.id).epaisseur, 60);
    EXPECT_EQ(epaisseur->texteValeur(), "60");
    etape("Épaisseur");
    EXPECT_EQ(b.objet(cadre.id), cadre);
    EXPECT_EQ(epaisseur->texteValeur(), "4");
    EXPECT_FALSE(b.annulations.peutAnnuler());

    b.annulations.retablir();
    EXPECT_EQ(b.objet(cadre.id).epaisseur, 60);
}

// Several chosen objects: the column shows the first one's value; a change
// reaches them all as one step. With nothing chosen, only the tool setting
// changes and the history is left alone.
TEST_F(LiaisonsToile, PlusieursObjetsChoisisPuisAucun)
{
    BancColonne b;
    const Objet fleche = b.poserObjet(Genre::fleche, 2);
    const Objet cadre = b.poserObjet(Genre::cadre, 5);
    b.choisir({fleche.id, cadre.id});
    auto* epaisseur = b.rangee("Épaisseur");
    EXPECT_EQ(epaisseur->texteValeur(), "2");
    EXPECT_EQ(b.atelier.epaisseur(), 6);

    glisserAuBout(epaisseur->curseur());
    finDuTour();
    EXPECT_EQ(b.objet(fleche.id).epaisseur, 60);
    EXPECT_EQ(b.objet(cadre.id).epaisseur, 60);
    b.annulations.annuler();
    EXPECT_EQ(b.objet(fleche.id), fleche);
    EXPECT_EQ(b.objet(cadre.id), cadre);
    EXPECT_FALSE(b.annulations.peutAnnuler());

    b.choisir({});
    b.atelier.choisirOutil(Outil::fleche);
    b.horloge.advance(1);
    epaisseur = b.rangee("Épaisseur");
    ASSERT_NE(epaisseur, nullptr);
    EXPECT_EQ(epaisseur->texteValeur(), "60");
    glisser(epaisseur->curseur(), -40);
    finDuTour();
    EXPECT_EQ(b.atelier.epaisseur(), 1);
    EXPECT_EQ(b.objet(fleche.id), fleche);
    EXPECT_EQ(b.objet(cadre.id), cadre);
    EXPECT_FALSE(b.annulations.peutAnnuler());
    EXPECT_TRUE(b.annulations.peutRetablir());  // no new step forgot the redo
}
