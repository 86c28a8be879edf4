#include <gtest/gtest.h>

#include <random>

#include "EcartImages.h"
#include "engine/affichage/Peintre.h"
#include "engine/raster/Raster.h"
#include "engine/reglages/Reglages.h"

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

// The picture after automatic enhancement (itself when none is proposed).
QImage ameliore(const QImage& image)
{
    const auto filtre = ajustementAuto(image);
    return filtre ? appliquer(*filtre, image) : image;
}

double lumaMoyenne(const QImage& image, const QRect& zone)
{
    double somme = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const Pixel p = lirePixel(image, x, y);
            somme += 0.2126 * p.r + 0.7152 * p.v + 0.0722 * p.b;
        }
    return somme / (zone.width() * zone.height());
}

// A window on a white page: a light toolbar, a #888 bar, a blue button and
// antialiased dark ink.
QImage captureEcran()
{
    QImage image = uni(400, 300, {255, 255, 255, 255});
    Peintre peintre(image);
    peintre.remplirRect(Rectangle(0, 270, 400, 30), QColor(240, 240, 240));
    peintre.remplirRect(Rectangle(20, 200, 300, 12), QColor(0x88, 0x88, 0x88));
    peintre.remplirRect(Rectangle(300, 20, 80, 28), QColor(0, 122, 255));
    for (int ligne = 0; ligne < 6; ++ligne)
        peintre.remplirEllipse(Rectangle(20, 40 + ligne * 20, 180 - ligne * 15, 7), QColor(30, 30, 30));
    return image;
}

// A dark photo laid on a white sheet, the sheet a third of the picture.
QImage photoSurFeuille()
{
    QImage image = uni(300, 240, {255, 255, 255, 255});
    copierDans(image, photo(200, 180, 0, 100), 50, 30);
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

TEST(Reglages, AutomaticEnhancementLeavesPagesAloneAndStillLightsTheirPhotos)
{
    // Screenshots and documents: the white is their page, their inks are
    // meant; they come out as they went in.
    const QImage ecran = captureEcran();
    EXPECT_LE(ecartMax(ameliore(ecran), ecran), 2);
    const Pixel bouton = lirePixel(ameliore(ecran), 340, 30), barre = lirePixel(ameliore(ecran), 100, 205);
    EXPECT_EQ(bouton, (Pixel{0, 122, 255, 255}));
    EXPECT_EQ(barre, (Pixel{0x88, 0x88, 0x88, 255}));

    // A dark photo on a sheet gets lighter; the sheet stays white.
    const QImage feuille = photoSurFeuille();
    const QImage resultat = ameliore(feuille);
    const QRect dedans(50, 30, 200, 180);
    EXPECT_GT(lumaMoyenne(resultat, dedans), lumaMoyenne(feuille, dedans) + 20);
    EXPECT_EQ(lirePixel(resultat, 10, 10), (Pixel{255, 255, 255, 255}));

    // The same photo alone is lightened too.
    const QImage seule = photo(200, 180, 0, 100);
    EXPECT_GT(lumaMoyenne(ameliore(seule), QRect(0, 0, 200, 180)), lumaMoyenne(seule, QRect(0, 0, 200, 180)) + 20);
}
