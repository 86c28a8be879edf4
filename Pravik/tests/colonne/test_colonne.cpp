/*
 * Drives the settings column through its fixture and checks what it shows and what it changes.
 * Choosing a tool or selecting objects decides the header and the cards; moving a control writes
 * to the tool settings and, when objects are selected, to those the control concerns, as one undo
 * step. The fake canvas records the steps, calls and objects the checks compare. Each test runs
 * for both values of a bool parameter.
 */
#include "Colonne.h"
#include "HorlogeManuelle.h"

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "SoclevaUI/buttons/Button.h"
#include "Pravik/PravikToile/colonne/BoutonTampon.h"
#include "Pravik/PravikToile/colonne/EnteteColonne.h"
#include "Pravik/PravikToile/colonne/StylePret.h"
#include "SoclevaUI/temps/Clock.h"
#include "SoclevaUI/theme/Appearance.h"
#include "Pravik/PravikToile/vues/ChoixCouleurLibre.h"
#include "Pravik/PravikToile/vues/Pastille.h"

#include <QColorDialog>
#include <QComboBox>

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

namespace {

const QStringList objetChoisi = {"Disposition"};

// The header and the cards where they show, top to bottom.
std::vector<QRect> places(const pravik::ColonneOutil& colonne)
{
    // Index 0 is the header and the cards follow from 1, which UnNouveauTitreFaitGlisserLaColonne
    // relies on.
    std::vector<QRect> liste = {colonne.entete()->geometry()};
    for (const pravik::CarteReglage* carte : colonne.cartes())
        liste.push_back(carte->geometry());
    return liste;
}

struct CartesOutil {
    Outil outil;
    QStringList cartes;
};

}  // namespace

// With nothing selected, each tool shows its own cards.
TEST_P(Colonne, ChaqueOutilMontreSesCartes)
{
    // The order of titles counts, as whole lists are compared. The highlighter has a colour card
    // alone, and the stamp a text card without colour.
    const std::vector<CartesOutil> cas = {
        {Outil::selection, {"Sélection"}},
        {Outil::zone, {"Zone"}},
        {Outil::lasso, {"Zone"}},
        {Outil::baguette, {"Zone"}},
        {Outil::pinceau, {"Pinceau", "Couleur"}},
        {Outil::gomme, {"Gomme"}},
        {Outil::pot, {"Remplissage", "Couleur"}},
        {Outil::pipette, {"Pipette", "Couleur"}},
        {Outil::correcteur, {"Correcteur"}},
        {Outil::ligne, {"Trait", "Couleur"}},
        {Outil::fleche, {"Trait", "Couleur"}},
        {Outil::cadre, {"Trait", "Couleur"}},
        {Outil::ellipse, {"Trait", "Couleur"}},
        {Outil::texte, {"Texte", "Couleur"}},
        {Outil::surligneur, {"Couleur"}},
        {Outil::numero, {"Numéro", "Couleur"}},
        {Outil::tampon, {"Tampon", "Texte"}},
        {Outil::flou, {"Flou"}},
        {Outil::pixels, {"Pixels"}},
        {Outil::cache, {"Cache", "Couleur"}},
    };
    for (const CartesOutil& c : cas) {
        atelier.choisirOutil(c.outil);
        EXPECT_EQ(colonne.titresCartes(), c.cartes) << nomBrut(c.outil).toStdString();
    }
}

// Whatever the tool, a selected object shows the cards of its kind.
TEST_P(Colonne, UnObjetChoisiMontreLesCartesDeSonGenre)
{
    // A stamp is a text object whose content is one of tampons(), so the same kind gives different
    // cards: Bonjour gets a colour card, a stamp gets the stamp card instead.
    const std::vector<std::pair<Objet, QStringList>> cas = {
        {objet(Genre::cadre), {"Trait", "Couleur", "Disposition"}},
        {objet(Genre::crayon), {"Couleur", "Disposition"}},
        {objet(Genre::surligneur), {"Couleur", "Disposition"}},
        {texte("Bonjour"), {"Texte", "Couleur", "Disposition"}},
        {texte(tampons()[0]), {"Tampon", "Texte", "Disposition"}},
        {objet(Genre::numero), {"Numéro", "Couleur", "Disposition"}},
        {objet(Genre::flou), {"Flou", "Disposition"}},
        {objet(Genre::pixels), {"Pixels", "Disposition"}},
        {objet(Genre::cache), {"Cache", "Couleur", "Disposition"}},
        {objet(Genre::image), {"Disposition"}},
    };
    atelier.choisirOutil(Outil::pinceau);
    for (const auto& [o, cartes] : cas) {
        toile.choisir({o});
        EXPECT_EQ(colonne.titresCartes(), cartes) << nomBrut(o.genre).toStdString();
    }
    // The brush stayed the tool throughout, so an empty selection brings its cards back.
    toile.choisir({});
    EXPECT_EQ(colonne.titresCartes(), (QStringList{"Pinceau", "Couleur"}));
}

// The stroke card's rows follow the kind, and its help line whether the
// object is being drawn or is selected.
TEST_P(Colonne, LaCarteTraitSuitLeGenre)
{
    // Switch labels come first, then wrapped labels: word wrap is what tells the help sentence
    // from the other labels of the card.
    const auto lignes = [this] {
        QStringList vus;
        for (auto* r : carte("Trait")->findChildren<pravik::InterrupteurReglage*>())
            vus << r->libelle();
        for (auto* l : carte("Trait")->findChildren<QLabel*>())
            if (l->wordWrap())
                vus << l->text();
        return vus;
    };
    atelier.choisirOutil(Outil::ligne);
    EXPECT_EQ(lignes(), (QStringList{"Pointillés", "Maj\u00a0: à l'horizontale, à la verticale ou en biais."}));
    toile.choisir({objet(Genre::fleche)});
    EXPECT_EQ(lignes(), (QStringList{"Pointillés", "Deux pointes", "Tirez le point du milieu pour courber la flèche."}));
    toile.choisir({objet(Genre::ellipse)});
    EXPECT_EQ(lignes(), (QStringList{"Plein", "Pointillés"}));
}

TEST_P(Colonne, LaZoneMontreSaPhraseOuLaBarreDActions)
{
    // The label is looked for below among the card's descendants, so the column has to place what
    // this function returns inside the Zone card.
    colonne.definirActionsZone([] { return new QLabel(QStringLiteral("barre de zone")); });
    const auto contenu = [this] {
        QStringList vus;
        // The fake bar's label doesn't wrap, so it is recognised by its text.
        for (auto* l : carte("Zone")->findChildren<QLabel*>())
            if (l->wordWrap() || l->text() == QLatin1String("barre de zone"))
                vus << l->text();
        return vus;
    };
    atelier.choisirOutil(Outil::zone);
    EXPECT_EQ(contenu(), QStringList{"Tracez un rectangle sur la peinture."});
    EXPECT_EQ(curseur("Zone", "Tolérance"), nullptr);
    // With a zone chosen the bar replaces the sentence; the wand keeps its tolerance slider beside
    // it, and without a zone gets a sentence of its own.
    atelier.setZoneChoisie(true);
    EXPECT_EQ(contenu(), QStringList{"barre de zone"});
    atelier.choisirOutil(Outil::baguette);
    EXPECT_NE(curseur("Zone", "Tolérance"), nullptr);
    atelier.setZoneChoisie(false);
    EXPECT_EQ(contenu(), QStringList{"Cliquez sur une couleur de la peinture."});
}

TEST_P(Colonne, LEnteteDitCeQuiSeRegle)
{
    pravik::EnteteColonne* entete = colonne.entete();
    // 12.5 shows as 13: the header rounds to whole pixels. No tool was chosen, so the brush is the
    // starting one.
    atelier.setTaillePinceau(12.5);
    EXPECT_EQ(entete->titre()->texte(), "Pinceau");
    EXPECT_EQ(entete->sousTitre(), "13 px");
    EXPECT_EQ(entete->aide(), "Peindre à main levée.");
    EXPECT_FALSE(entete->montreStyles());

    atelier.choisirOutil(Outil::fleche);
    EXPECT_EQ(entete->titre()->texte(), "Flèche");
    EXPECT_LT(entete->titre()->fondu(), 1);  // the new title fades in over the old
    QTRY_COMPARE_WITH_TIMEOUT(entete->titre()->fondu(), 1.0, 10000);
    EXPECT_EQ(entete->sousTitre(), "touche A");
    EXPECT_TRUE(entete->montreStyles());

    atelier.choisirOutil(Outil::selection);
    EXPECT_EQ(entete->sousTitre(), "touche V");
    EXPECT_EQ(entete->aide(), aide(Outil::selection));

    toile.choisir({objet(Genre::ellipse), objet(Genre::texte), objet(Genre::ligne)});
    EXPECT_EQ(entete->titre()->texte(), "3 objets");
    EXPECT_EQ(entete->sousTitre(), "réglés ensemble");
    EXPECT_TRUE(entete->montreStyles());

    // Points are the stored size divided by the scale: 64 / 2 gives 32 pt here, and the stamp's 32
    // / 2 gives 16 pt. The scale is set before selecting, so the header is filled with the new
    // value.
    echelle = 2;
    Objet grand = texte("Bonjour");
    grand.taillePolice = 64;
    toile.choisir({grand});
    EXPECT_EQ(entete->titre()->texte(), "Texte");
    EXPECT_EQ(entete->sousTitre(), "32 pt");
    EXPECT_EQ(entete->aide(), "Réglez-le ci-dessous, ou déplacez-le sur la feuille.");
    EXPECT_EQ(curseur("Texte", "Taille")->texteValeur(), "64");  // the stored size, not points

    toile.choisir({texte(tampons()[1])});
    EXPECT_EQ(entete->titre()->texte(), "Tampon");
    EXPECT_EQ(entete->sousTitre(), "16 pt");
}

// A new title makes the header and the cards glide from where they showed to
// the places a column built afresh gives them; a new value under the same
// title moves nothing.
TEST_P(Colonne, UnNouveauTitreFaitGlisserLaColonne)
{
    // Time moves by hand, which lets the checks fall just before and just after the end of the
    // glide.
    HorlogeManuelle manuelle;
    for (const bool reduire : {true, false}) {
        socleva::Appearance::shared().setReduceMotion(reduire);
        const double duree = reduire ? 0.15 : socleva::Motion::snappy().duration();
        atelier.choisirOutil(Outil::pinceau);
        // Lets the glide from the previous change finish, so avant holds resting places.
        manuelle.horloge.advance(1);
        const std::vector<QRect> avant = places(colonne);

        atelier.choisirOutil(Outil::fleche);  // a taller header, other cards
        ASSERT_TRUE(colonne.enMouvement()) << reduire;
        EXPECT_EQ(places(colonne)[0], avant[0]) << reduire;
        EXPECT_EQ(places(colonne)[1], avant[1]) << reduire;  // the new first card starts at the old one's place
        manuelle.horloge.advance(duree - 0.01);
        EXPECT_TRUE(colonne.enMouvement()) << reduire;
        // 0.01 short of the end it still moves; 0.011 more is 0.001 past it.
        manuelle.horloge.advance(0.011);
        EXPECT_FALSE(colonne.enMouvement()) << reduire;

        pravik::ColonneOutil neuve{atelier, [this] { return echelle; }};
        // Same tool, scale and size, so its layout is where the glide had to end.
        neuve.resize(colonne.size());
        neuve.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&neuve));
        // Makes sure the header did change place or size; otherwise the next comparison would
        // prove little.
        EXPECT_NE(places(colonne)[0], avant[0]) << reduire;
        EXPECT_EQ(places(colonne), places(neuve)) << reduire;
    }

    atelier.setEpaisseur(9);
    EXPECT_FALSE(colonne.enMouvement());
}

// A preset is active within 0.5 drawing pixel of its thickness × the scale.
TEST_P(Colonne, UnStylePretSeReconnaitEtSApplique)
{
    echelle = 2;
    const pravik::StylePret& rouge = pravik::stylesPrets()[0];
    Objet trait = objet(Genre::ligne, rouge.couleur);
    // The first preset's thickness is 8, so 16 at this scale: 16.4 is 0.4 away and matches, 16.5
    // is exactly 0.5 away and doesn't.
    for (const auto& [epaisseur, actif] : std::vector<std::pair<double, bool>>{{16, true}, {16.4, true}, {16.5, false}}) {
        trait.epaisseur = epaisseur;
        // Emptied so that strokes of earlier passes don't stay on the canvas.
        toile.objets.clear();
        toile.choisir({trait});
        EXPECT_EQ(colonne.entete()->styles()[0]->isChecked(), actif) << epaisseur;
    }
    EXPECT_DOUBLE_EQ(pravik::BoutonStylePret::largeurTrait(pravik::stylesPrets()[1]), 1.4);

    toile.objets.clear();
    toile.choisir({});
    atelier.choisirOutil(Outil::fleche);
    pravik::BoutonStylePret* bleu = colonne.entete()->styles()[2];
    cliquer(bleu);
    EXPECT_EQ(atelier.couleur(), nuancier()[6]);
    // With nothing selected the preset changes the tool settings and leaves no undo step; its
    // thickness 5 is written as 10 at scale 2.
    EXPECT_DOUBLE_EQ(atelier.epaisseur(), 10);
    EXPECT_TRUE(atelier.pointilles());
    EXPECT_TRUE(toile.etapes.isEmpty());
    EXPECT_TRUE(bleu->isChecked());

    toile.choisir({objet(Genre::fleche), objet(Genre::fleche)});
    cliquer(colonne.entete()->styles()[0]);
    // Colour, thickness and dashes change on both arrows, yet a single step is recorded.
    EXPECT_EQ(toile.etapes, QStringList{"Style"});
    for (const Objet& o : toile.objets) {
        EXPECT_EQ(o.couleur, rouge.couleur);
        EXPECT_DOUBLE_EQ(o.epaisseur, 16);
        EXPECT_EQ(o.pointilles, false);
    }
}

// One control moved over three selected objects: the tool settings and all
// three change, in one undo step that gives all three back.
TEST_P(Colonne, UnReglageSurTroisObjetsFaitUneSeuleEtape)
{
    toile.choisir({objet(Genre::ligne), objet(Genre::fleche), objet(Genre::cadre)});
    pravik::CurseurReglage* epaisseur = curseur("Trait", "Épaisseur");
    ASSERT_NE(epaisseur, nullptr);
    // Ends 40 pixels beyond the right edge: the value stops at its maximum, 60, and the eight
    // moves still make one step.
    glisser(epaisseur->curseur(), epaisseur->curseur()->width() + 40);
    EXPECT_EQ(curseur("Trait", "Épaisseur"), epaisseur);  // not rebuilt under the pointer
    EXPECT_DOUBLE_EQ(atelier.epaisseur(), 60);
    for (const Objet& o : toile.objets)
        EXPECT_DOUBLE_EQ(o.epaisseur, 60);
    EXPECT_EQ(toile.etapes, QStringList{"Épaisseur"});
    EXPECT_EQ(epaisseur->texteValeur(), "60");

    toile.annuler();
    for (const Objet& o : toile.objets)
        EXPECT_DOUBLE_EQ(o.epaisseur, 6);
    EXPECT_EQ(epaisseur->texteValeur(), "6");

    cliquer(interrupteur("Trait", "Pointillés")->interrupteur());
    EXPECT_EQ(toile.etapes, QStringList{"Pointillés"});
    toile.annuler();
    // Undo restores an absent setting, which is not the same as false.
    for (const Objet& o : toile.objets)
        EXPECT_FALSE(o.pointilles.has_value());
}

TEST_P(Colonne, SansSelectionUnReglageNeToucheQueLAtelier)
{
    atelier.choisirOutil(Outil::cadre);
    // 40 pixels before the left edge, the value stops at its minimum, 1.
    glisser(curseur("Trait", "Épaisseur")->curseur(), -40);
    cliquer(interrupteur("Trait", "Plein")->interrupteur());
    EXPECT_DOUBLE_EQ(atelier.epaisseur(), 1);
    EXPECT_TRUE(atelier.plein());
    EXPECT_TRUE(toile.etapes.isEmpty());
}

// An object that never had a setting shows the tool's; writing gives it one.
TEST_P(Colonne, UnReglageOptionnelAbsentMontreCeluiDeLOutil)
{
    atelier.setPointilles(true);
    // The new frame has no dashes setting, so the switch shows the tool's, on. The click turns it
    // off in both places, and the object then holds an explicit false.
    toile.choisir({objet(Genre::cadre)});
    pravik::InterrupteurReglage* pointilles = interrupteur("Trait", "Pointillés");
    EXPECT_TRUE(pointilles->interrupteur()->isChecked());
    cliquer(pointilles->interrupteur());
    EXPECT_FALSE(atelier.pointilles());
    EXPECT_EQ(toile.objets[0].pointilles, std::optional(false));
    EXPECT_FALSE(pointilles->interrupteur()->isChecked());
}

// A text keeps its bubble in the field that fills shapes: each switch
// reaches only the kinds it belongs to.
TEST_P(Colonne, PleinEtBulleNeTouchentQueLeursGenres)
{
    // A mixed selection shows both cards at once, and plein serves both kinds: filled for a shape,
    // bubble for a text. Choosing by kind keeps one switch from altering the other's objects.
    toile.choisir({objet(Genre::cadre), texte("Bonjour")});
    cliquer(interrupteur("Trait", "Plein")->interrupteur());
    EXPECT_TRUE(toile.objets[0].plein);
    EXPECT_FALSE(toile.objets[1].plein);

    toile.objets.clear();
    toile.choisir({texte("Bonjour"), objet(Genre::ellipse)});
    cliquer(interrupteur("Texte", "Bulle")->interrupteur());
    EXPECT_TRUE(toile.objets[0].plein);
    EXPECT_FALSE(toile.objets[1].plein);
    EXPECT_TRUE(atelier.bulle());
}

TEST_P(Colonne, ChoisirUnTamponNeRecritQueLesTampons)
{
    atelier.choisirOutil(Outil::tampon);
    // Forgets calls made while the tool was chosen, so the list shows those of the click.
    toile.appels.clear();
    const auto bouton = [this](const QString& s) {
        for (auto* b : carte("Tampon")->findChildren<pravik::BoutonTampon*>())
            if (b->symbole() == s)
                return b;
        return static_cast<pravik::BoutonTampon*>(nullptr);
    };
    cliquer(bouton(tampons()[0]));  // already the tool's stamp
    EXPECT_EQ(atelier.tampon(), tampons()[0]);
    EXPECT_TRUE(toile.appels.isEmpty());

    toile.choisir({texte(tampons()[0]), texte("Bonjour")});
    // The plain text is selected too but isn't a stamp, so its words stay.
    cliquer(bouton(tampons()[1]));
    EXPECT_EQ(toile.objets[0].texte, tampons()[1]);
    EXPECT_EQ(toile.objets[1].texte, "Bonjour");
    EXPECT_EQ(toile.etapes, QStringList{"Tampon"});
    EXPECT_EQ(atelier.tampon(), tampons()[1]);
    EXPECT_TRUE(bouton(tampons()[1])->isChecked());
    EXPECT_FALSE(bouton(tampons()[0])->isChecked());
}

TEST_P(Colonne, LaPoliceDUnTexteSansFamilleEstSimple)
{
    // The tool's font is set apart from Simple to show that a text without a family doesn't borrow
    // it, unlike the absent dashes above.
    atelier.setPolice(moteur::Police::machine);
    toile.choisir({texte("Bonjour")});
    auto* familles = carte("Texte")->findChild<QComboBox*>();
    ASSERT_NE(familles, nullptr);
    EXPECT_EQ(familles->currentText(), "Simple");
    familles->setFocus();
    // Two presses go from Simple past a middle entry to Classique, yet one undo step is recorded.
    QTest::keyClick(familles, Qt::Key_Down);
    QTest::keyClick(familles, Qt::Key_Down);
    EXPECT_EQ(familles->currentText(), "Classique");
    EXPECT_EQ(toile.objets[0].police, std::optional(moteur::Police::empattements));
    EXPECT_EQ(atelier.police(), moteur::Police::empattements);
    EXPECT_EQ(toile.etapes, QStringList{"Police"});
}

TEST_P(Colonne, UnNumeroOuUnTamponNeMontreQueLaTaille)
{
    toile.choisir({objet(Genre::numero)});
    EXPECT_TRUE(carte("Numéro")->findChildren<pravik::InterrupteurReglage*>().isEmpty());
    EXPECT_EQ(carte("Numéro")->findChild<QComboBox*>(), nullptr);
    toile.choisir({texte(tampons()[2])});
    // The text card serves stamps as well, reduced: no switches, but the size slider stays.
    EXPECT_TRUE(carte("Texte")->findChildren<pravik::InterrupteurReglage*>().isEmpty());
    EXPECT_NE(curseur("Texte", "Taille"), nullptr);
}

TEST_P(Colonne, LaCouleurSuitLObjetEtOuvreLePanneau)
{
    atelier.choisirOutil(Outil::pinceau);
    // Searched afresh at each use, since a new selection can change the cards.
    const auto pastilles = [this] { return carte("Couleur")->findChildren<pravik::Pastille*>(); };
    ASSERT_EQ(pastilles().size(), 20);
    cliquer(pastilles()[5]);
    EXPECT_EQ(atelier.couleur(), nuancierEtendu()[5]);
    EXPECT_TRUE(pastilles()[5]->choisie());
    EXPECT_TRUE(toile.etapes.isEmpty());

    toile.choisir({objet(Genre::cadre, nuancierEtendu()[9])});
    EXPECT_TRUE(pastilles()[9]->choisie());
    EXPECT_FALSE(pastilles()[5]->choisie());

    // Direct children only, which passes over buttons nested deeper in the card.
    auto* autre = carte("Couleur")->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(autre, nullptr);
    cliquer(autre);
    QColorDialog* panneau = pravik::ChoixCouleurLibre::partage().panneau();
    ASSERT_NE(panneau, nullptr);
    EXPECT_TRUE(panneau->isVisible());
    // A margin of 1 absorbs the rounding between the palette's colour and the dialog's.
    EXPECT_TRUE(memeCouleur(panneau->currentColor(), nuancierEtendu()[9].versSrgb(), 1));
    // Setting the dialog's colour emits its change signal, as a user's pick would, and the object
    // takes it as one step.
    panneau->setCurrentColor(QColor(120, 40, 200));
    EXPECT_EQ(toile.objets[0].couleur, moteur::Teinte::depuis(QColor(120, 40, 200)));
    EXPECT_EQ(toile.etapes, QStringList{"Couleur"});
    // The panel is shared, not owned by the fixture, so it could stay on screen for later tests.
    panneau->hide();
}

TEST_P(Colonne, LaDispositionAgitSurLaToile)
{
    toile.choisir({objet(Genre::cadre)});
    // Clicked in this order, which the list of calls must repeat. Devant and Derrière go through
    // the same call and differ by the order passed, checked in ordres.
    for (const QString& titre : {"Dupliquer", "Devant", "Derrière", "Supprimer"})
        for (auto* b : carte("Disposition")->findChildren<socleva::Button*>())
            if (b->label().title == titre)
                cliquer(b);
    EXPECT_EQ(toile.appels, (QStringList{"dupliquer", "changerOrdre", "changerOrdre", "supprimerSelection"}));
    // Copies 20 to the right and 20 lower (the drawing's y axis points up).
    EXPECT_EQ(toile.duplications, (std::vector<ToileFactice::Duplication>{{true, 20, -20}}));
    EXPECT_EQ(toile.ordres, (std::vector<Ordre>{Ordre::premierPlan, Ordre::arrierePlan}));
}

// The prefix is empty, so test names start at the fixture; appearance turns the parameter into the
// suffix.
INSTANTIATE_TEST_SUITE_P(, Colonne, ::testing::Bool(), appearance);
