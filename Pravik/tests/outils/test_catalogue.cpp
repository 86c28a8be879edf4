#include "Pravik/PravikToile/catalogue/Catalogue.h"
#include "SoclevaUI/theme/Icon.h"

#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using namespace pravik;
using moteur::Genre;

TEST(Catalogue, LaTableDesVingtOutils)
{
    struct Ligne {
        Outil outil;
        const char* brut;
        const char* nom;
        const char* symbole;
        const char* raccourci;
        std::optional<Genre> genre;
    };
    const Ligne table[] = {
        {Outil::selection, "selection", "Sélection", "cursorarrow", "v", std::nullopt},
        {Outil::zone, "zone", "Sélection rectangle", "rectangle.dashed", "m", std::nullopt},
        {Outil::lasso, "lasso", "Lasso", "lasso", "q", std::nullopt},
        {Outil::baguette, "baguette", "Baguette magique", "wand.and.stars", "w", std::nullopt},
        {Outil::pinceau, "pinceau", "Pinceau", "paintbrush.pointed", "b", std::nullopt},
        {Outil::gomme, "gomme", "Gomme", "eraser", "e", std::nullopt},
        {Outil::pot, "pot", "Pot de peinture", "drop", "g", std::nullopt},
        {Outil::pipette, "pipette", "Pipette", "eyedropper", "i", std::nullopt},
        {Outil::correcteur, "correcteur", "Correcteur", "bandage", "j", std::nullopt},
        {Outil::ligne, "ligne", "Trait", "line.diagonal", "l", Genre::ligne},
        {Outil::fleche, "fleche", "Flèche", "arrow.up.right", "a", Genre::fleche},
        {Outil::cadre, "cadre", "Rectangle", "rectangle", "r", Genre::cadre},
        {Outil::ellipse, "ellipse", "Cercle", "circle", "o", Genre::ellipse},
        {Outil::texte, "texte", "Texte", "textformat", "t", Genre::texte},
        {Outil::surligneur, "surligneur", "Surligneur", "highlighter", "h", Genre::surligneur},
        {Outil::numero, "numero", "Numéro d'étape", "1.circle", "n", Genre::numero},
        {Outil::tampon, "tampon", "Tampon", "seal", "s", Genre::texte},
        {Outil::flou, "flou", "Flou", "drop.halffull", "f", Genre::flou},
        {Outil::pixels, "pixels", "Pixeliser", "squareshape.split.3x3", "p", Genre::pixels},
        {Outil::cache, "cache", "Cache", "rectangle.fill", "k", Genre::cache},
    };
    ASSERT_EQ(std::size(table), tousLesOutils.size());
    QSet<QString> lettres;
    for (std::size_t i = 0; i < tousLesOutils.size(); ++i) {
        const Ligne& l = table[i];
        SCOPED_TRACE(l.brut);
        EXPECT_EQ(tousLesOutils[i], l.outil);
        EXPECT_EQ(nomBrut(l.outil), QString::fromLatin1(l.brut));
        EXPECT_EQ(outilDepuis(QString::fromLatin1(l.brut)), l.outil);
        EXPECT_EQ(nom(l.outil), QString::fromUtf8(l.nom));
        EXPECT_EQ(symbole(l.outil), QString::fromLatin1(l.symbole));
        EXPECT_EQ(raccourci(l.outil), QString::fromLatin1(l.raccourci));
        EXPECT_EQ(genre(l.outil), l.genre);
        EXPECT_EQ(estOutilPeinture(l.outil), i >= 1 && i <= 8);
        EXPECT_FALSE(aide(l.outil).isEmpty());
        lettres.insert(raccourci(l.outil));
    }
    EXPECT_EQ(lettres.size(), 20);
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
