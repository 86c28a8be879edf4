// The keyboard in the real `pravik` on the test desktop, driven from outside:
// a click takes it back from where the Tab key had put it, and the keys of a
// group of buttons act on the button they mark. What the program made is
// read back from the file it saves.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Accessibilite.h"
#include "ProgrammeBureau.h"
#include "Pravik/accueil/FormatFeuille.h"
#include "engine/modele/Pravik.h"

namespace {

using namespace pravik::bureau;

class ClavierBureau : public ::testing::Test {
protected:
    // The drawing of `fenetre`, saved under the test's folder and read back.
    std::unique_ptr<moteur::Pravik> enregistre(const QString& fenetre)
    {
        const QString chemin = dossier.filePath(QStringLiteral("Clavier.pravik"));
        EXPECT_TRUE(enregistrerSous(fenetre, chemin));
        std::unique_ptr<moteur::Pravik> relu;
        attendre([&] { return (relu = lirePaquet(chemin)) != nullptr; });
        return relu;
    }

    // Waits until an element the program shows answers `critere`. With a
    // screen reader on, the program takes a key only once the desktop's
    // accessibility registry has seen it: a click sent after a key may come
    // before it, so a key's effect is awaited before the mouse moves on.
    bool montre(const std::function<bool(const Element&)>& critere)
    {
        const auto lu = accessibilite.lireQuand(pravik.processus.processId(),
                                                [&](const Element& p) { return p.trouver(critere) != nullptr; });
        return lu && lu->trouver(critere);
    }

    QTemporaryDir dossier;
    Accessibilite accessibilite;  // on before the program starts, as a screen reader would be
    Programme pravik{QStringLiteral(PRAVIK_PROGRAMME), {}, dossier.path()};
};

}  // namespace

// Shift+Tab puts the keyboard in the palette; a click on a tool there gives
// it back to the sheet, where the next tool letter chooses and a drag draws.
TEST_F(ClavierBureau, UnClicSurUnOutilRendLeClavierALaFeuille)
{
    const QString fenetre = nouvelleFeuilleDepuisAccueil();
    ASSERT_FALSE(fenetre.isEmpty());
    const QPoint selection = accessibilite.centre(pravik.processus.processId(), QStringLiteral("Sélection"), fenetre);
    ASSERT_FALSE(selection.isNull());
    ASSERT_TRUE(touches(fenetre, {QStringLiteral("shift+Tab")}));
    ASSERT_TRUE(montre([](const Element& e) { return e.focus && e.nom == QStringLiteral("Outils"); }));
    cliquer(selection);
    ASSERT_TRUE(touches(fenetre, {QStringLiteral("r")}));
    ASSERT_TRUE(montre([](const Element& e) { return e.coche && e.nom == QStringLiteral("Rectangle"); }));
    const QPoint milieu = cadreFenetre(fenetre).center();
    glisser({milieu - QPoint(80, 40), milieu, milieu + QPoint(80, 40)});

    const auto relu = enregistre(fenetre);
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->objets().size(), 1u);  // the frame: "r" reached the sheet, not the palette
}

// In the home window, Shift+Tab from the width field reaches the preset
// cards; Down goes along their column and Return makes the sheet of the card
// marked, not one of the custom size.
TEST_F(ClavierBureau, EntreeSurUneCarteFaitSaFeuille)
{
    const QString accueil = attendreFenetre(QStringLiteral("^Bienvenue$"));
    ASSERT_FALSE(accueil.isEmpty());
    const QPoint largeur = accessibilite.centre(pravik.processus.processId(), QStringLiteral("Largeur"), accueil);
    ASSERT_FALSE(largeur.isNull());
    cliquer(largeur);
    ASSERT_TRUE(touches(accueil, {QStringLiteral("shift+Tab"), QStringLiteral("Down"), QStringLiteral("Return")}));
    const QString fenetre = attendreFenetre(QStringLiteral("^Sans titre"));
    ASSERT_FALSE(fenetre.isEmpty());

    const auto relu = enregistre(fenetre);
    ASSERT_TRUE(relu);
    const pravik::FormatFeuille sousLePremier = pravik::FormatFeuille::formats()[3];  // three cards a row
    EXPECT_EQ(relu->largeur(), sousLePremier.largeur);
    EXPECT_EQ(relu->hauteur(), sousLePremier.hauteur);
}
