#include <gtest/gtest.h>

#include "plateforme/Peintre.h"
#include "raster/Raster.h"

using namespace moteur;

TEST(Raster, BitmapSidesBelowOneBecomeOneAndStartTransparent)
{
    struct Cas { std::int64_t l, h; int attenduL, attenduH; };
    for (const Cas& c : {Cas{0, 0, 1, 1}, Cas{-5, 10, 1, 10}, Cas{7, 3, 7, 3}}) {
        const QImage image = contexteBitmap(c.l, c.h);
        EXPECT_EQ(image.width(), c.attenduL);
        EXPECT_EQ(image.height(), c.attenduH);
        EXPECT_EQ(image.format(), formatMoteur);
        EXPECT_EQ(image.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
        EXPECT_EQ(lirePixel(image, 0, 0), Pixel{});
    }
}

TEST(Raster, RedAtOriginLandsInLastMemoryRow)
{
    QImage image = contexteBitmap(4, 3);
    {
        Peintre p(image);
        p.remplirRect(Rectangle(0, 0, 1, 1), QColor::fromRgbF(1, 0, 0, 1));
    }
    const auto* derniere = reinterpret_cast<const QRgb*>(image.constScanLine(2));
    EXPECT_EQ(qRed(derniere[0]), 255);
    EXPECT_EQ(qAlpha(derniere[0]), 255);
    EXPECT_EQ(lirePixel(image, 0, 0), (Pixel{255, 0, 0, 255}));
    const auto* premiere = reinterpret_cast<const QRgb*>(image.constScanLine(0));
    EXPECT_EQ(qAlpha(premiere[0]), 0);
}

TEST(Raster, UnpremultipliesByAlpha)
{
    const Teinte t = couleurDe({64, 32, 0, 128});
    EXPECT_DOUBLE_EQ(t.r, 0.5);
    EXPECT_DOUBLE_EQ(t.v, 0.25);
    EXPECT_DOUBLE_EQ(t.b, 0.0);
    EXPECT_NEAR(t.a, 0.502, 0.001);
    EXPECT_EQ(couleurDe({9, 9, 9, 0}), (Teinte{0, 0, 0, 0}));
}

TEST(Raster, ForeignImagesAreConvertedToEngineFormatAndSpace)
{
    QImage srgb(2, 1, QImage::Format_RGB888);
    srgb.fill(QColor(255, 0, 0));
    srgb.setColorSpace(QColorSpace::SRgb);
    const QImage p3 = imageMoteur(srgb);
    EXPECT_EQ(p3.format(), formatMoteur);
    EXPECT_EQ(p3.colorSpace(), espaceTravail());
    // sRGB red sits inside the P3 gamut: less saturated red, a little green.
    const Pixel px = lirePixel(p3, 0, 0);
    EXPECT_LT(px.r, 255);
    EXPECT_GT(px.v, 0);
    EXPECT_EQ(px.a, 255);
}
