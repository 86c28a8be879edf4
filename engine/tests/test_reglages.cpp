#include <gtest/gtest.h>

#include <random>

#include "EcartImages.h"
#include "raster/Raster.h"
#include "reglages/Reglages.h"

using namespace moteur;
using namespace moteur::reglages;

namespace {

QImage uni(int l, int h, Pixel p)
{
    QImage image = contexteBitmap(l, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            ecrirePixel(image, x, y, p);
    return image;
}

// A photo-like picture: smooth gradients, noise and a few translucent pixels.
QImage photo(int l, int h, int bas, int haut)
{
    std::mt19937 alea(7);
    std::uniform_int_distribution<int> bruit(-6, 6);
    QImage image = contexteBitmap(l, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            const auto canal = [&](int v) { return std::clamp(bas + (haut - bas) * v / 255 + bruit(alea), 0, 255); };
            const int r = canal(x * 255 / l), v = canal(x * 255 / l), b = canal(y * 255 / h);
            ecrirePixel(image, x, y, {std::uint8_t(r), std::uint8_t(v), std::uint8_t(b), 255});
        }
    ecrirePixel(image, 0, 0, {40, 20, 10, 128});
    return image;
}

}  // namespace

TEST(Reglages, SliderValuesMapToControls)
{
    struct Cas { double l, c, s; Controles attendu; };
    for (const Cas& k : {Cas{0, 0, 0, {0, 1, 1}}, Cas{1, 0, 0, {0.4, 1, 1}}, Cas{0, -1, 0, {0, 0.4, 1}},
                         Cas{0, 0, -1, {0, 1, 0}}, Cas{-1, 1, 1, {-0.4, 1.6, 2}}}) {
        const Controles c = Controles::depuisCurseurs(k.l, k.c, k.s);
        EXPECT_DOUBLE_EQ(c.luminosite, k.attendu.luminosite);
        EXPECT_DOUBLE_EQ(c.contraste, k.attendu.contraste);
        EXPECT_DOUBLE_EQ(c.saturation, k.attendu.saturation);
    }
}

TEST(Reglages, NeutralControlsChangeNoPixel)
{
    const QImage image = photo(64, 48, 0, 255);
    EXPECT_LE(ecartMax(appliquer(reglage(0, 0, 0), image), image), 1);
}

TEST(Reglages, ControlsOnKnownColours)
{
    struct Cas { double l, c, s; Pixel entree, attendu; };
    const Cas cas[] = {
        {0, 0, -1, {200, 40, 40, 255}, {74, 74, 74, 255}},        // no saturation: the luma grey
        {1, 0, 0, {128, 128, 128, 255}, {230, 230, 230, 255}},    // +0.4 brightness
        {0, -1, 0, {0, 0, 0, 255}, {77, 77, 77, 255}},            // contrast 0.4 around mid-grey
        {0, -1, 0, {255, 255, 255, 255}, {179, 179, 179, 255}},
        {1, 0, 0, {64, 64, 64, 128}, {115, 115, 115, 128}},       // premultiplied stays premultiplied
        {1, 1, 1, {0, 0, 0, 0}, {0, 0, 0, 0}},                    // transparent stays transparent
    };
    for (const Cas& k : cas) {
        const Pixel p = lirePixel(appliquer(reglage(k.l, k.c, k.s), uni(2, 2, k.entree)), 1, 1);
        EXPECT_NEAR(p.r, k.attendu.r, 1) << k.l << " " << k.c << " " << k.s;
        EXPECT_NEAR(p.v, k.attendu.v, 1);
        EXPECT_NEAR(p.b, k.attendu.b, 1);
        EXPECT_EQ(p.a, k.attendu.a);
    }
}

TEST(Reglages, AutomaticEnhancementLeavesAWellExposedPictureAlone)
{
    EXPECT_FALSE(ajustementAuto(photo(128, 96, 0, 255)));
    EXPECT_FALSE(ajustementAuto(contexteBitmap(10, 10)));  // nothing opaque to judge

    // A dull, low-contrast picture is stretched to the full range.
    const QImage terne = photo(128, 96, 90, 160);
    const auto filtre = ajustementAuto(terne);
    ASSERT_TRUE(filtre);
    const QImage resultat = appliquer(*filtre, terne);
    int bas = 255, haut = 0;
    for (int y = 0; y < resultat.height(); ++y)
        for (int x = 0; x < resultat.width(); ++x) {
            bas = std::min<int>(bas, lirePixel(resultat, x, y).v);
            haut = std::max<int>(haut, lirePixel(resultat, x, y).v);
        }
    EXPECT_LT(bas, 20);
    EXPECT_GT(haut, 235);
}

TEST(Reglages, ApplyingKeepsTheInputSizeAndFallsBackToTheInput)
{
    const QImage image = uni(5, 4, {10, 20, 30, 255});
    const QImage grandie = appliquer([](const QImage&) { return contexteBitmap(9, 9); }, image);
    EXPECT_EQ(grandie.size(), image.size());
    const QImage rien = appliquer([](const QImage&) { return QImage(); }, image);
    EXPECT_EQ(rien, image);
    const QImage identite = appliquer([](const QImage& i) { return i; }, image);
    EXPECT_EQ(ecartMax(identite, image), 0);
    EXPECT_EQ(identite.colorSpace(), espaceTravail());
}
