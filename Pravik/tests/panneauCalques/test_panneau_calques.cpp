// The layers panel in a document window, driven as a user would: rows
// clicked and dragged, eyes, the opacity slider and the buttons; the drawing,
// the canvas's tree and its pixels followed, each change undone and redone.
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "GardeModales.h"
#include "InterfaceTest.h"
#include "NomsAccessibles.h"
#include "Pravik/PravikToile/annulation/Annulations.h"
#include "SoclevaUI/buttons/Button.h"
#include "Pravik/panneauCalques/DelegueCalques.h"
#include "Pravik/panneauCalques/ListeCalques.h"
#include "Pravik/panneauCalques/ModeleCalques.h"
#include "Pravik/panneauCalques/PanneauCalques.h"
#include "Pravik/documents/DocumentPravik.h"
#include "Pravik/documents/Editeur.h"
#include "Pravik/fenetre/ColonneDroite.h"
#include "Pravik/fenetre/FenetreDocument.h"
#include "engine/modele/Pravik.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "engine/raster/Raster.h"
#include "Pravik/PravikToile/colonne/CurseurReglage.h"
#include "SoclevaUI/temps/Clock.h"
#include "Pravik/PravikToile/toile/DefilementToile.h"
#include "Pravik/PravikToile/toile/VueToile.h"

using namespace pravik;
using moteur::CalquePtr;
using moteur::Genre;

namespace {

class PanneauCalquesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { preparerInterface(); }
    void SetUp() override
    {
        socleva::Clock::install(&horloge);
        socleva::Appearance::shared().setReduceMotion(true);
        fenetre = new FenetreDocument(std::make_unique<DocumentPravik>());
        atelier().setColonneVisible(true);
        atelier().setCalquesVisibles(true);
        fenetre->resize(1200, 820);
        fenetre->show();
        horloge.advance(1);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete fenetre;
        socleva::Clock::install(nullptr);
    }

    Editeur& editeur() { return fenetre->editeur(); }
    Atelier& atelier() { return editeur().atelier(); }
    VueToile& vue() { return editeur().vue(); }
    moteur::Pravik& dessin() { return editeur().pravik(); }
    Annulations& annulations() { return fenetre->annulations(); }
    PanneauCalques& panneau() { return *qobject_cast<PanneauCalques*>(fenetre->colonne().pageCourante()); }
    ListeCalques& liste() { return panneau().liste(); }

    // Ends the turn: the undo step of what was just done is closed.
    static void finDuTour() { QCoreApplication::sendPostedEvents(); }
    void annuler()
    {
        annulations().annuler();
        finDuTour();
    }
    void retablir()
    {
        annulations().retablir();
        finDuTour();
    }

    // A new paint layer from the canvas, with an opaque square of `couleur`
    // (drawing pixels) in it; not an undo step of its own.
    CalquePtr calque(QColor couleur = Qt::transparent, QRect carre = {})
    {
        vue().calques().nouveauCalque();
        const CalquePtr c = dessin().elements.back().calque();
        if (!carre.isEmpty()) {
            QImage image = moteur::contexteBitmap(carre.width(), carre.height());
            image.fill(couleur);
            c->poser(image, moteur::Rectangle(carre.x(), carre.y(), carre.width(), carre.height()),
                     moteur::ModeFusion::normal);
        }
        finDuTour();
        annulations().vider();
        return c;
    }
    moteur::Objet objet(Genre genre = Genre::cadre)
    {
        const auto o = moteur::Objet::creer(genre, {10, 10}, {90, 60}, {}, 4, 32);
        vue().edition().ajouterObjet(o, QStringLiteral("Rectangle"));
        finDuTour();
        annulations().vider();
        return o;
    }

    std::vector<QUuid> ordre()
    {
        std::vector<QUuid> ids;
        for (const auto& e : dessin().elements)
            ids.push_back(e.id());
        return ids;
    }
    // The canvas's element nodes follow the element list, bottom first.
    bool arbreSuitLeDessin()
    {
        const auto& enfants = vue().objets().contenu()->enfants();
        if (enfants.size() != dessin().elements.size())
            return false;
        for (std::size_t i = 0; i < enfants.size(); ++i) {
            const auto& e = dessin().elements[i];
            const auto attendu =
                e.calque() ? e.calque()->calque() : vue().objets().calquesObjets().at(e.id())->couche();
            if (enfants[i] != attendu)
                return false;
        }
        return true;
    }
    std::vector<QString> noms()
    {
        std::vector<QString> liste;
        for (int r = 0; r < panneau().modele().rowCount(); ++r)
            liste.push_back(panneau().modele().index(r).data().toString());
        return liste;
    }
    // The canvas's pixel over a drawing point, as painted now.
    QColor pixelToile(QPointF point)
    {
        return pixel(&editeur().defilement(), &vue(), vue().versEcran().map(point));
    }

    void souris(QWidget* cible, QEvent::Type type, QPoint point, Qt::MouseButtons boutons)
    {
        const Qt::MouseButton bouton = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, point, cible->mapToGlobal(point), bouton, boutons, Qt::NoModifier);
        QApplication::sendEvent(cible, &e);
    }
    void cliquerLigne(int rang)
    {
        QTest::mouseClick(liste().viewport(), Qt::LeftButton, {}, liste().rectLigne(rang).center());
        finDuTour();
    }
    // Drags row `de` by the pointer to the gap before row `intervalle`.
    void glisser(int de, int intervalle)
    {
        QWidget* vp = liste().viewport();
        const QPoint depart = liste().rectLigne(de).center();
        const QPoint arrivee(depart.x(), intervalle * DelegueCalques::pas);
        souris(vp, QEvent::MouseButtonPress, depart, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            souris(vp, QEvent::MouseMove, depart + (arrivee - depart) * i / 4, Qt::LeftButton);
        EXPECT_EQ(liste().intervalle(), intervalle);
        souris(vp, QEvent::MouseButtonRelease, arrivee, Qt::NoButton);
        finDuTour();
    }
    PreferencesTemporaires preferences;
    GardeModales garde;
    socleva::ManualClock horloge;
    QPointer<FenetreDocument> fenetre;
};

}  // namespace

TEST_F(PanneauCalquesTest, ComptesEtLignesDuHautDeLaPileEnBas)
{
    EXPECT_EQ(panneau().texteCalques(), QStringLiteral("0 calque"));
    EXPECT_EQ(panneau().texteObjets(), QStringLiteral("0 objet"));
    EXPECT_EQ(panneau().modele().rowCount(), 0);
    EXPECT_TRUE(panneau().carteOutils()->isHidden());

    calque();
    objet(Genre::fleche);
    EXPECT_EQ(panneau().texteCalques(), QStringLiteral("1 calque"));
    EXPECT_EQ(panneau().texteObjets(), QStringLiteral("1 objet"));
    calque();
    auto numero = moteur::Objet::creer(Genre::numero, {10, 10}, {30, 30}, {}, 4, 32);
    numero.numero = 3;
    vue().edition().ajouterObjet(numero, QStringLiteral("Numéro"));
    finDuTour();
    EXPECT_EQ(panneau().texteCalques(), QStringLiteral("2 calques"));
    EXPECT_EQ(panneau().texteObjets(), QStringLiteral("2 objets"));
    EXPECT_EQ(noms(), (std::vector<QString>{"Numéro 3", "Peinture 2", "Flèche", "Peinture 1"}));
    EXPECT_EQ(liste().height(), 4 * DelegueCalques::pas - DelegueCalques::espacement);
    // Undoing a change of the drawing lists it as it was.
    annulations().annuler();
    finDuTour();
    EXPECT_EQ(noms(), (std::vector<QString>{"Peinture 2", "Flèche", "Peinture 1"}));
}

// The active layer wins over the canvas's selection; without one, the
// first object chosen is the row the tools act on.
TEST_F(PanneauCalquesTest, LaLigneChoisieEtSesOutils)
{
    const CalquePtr fond = calque();
    const auto a = objet();
    const auto b = objet(Genre::ellipse);
    vue().edition().definirIdsSelection({b.id});
    vue().edition().mettreAJourSelection();
    atelier().setCalqueActif(fond->id());
    EXPECT_EQ(panneau().modele().choisi(), fond->id());
    EXPECT_TRUE(panneau().modele().estChoisie(2));
    EXPECT_FALSE(panneau().carteOutils()->isHidden());
    EXPECT_FALSE(panneau().ligneOpacite()->isHidden());

    panneau().boutonSupprimer()->click();
    finDuTour();
    EXPECT_EQ(ordre(), (std::vector<QUuid>{a.id, b.id}));
    EXPECT_EQ(annulations().nomAnnulation(), QStringLiteral("Supprimer le calque"));

    vue().edition().definirIdsSelection({b.id, a.id});
    vue().edition().mettreAJourSelection();
    EXPECT_EQ(panneau().modele().choisi(), b.id);
    EXPECT_TRUE(panneau().modele().estChoisie(0));
    EXPECT_FALSE(panneau().carteOutils()->isHidden());
    EXPECT_TRUE(panneau().ligneOpacite()->isHidden());

    vue().edition().definirIdsSelection({});
    vue().edition().mettreAJourSelection();
    EXPECT_TRUE(panneau().carteOutils()->isHidden());
}

// A screen reader finds a name on every control of the panel, the chosen
// layer's opacity slider and order buttons included.
TEST_F(PanneauCalquesTest, ChaqueControleEstNommePourUnLecteurDEcran)
{
    const CalquePtr c = calque();
    atelier().setCalqueActif(c->id());
    ASSERT_FALSE(panneau().ligneOpacite()->isHidden());
    const QStringList noms = nomsDesControles(&panneau());
    const std::string lus = noms.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(noms.contains(QString())) << lus;
    EXPECT_TRUE(noms.contains(QStringLiteral("Opacité"))) << lus;
}

TEST_F(PanneauCalquesTest, ToucherUneLigne)
{
    const CalquePtr c = calque();
    const auto o = objet();
    atelier().choisirOutil(Outil::pinceau);

    cliquerLigne(0);  // the object
    EXPECT_EQ(atelier().outil(), Outil::selection);
    EXPECT_EQ(vue().edition().idsSelection(), QList<QUuid>{o.id});
    EXPECT_FALSE(atelier().calqueActif());
    EXPECT_EQ(panneau().modele().choisi(), o.id);

    atelier().choisirOutil(Outil::fleche);
    vue().edition().definirIdsSelection({o.id});
    vue().edition().mettreAJourSelection();
    cliquerLigne(1);  // the layer
    EXPECT_EQ(atelier().outil(), Outil::fleche);
    EXPECT_TRUE(vue().edition().idsSelection().isEmpty());
    EXPECT_FALSE(atelier().selection());
    EXPECT_EQ(atelier().calqueActif(), c->id());
    EXPECT_FALSE(annulations().peutAnnuler());
}

// Hiding and fading a layer show on the canvas's next paint; each is one
// step, undone and redone.
TEST_F(PanneauCalquesTest, MasquerEtEstomperSeVoientAussitot)
{
    const CalquePtr rouge = calque(Qt::red, {100, 100, 200, 200});
    const QPointF centre(200, 200);
    ASSERT_TRUE(memeCouleur(pixelToile(centre), Qt::red));

    // The eye takes the pointer over the row and carries its hint.
    souris(liste().viewport(), QEvent::MouseMove, liste().rectLigne(0).center(), Qt::NoButton);
    ASSERT_FALSE(liste().oeil()->isHidden());
    EXPECT_EQ(liste().oeil()->geometry().center().y(), liste().rectLigne(0).center().y());
    QTest::mouseClick(liste().oeil(), Qt::LeftButton, {}, liste().oeil()->rect().center());
    finDuTour();
    EXPECT_FALSE(rouge->visible());
    EXPECT_TRUE(memeCouleur(pixelToile(centre), Qt::white));
    EXPECT_EQ(noms(), std::vector<QString>{"Peinture 1"});
    EXPECT_EQ(annulations().nomAnnulation(), QStringLiteral("Masquer le calque"));
    annuler();
    EXPECT_TRUE(memeCouleur(pixelToile(centre), Qt::red));
    retablir();
    EXPECT_TRUE(memeCouleur(pixelToile(centre), Qt::white));
    annuler();

    // The opacity line of the chosen layer: one step for the whole drag.
    cliquerLigne(0);
    pravik::Curseur* curseur = panneau().curseurOpacite();
    ASSERT_FALSE(panneau().ligneOpacite()->isHidden());
    EXPECT_EQ(curseur->value(), pravik::Curseur::pas);
    const QPoint prise = curseur->poignee().center();
    QTest::mousePress(curseur, Qt::LeftButton, {}, prise);
    for (int dx : {-20, -60, -100})
        QTest::mouseMove(curseur, prise + QPoint(dx, 0));
    QTest::mouseRelease(curseur, Qt::LeftButton, {}, prise + QPoint(-100, 0));
    finDuTour();
    ASSERT_LT(rouge->opacite(), 0.9);
    ASSERT_GT(rouge->opacite(), 0.1);
    // Red over the white sheet, part way to white.
    const QColor estompe = pixelToile(centre);
    EXPECT_EQ(estompe.red(), 255);
    EXPECT_GT(estompe.green(), 20);
    EXPECT_LT(estompe.green(), 235);
    EXPECT_NEAR(estompe.green(), estompe.blue(), 20);
    EXPECT_EQ(annulations().nomAnnulation(), QStringLiteral("Opacité"));
    const double estompee = rouge->opacite();
    annuler();
    retablir();
    EXPECT_DOUBLE_EQ(rouge->opacite(), estompee);
    EXPECT_EQ(pixelToile(centre), estompe);
    annuler();
    EXPECT_DOUBLE_EQ(rouge->opacite(), 1);
    EXPECT_EQ(curseur->value(), pravik::Curseur::pas);
    EXPECT_TRUE(memeCouleur(pixelToile(centre), Qt::red));
    EXPECT_FALSE(annulations().peutAnnuler());
}

// The buttons move the chosen row one place; at either end they do nothing.
TEST_F(PanneauCalquesTest, MonterEtDescendreParLesBoutons)
{
    const CalquePtr bas = calque();
    const auto o = objet();
    const CalquePtr haut = calque();
    const auto depart = ordre();

    atelier().setCalqueActif(haut->id());
    panneau().boutonMonter()->click();
    atelier().setCalqueActif(bas->id());
    panneau().boutonDescendre()->click();
    finDuTour();
    EXPECT_EQ(ordre(), depart);
    EXPECT_FALSE(annulations().peutAnnuler());

    panneau().boutonMonter()->click();
    finDuTour();
    EXPECT_EQ(ordre(), (std::vector<QUuid>{o.id, bas->id(), haut->id()}));
    EXPECT_TRUE(arbreSuitLeDessin());
    EXPECT_EQ(noms(), (std::vector<QString>{"Peinture 2", "Peinture 1", "Rectangle"}));
    EXPECT_TRUE(panneau().modele().estChoisie(1));
    EXPECT_EQ(annulations().nomAnnulation(), QStringLiteral("Monter"));
    annuler();
    EXPECT_EQ(ordre(), depart);
    EXPECT_TRUE(arbreSuitLeDessin());
    retablir();
    EXPECT_EQ(ordre(), (std::vector<QUuid>{o.id, bas->id(), haut->id()}));
    EXPECT_TRUE(arbreSuitLeDessin());
}

// A row dragged between two others lands there, the stack following; a row
// dropped back on its own place changes nothing.
TEST_F(PanneauCalquesTest, GlisserUneLigneReordonneLaPile)
{
    const CalquePtr a = calque(Qt::red, {100, 100, 200, 200});
    const auto o = objet();
    const CalquePtr b = calque(Qt::blue, {100, 100, 200, 200});
    atelier().setCalqueActif(std::nullopt);
    const auto depart = ordre();  // a, o, b: listed b, o, a
    const QPointF centre(200, 200);
    ASSERT_TRUE(memeCouleur(pixelToile(centre), Qt::blue));

    glisser(2, 0);  // the bottom row to the top
    EXPECT_EQ(ordre(), (std::vector<QUuid>{o.id, b->id(), a->id()}));
    EXPECT_TRUE(arbreSuitLeDessin());
    EXPECT_EQ(liste().intervalle(), std::nullopt);
    EXPECT_TRUE(memeCouleur(pixelToile(centre), Qt::red));
    EXPECT_EQ(annulations().nomAnnulation(), QStringLiteral("Monter"));
    annuler();
    EXPECT_EQ(ordre(), depart);
    EXPECT_TRUE(arbreSuitLeDessin());
    EXPECT_TRUE(memeCouleur(pixelToile(centre), Qt::blue));
    retablir();
    EXPECT_EQ(ordre(), (std::vector<QUuid>{o.id, b->id(), a->id()}));
    annuler();

    glisser(0, 2);  // the top row below the next one
    EXPECT_EQ(ordre(), (std::vector<QUuid>{a->id(), b->id(), o.id}));
    EXPECT_TRUE(arbreSuitLeDessin());
    EXPECT_EQ(annulations().nomAnnulation(), QStringLiteral("Descendre"));
    annuler();

    glisser(1, 2);  // just below itself: its own place
    EXPECT_EQ(ordre(), depart);
    EXPECT_FALSE(annulations().peutAnnuler());
    EXPECT_FALSE(atelier().calqueActif());  // a drag is not a click

    // The rows change under a drag (a key undoes the last layer): the drag ends.
    QWidget* vp = liste().viewport();
    souris(vp, QEvent::MouseButtonPress, liste().rectLigne(2).center(), Qt::LeftButton);
    souris(vp, QEvent::MouseMove, liste().rectLigne(0).center(), Qt::LeftButton);
    vue().calques().supprimerCalque(b->id());
    finDuTour();
    EXPECT_EQ(liste().intervalle(), std::nullopt);
    souris(vp, QEvent::MouseButtonRelease, liste().rectLigne(0).center(), Qt::NoButton);
    finDuTour();
    EXPECT_EQ(ordre(), (std::vector<QUuid>{a->id(), o.id}));
    EXPECT_FALSE(atelier().calqueActif());
}

// A new layer comes on top, chosen. Layers of the same name are told apart:
// each row acts on its own layer.
TEST_F(PanneauCalquesTest, NouveauCalqueEtNomsEnDouble)
{
    const CalquePtr premier = calque();
    calque();
    calque();
    panneau().boutonNouveau()->click();
    finDuTour();
    EXPECT_EQ(noms().front(), QStringLiteral("Peinture 4"));
    EXPECT_TRUE(panneau().modele().estChoisie(0));
    EXPECT_FALSE(panneau().ligneOpacite()->isHidden());
    EXPECT_EQ(annulations().nomAnnulation(), QStringLiteral("Nouveau calque"));

    vue().calques().supprimerCalque(premier->id());
    panneau().boutonNouveau()->click();
    finDuTour();
    EXPECT_EQ(noms(), (std::vector<QString>{"Peinture 4", "Peinture 4", "Peinture 3", "Peinture 2"}));
    const CalquePtr dessus = panneau().modele().ligne(0).calque;
    const CalquePtr dessous = panneau().modele().ligne(1).calque;
    QTest::mouseClick(liste().viewport(), Qt::LeftButton, {},
                      DelegueCalques::rectOeil(liste().rectLigne(1)).center());
    finDuTour();
    EXPECT_TRUE(dessus->visible());
    EXPECT_FALSE(dessous->visible());
}

// Held at the bottom edge of the panel, a dragged row makes the list scroll
// along, and lands past the rows first in sight.
TEST_F(PanneauCalquesTest, UneLigneGlisseeFaitDefilerLaListe)
{
    for (int i = 0; i < 40; ++i)
        objet();
    const QUuid haut = dessin().elements.back().id();
    QScrollBar* barre = panneau().verticalScrollBar();
    ASSERT_EQ(barre->value(), 0);
    const int enVue = panneau().viewport()->height() / DelegueCalques::pas;
    ASSERT_LT(enVue, 30);

    QWidget* vp = liste().viewport();
    const QPoint depart = liste().rectLigne(0).center();
    souris(vp, QEvent::MouseButtonPress, depart, Qt::LeftButton);
    const QPoint bord = panneau().viewport()->mapToGlobal(QPoint(depart.x(), panneau().viewport()->height() - 4));
    for (int i = 0; i < 40; ++i)
        souris(vp, QEvent::MouseMove, vp->mapFromGlobal(bord), Qt::LeftButton);
    EXPECT_GT(barre->value(), 0);
    ASSERT_TRUE(liste().intervalle());
    const int intervalle = *liste().intervalle();
    EXPECT_GT(intervalle, enVue);
    souris(vp, QEvent::MouseButtonRelease, vp->mapFromGlobal(bord), Qt::NoButton);
    finDuTour();
    EXPECT_EQ(panneau().modele().ligne(intervalle - 1).id, haut);
}
