/*
 * Checks how a masked part of a picture is rebuilt from the pixels around it, using small
 * synthetic pictures whose right answer can be computed by hand. A test paints a picture,
 * describes the hole as a grey mask plus its zone, hands both to `Correcteur::corriger`, then
 * reads the returned patch pixel by pixel. Patch pixels are premultiplied and weighted by the
 * mask's sample, so expected values scale with coverage. The pyramid sizes are checked on their
 * own, without a picture.
 */
#include <gtest/gtest.h>

#include "Echantillons.h"
#include "engine/correction/Correcteur.h"
#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

QImage uni(int l, int h, Pixel p)
{
    QImage image = contexteBitmap(l, h);
    image.fill(qRgba(p.r, p.v, p.b, p.a));  // the raw premultiplied value
    return image;
}

// A mask of `taille` with the given samples in a rectangle, its zone that rectangle.
Masque masqueRect(QSize taille, const Rectangle& r, int echantillon)
{
    QImage gris = toileGrise(taille.width(), taille.height());
    for (int y = int(r.y); y < int(r.maxY()); ++y)
        for (int x = int(r.x); x < int(r.maxX()); ++x)
            ecrireEchantillon(gris, x, y, echantillon);
    return Masque{gris, r};
}

// Looks only where the mask's sample is zero; what the patch holds under the mask is left to the
// caller to check.
bool transparentHors(const QImage& image, const Masque& masque)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!echantillon(masque.image, x, y) && lirePixel(image, x, y).a != 0)
                return false;
    return true;
}

}  // namespace

TEST(Correcteur, FlatColourGivesThatColourAtTheStrokesCoverage)
{
    const QImage image = uni(120, 80, Pixel{40, 120, 200, 255});
    QPainterPath trait;
    trait.moveTo(20, 30);
    trait.cubicTo(40, 70, 70, 10, 100, 50);
    QPainterPathStroker contour;
    contour.setWidth(9);
    contour.setCapStyle(Qt::RoundCap);
    contour.setJoinStyle(Qt::RoundJoin);
    // The stroke's edges give partial samples, so the loop below meets values between 0 and 255 as
    // well as the two ends.
    const auto masque = Masque::forme(contour.createStroke(trait), QSizeF(120, 80));
    ASSERT_TRUE(masque);
    const auto piece = Correcteur::corriger(image, *masque);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->image.size(), QSize(120, 80));
    EXPECT_EQ(piece->image.colorSpace(), espaceTravail());
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            const int s = echantillon(masque->image, x, y);
            const Pixel p = lirePixel(piece->image, x, y);
            // A sample of 128 turns the blue of 200 into 200 * 128 / 255 = 100.4, so 100; the
            // tolerance of 1 absorbs a different rounding.
            const auto attendu = [s](int c) { return int(std::lround(c * s / 255.0)); };
            ASSERT_NEAR(p.a, attendu(255), 1) << x << ", " << y;
            ASSERT_NEAR(p.r, attendu(40), 1) << x << ", " << y;
            ASSERT_NEAR(p.b, attendu(200), 1) << x << ", " << y;
        }
    }
}

TEST(Correcteur, MarginIsAtLeast24AndSixTenthsOfTheLargerSide)
{
    const QImage image = uni(400, 300, Pixel{90, 90, 90, 255});
    struct Cas { Rectangle zone; Rectangle attendu; };
    // A 10 by 4 zone takes the floor of 24: 100 - 24 = 76 and 10 + 48 = 58. A side of 100 takes 60
    // instead. The last zone is clipped to the picture: 5 - 24 stops at 0, and 284 + 24 stops at
    // 300, leaving a height of 44.
    for (const Cas& c : {Cas{Rectangle(100, 100, 10, 4), Rectangle(76, 76, 58, 52)},
                         Cas{Rectangle(150, 120, 100, 20), Rectangle(90, 60, 220, 140)},
                         Cas{Rectangle(5, 280, 10, 4), Rectangle(0, 256, 39, 44)}}) {
        const auto piece = Correcteur::corriger(image, masqueRect(QSize(400, 300), c.zone, 255));
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->zone, c.attendu);
    }
    // A picture one pixel wide leaves a working rectangle narrower than 2.
    const QImage fil = uni(1, 50, Pixel{90, 90, 90, 255});
    EXPECT_FALSE(Correcteur::corriger(fil, masqueRect(QSize(1, 50), Rectangle(0, 20, 1, 3), 255)));
}

TEST(Correcteur, RebuildsALinearGradientAcrossTheHole)
{
    QImage image = contexteBitmap(160, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            ecrirePixel(image, x, y, Pixel{uint8_t(x), uint8_t(60 + y), 100, 255});
    // Paint a blemish in the hole: it must not show through.
    for (int y = 40; y < 60; ++y)
        for (int x = 70; x < 90; ++x)
            ecrirePixel(image, x, y, Pixel{255, 0, 0, 255});
    // Reaches two pixels beyond the blemish on each side, so no red pixel counts as known and can
    // bleed into the gradient.
    const Masque masque = masqueRect(QSize(160, 100), Rectangle(68, 38, 24, 24), 255);
    const auto piece = Correcteur::corriger(image, masque);
    ASSERT_TRUE(piece);
    for (int y = 38; y < 62; ++y) {
        for (int x = 68; x < 92; ++x) {
            const Pixel p = lirePixel(piece->image, x, y);
            ASSERT_NEAR(p.r, x, 6) << x << ", " << y;
            ASSERT_NEAR(p.v, 60 + y, 6) << x << ", " << y;
            ASSERT_EQ(p.a, 255);
        }
    }
    EXPECT_TRUE(transparentHors(piece->image, masque));
}

TEST(Correcteur, SampleFiveIsKnownAndSampleSixIsRebuilt)
{
    QImage image = uni(60, 60, Pixel{200, 200, 200, 255});
    ecrirePixel(image, 30, 30, Pixel{0, 0, 0, 255});
    QImage gris = toileGrise(60, 60);
    const auto avec = [&](int s) {
        ecrireEchantillon(gris, 30, 30, s);
        return Correcteur::corriger(image, Masque{gris, Rectangle(30, 30, 1, 1)});
    };
    // The black pixel keeps its own colour, with the sample 5 as alpha.
    EXPECT_EQ(lirePixel(avec(5)->image, 30, 30), (Pixel{0, 0, 0, 5}));
    // Its colour now comes from the grey around it: 200 * 6 / 255 = 4.7, rounded to 5.
    EXPECT_EQ(lirePixel(avec(6)->image, 30, 30), (Pixel{5, 5, 5, 6}));
}

TEST(Correcteur, NoKnownPixelGivesATransparentPatch)
{
    const QImage image = uni(30, 20, Pixel{10, 200, 10, 255});
    const auto piece = Correcteur::corriger(image, masqueRect(QSize(30, 20), Rectangle(0, 0, 30, 20), 255));
    // With nothing to rebuild from, the answer is still a patch, not an empty optional.
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->zone, Rectangle(0, 0, 30, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(lirePixel(piece->image, x, y), Pixel{});
}

TEST(Correcteur, PyramidHalvesRoundingUpDownToOnePixel)
{
    EXPECT_EQ(Correcteur::taillesPyramide(QSize(5, 3)),
              (std::vector<QSize>{QSize(5, 3), QSize(3, 2), QSize(2, 1), QSize(1, 1)}));
    EXPECT_EQ(Correcteur::taillesPyramide(QSize(2, 2)), (std::vector<QSize>{QSize(2, 2), QSize(1, 1)}));
    // Halving 4000 gives 2000, 1000, 500, 250, 125, 63, 32, 16, 8, 4, 2 and 1: 13 sizes with the
    // first, the height staying at 1.
    EXPECT_EQ(Correcteur::taillesPyramide(QSize(4000, 1)).size(), 13u);
}
