/*
 * Simulated drags, key presses and direct setter calls exercise the settings column, and the
 * results are read back from the tool settings, the value texts and the painted pixels. The tool
 * settings in atelier are the shared state: a control writes its value there, and the column shows
 * what they hold. Each test on the column chooses a tool first, since a card is looked up by its
 * title among those shown for that tool.
 */
#include "Colonne.h"

#include "SoclevaVelmora/style/Velmora.h"

using namespace pravik;
using moteur::Genre;

TEST(TexteValeur, ArrondiALUniteLaMoitieLoinDeZero)
{
    // Halves tell the rounding rule apart: 0.125 is exactly 12.5 %, which gives 13, and -2.5 gives
    // -3, where rounding to even would give 12 and -2.
    const std::vector<std::tuple<double, pravik::Affichage, QString>> cas = {
        {0.125, pravik::Affichage::pourcentage, "13 %"}, {1, pravik::Affichage::pourcentage, "100 %"},
        {0.05, pravik::Affichage::pourcentage, "5 %"},   {0, pravik::Affichage::pourcentage, "0 %"},
        {6.5, pravik::Affichage::entier, "7"},           {7.49, pravik::Affichage::entier, "7"},
        {250, pravik::Affichage::entier, "250"},         {-2.5, pravik::Affichage::entier, "-3"},
    };
    for (const auto& [valeur, affichage, texte] : cas)
        EXPECT_EQ(pravik::CurseurReglage::texte(valeur, affichage), texte) << valeur;
}

// Dragging a size slider from one end to the other sets its extremes
// exactly, and the value text follows.
TEST_P(Colonne, UnCurseurGlisseDUnBoutALAutre)
{
    struct Cas {
        Outil outil;
        QString carte;
        QString libelle;
        double min, max;
        // Called after each drag, so it reads the setting as it is then, not as it was when the
        // table was built.
        std::function<double()> valeur;
    };
    // Brush, eraser and corrector share one size but not one range. The eraser case leaves that
    // size at 1, so the corrector's slider starts below its own minimum of 4 and must still reach
    // both ends.
    const std::vector<Cas> cas = {
        {Outil::pinceau, "Pinceau", "Taille", 1, 200, [this] { return atelier.taillePinceau(); }},
        {Outil::pinceau, "Pinceau", "Opacité", 0.05, 1, [this] { return atelier.opacite(); }},
        {Outil::gomme, "Gomme", "Taille", 1, 300, [this] { return atelier.taillePinceau(); }},
        {Outil::correcteur, "Correcteur", "Taille", 4, 200, [this] { return atelier.taillePinceau(); }},
        {Outil::pot, "Remplissage", "Tolérance", 0, 200, [this] { return atelier.tolerance(); }},
        {Outil::texte, "Texte", "Taille", 8, 300, [this] { return atelier.taillePolice(); }},
    };
    for (const Cas& c : cas) {
        atelier.choisirOutil(c.outil);
        pravik::CurseurReglage* rangee = curseur(c.carte, c.libelle);
        ASSERT_NE(rangee, nullptr) << c.carte.toStdString();
        // Releasing 30 pixels past the edge must stop at the maximum, not overshoot it.
        glisser(rangee->curseur(), rangee->curseur()->width() + 30);
        EXPECT_EQ(c.valeur(), c.max) << c.carte.toStdString();
        glisser(rangee->curseur(), -30);
        EXPECT_EQ(c.valeur(), c.min) << c.carte.toStdString();
        EXPECT_EQ(rangee->texteValeur(), pravik::CurseurReglage::texte(c.min, c.libelle == "Opacité" ? pravik::Affichage::pourcentage
                                                                                             : pravik::Affichage::entier));
    }
}

// A size beyond a slider's range shows as it is and is never clamped back.
TEST_P(Colonne, UneValeurHorsDePorteeResteEntiere)
{
    atelier.choisirOutil(Outil::gomme);
    glisser(curseur("Gomme", "Taille")->curseur(), 100000);
    EXPECT_EQ(atelier.taillePinceau(), 300);
    // 250 fits the eraser, which goes up to 300, but exceeds the brush's 200.
    atelier.setTaillePinceau(250);
    atelier.choisirOutil(Outil::pinceau);
    EXPECT_EQ(curseur("Pinceau", "Taille")->texteValeur(), "250");
    // The knob rests at the last step of its travel while the text still says 250.
    EXPECT_EQ(curseur("Pinceau", "Taille")->curseur()->value(), pravik::Curseur::pas);
    EXPECT_EQ(atelier.taillePinceau(), 250);
    atelier.setTaillePinceau(2);
    atelier.choisirOutil(Outil::correcteur);
    EXPECT_EQ(curseur("Correcteur", "Taille")->texteValeur(), "2");
    EXPECT_EQ(atelier.taillePinceau(), 2);
    EXPECT_EQ(colonne.entete()->sousTitre(), "2 px");
}

// The keyboard moves a slider by small steps, written at once.
TEST_P(Colonne, LeClavierDeplaceUnCurseur)
{
    atelier.choisirOutil(Outil::pot);
    pravik::Curseur* tolerance = curseur("Remplissage", "Tolérance")->curseur();
    tolerance->setFocus();
    QTest::keyClick(tolerance, Qt::Key_Right);
    // Nothing here sets the tolerance beforehand, so 42 depends on the value the test starts with.
    EXPECT_DOUBLE_EQ(atelier.tolerance(), 42);
    QTest::keyClick(tolerance, Qt::Key_End);
    EXPECT_DOUBLE_EQ(atelier.tolerance(), 200);
}

// The cards on the white card look, the slider filled with the action colour
// up to its knob, and a switch on the action colour when on.
TEST_P(Colonne, LesCartesSePeignentAuxCouleursDuStyle)
{
    colonne.setAutoFillBackground(true);
    atelier.choisirOutil(Outil::cadre);
    // 60 is the top of the thickness range, so the fill covers the slider's middle, where the
    // pixel is sampled.
    atelier.setEpaisseur(60);
    atelier.setPlein(true);
    pravik::CarteReglage* trait = carte("Trait");
    EXPECT_TRUE(memeCouleur(pixel(&colonne, trait, {trait->width() / 2.0, 6}), socleva::Velmora::papier().resolve()));
    pravik::Curseur* c = curseur("Trait", "Épaisseur")->curseur();
    EXPECT_TRUE(memeCouleur(pixel(&colonne, c, {c->width() / 2.0, c->height() / 2.0}), socleva::Velmora::action().resolve()));
    pravik::Interrupteur* plein = interrupteur("Trait", "Plein")->interrupteur();
    EXPECT_TRUE(memeCouleur(pixel(&colonne, plein, {4, plein->height() / 2.0}), socleva::Velmora::action().resolve()));
}
