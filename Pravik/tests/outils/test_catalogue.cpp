#include "PreferencesTemporaires.h"

#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "Pravik/PravikToile/outils/Atelier.h"
#include "Pravik/PravikToile/toile/VueToile.h"
#include "Pravik/PravikToile/vues/BoutonOutil.h"
#include "Pravik/PravikToile/vues/PaletteOutils.h"
#include "SoclevaUI/theme/Icon.h"
#include "engine/modele/Pravik.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace pravik;
using moteur::Genre;
using moteur::Objet;

// Typed on the canvas, each tool's letter chooses that tool, and the palette
// marks its button; a tool that paints lets the chosen objects go, any other
// keeps them. Its raw name reads back as the tool.
TEST(Catalogue, LaLettreDeChaqueOutilLeChoisit)
{
    PreferencesTemporaires preferences;
    moteur::Pravik dessin(400, 300, moteur::Fond::blanc, 1);
    const Objet cadre = Objet::creer(Genre::cadre, {20, 20}, {80, 60}, moteur::Teinte::noir(), 4, 32);
    dessin.elements.emplace_back(cadre);
    Atelier atelier;
    VueToile vue(dessin, atelier);
    vue.resize(400, 300);
    vue.placer({0, 0}, 1);
    vue.objets().synchroniserCalques();
    PaletteOutils palette(atelier);

    for (Outil o : tousLesOutils) {
        SCOPED_TRACE(nomBrut(o).toStdString());
        atelier.choisirOutil(Outil::selection);
        vue.edition().definirIdsSelection({cadre.id});
        vue.edition().mettreAJourSelection();
        ASSERT_TRUE(atelier.selection());

        QTest::keyClick(&vue, raccourci(o).at(0).toLatin1());
        EXPECT_EQ(nomBrut(atelier.outil()), nomBrut(o));
        ASSERT_TRUE(palette.bouton(o));
        EXPECT_TRUE(palette.bouton(o)->actif());
        EXPECT_EQ(vue.edition().idsSelection().isEmpty(), fiche(o).peinture);
        EXPECT_EQ(atelier.selection().has_value(), !fiche(o).peinture);
        EXPECT_EQ(outilDepuis(nomBrut(o)), o);
    }
}

TEST(Catalogue, AidesTexteExact)
{
    // Plain apostrophes, an ordinary space before the colon, one ellipsis character.
    EXPECT_EQ(aide(Outil::zone),
              QString::fromUtf8("Choisir une zone rectangulaire de la peinture, pour la déplacer, la copier ou "
                                "l'effacer. Maj\u00a0: un carré."));
    EXPECT_EQ(aide(Outil::numero), QString::fromUtf8("Poser des numéros 1, 2, 3\u2026 pour montrer des étapes."));
    EXPECT_EQ(aide(Outil::cache), QStringLiteral("Cacher une zone sous un aplat sombre."));
}

TEST(Catalogue, NomsBrutsInconnus)
{
    for (const char* nom : {"Pinceau", "", "pinceau ", "lumière"}) {
        EXPECT_EQ(outilDepuis(QString::fromUtf8(nom)), std::nullopt) << nom;
        EXPECT_EQ(feuilleDepuis(QString::fromUtf8(nom)), std::nullopt) << nom;
    }
    EXPECT_EQ(feuilleDepuis(QStringLiteral("lumiere")), FeuilleReglage::lumiere);
    EXPECT_EQ(feuilleDepuis(QStringLiteral("tailleImage")), FeuilleReglage::tailleImage);
    EXPECT_EQ(feuilleDepuis(QStringLiteral("tailleFeuille")), FeuilleReglage::tailleFeuille);
}

// Every tool's symbol is a real drawing: an icon that exists and puts ink down.
TEST(Catalogue, ChaqueOutilAUneIcone)
{
    for (Outil o : tousLesOutils) {
        SCOPED_TRACE(nomBrut(o).toStdString());
        const socleva::Icon icone = socleva::Icon::symbol(symbole(o));
        ASSERT_FALSE(icone.isNull());
        const QImage image = icone.render(QSize(24, 24), Qt::black);
        int encre = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                encre += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(encre, 20);
    }
}
