// The sky's Gaussian blur: a flat colour stays flat away from the edges,
// where the transparent outside shows in; a square of colour spreads alike
// in every direction, falling off from its centre.
#include "SoclevaVelmora/ciel/Flou.h"

#include <gtest/gtest.h>

namespace {

QImage image(QSize taille, QRgb fond)
{
    QImage i(taille, QImage::Format_ARGB32_Premultiplied);
    i.fill(fond);
    return i;
}

}  // namespace

TEST(Flou, UneCouleurUnieResteUnieLoinDesBords)
{
    for (const double sigma : {0.8, 3.0, 7.5}) {
        SCOPED_TRACE(sigma);
        QImage i = image({120, 90}, qRgba(200, 120, 40, 255));
        socleva::flouGaussien(i, sigma);
        EXPECT_EQ(i.pixel(60, 45), qRgba(200, 120, 40, 255));
        EXPECT_EQ(i.pixel(40, 30), qRgba(200, 120, 40, 255));
        // The outside counts as transparent: the corners fade, the more so the wider the blur.
        EXPECT_LT(qAlpha(i.pixel(0, 0)), 255);
        EXPECT_LT(qAlpha(i.pixel(119, 89)), 255);
        EXPECT_EQ(i.pixel(0, 0), i.pixel(119, 89));
    }
}

TEST(Flou, UnCarreSEtaleAutantDansChaqueDirection)
{
    // A 5 × 5 opaque square at (60, 40) of a wider than tall image.
    constexpr int cx = 60, cy = 40;
    for (const double sigma : {1.5, 4.0}) {
        SCOPED_TRACE(sigma);
        QImage i = image({121, 81}, 0);
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x)
                i.setPixel(x, y, qRgba(255, 255, 255, 255));
        socleva::flouGaussien(i, sigma);
        const auto alpha = [&](int dx, int dy) { return qAlpha(i.pixel(cx + dx, cy + dy)); };
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -20; dx <= 20; ++dx) {
                ASSERT_EQ(alpha(dx, dy), alpha(-dx, dy)) << dx << "," << dy;
                ASSERT_EQ(alpha(dx, dy), alpha(dx, -dy)) << dx << "," << dy;
                // Across the diagonal, within the rounding of each pass.
                ASSERT_NEAR(alpha(dx, dy), alpha(dy, dx), 1) << dx << "," << dy;
            }
        EXPECT_GT(alpha(0, 0), alpha(3, 0));
        EXPECT_GT(alpha(3, 0), alpha(6, 0));
        EXPECT_LT(alpha(0, 0), 255);
        EXPECT_EQ(alpha(20, 20), 0);
    }
}

TEST(Flou, UnMasqueSeFlouteCommeLAlphaDeLaMemeForme)
{
    // Irregular coverage: a ramp across a rectangle, with holes.
    QImage couleur = image({97, 64}, 0);
    QImage masque(couleur.size(), QImage::Format_Alpha8);
    masque.fill(0);
    for (int y = 10; y < 50; ++y)
        for (int x = 15; x < 80; ++x)
            if ((x * 7 + y * 3) % 11 != 0) {
                const int a = (x * 255) / 96;
                couleur.setPixel(x, y, qRgba(a, a, a, a));
                masque.scanLine(y)[x] = uchar(a);
            }
    for (const double sigma : {0.8, 2.5, 9.0}) {
        SCOPED_TRACE(sigma);
        QImage c = couleur, m = masque;
        socleva::flouGaussien(c, sigma);
        socleva::flouGaussien(m, sigma);
        ASSERT_EQ(m.format(), QImage::Format_Alpha8);
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x)
                ASSERT_EQ(m.constScanLine(y)[x], qAlpha(c.pixel(x, y))) << x << "," << y;
    }
}
