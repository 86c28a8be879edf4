/*
 * Checks the flood fill on small engine rasters, where y grows upwards and row 0 is the bottom
 * one. The tests draw a picture and give masque a seed point in pixel units and a tolerance; it
 * answers with a mask of 255 or 0 and the region's box. remplir takes the same seed plus a colour
 * and paints that region grown by one pixel. Both return an optional, empty when the seed misses
 * the image.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <deque>
#include <map>

#include "Echantillons.h"
#include "engine/raster/Raster.h"
#include "engine/remplissage/Remplissage.h"

using namespace moteur;

namespace {

// An engine raster drawn from text rows, top row first; each letter a colour.
QImage dessin(std::initializer_list<const char*> rangees, const std::map<char, Pixel>& couleurs)
{
    // The first row sets the width, so later rows must be at least as long. Filling starts at y =
    // h - 1, which puts the first text row at the top of the raster; a letter missing from the map
    // makes at() throw.
    const int h = int(rangees.size()), l = int(std::strlen(*rangees.begin()));
    QImage image = contexteBitmap(l, h);
    int y = h - 1;
    for (const char* rangee : rangees) {
        for (int x = 0; x < l; ++x)
            ecrirePixel(image, x, y, couleurs.at(rangee[x]));
        --y;
    }
    return image;
}

const std::map<char, Pixel> palette{{'.', Pixel{255, 255, 255, 255}},
                                    {'#', Pixel{0, 0, 0, 255}},
                                    {'+', Pixel{254, 255, 255, 255}},
                                    {' ', Pixel{0, 0, 0, 0}}};

}  // namespace

TEST(Remplissage, ToleranceComparesEachPremultipliedByteWithTheSeed)
{
    const QImage image = dessin({".+..#", "....#", "####."}, palette);
    const auto exact = Remplissage::masque(image, {0.5, 2.5}, 0);
    ASSERT_TRUE(exact);
    EXPECT_EQ(echantillon(exact->image, 0, 2), 255);
    EXPECT_EQ(echantillon(exact->image, 1, 2), 0);    // one byte off
    EXPECT_EQ(echantillon(exact->image, 3, 2), 255);  // reached round the '+' below
    // The '#' of column 4 and of the bottom row bound this box. The '.' at (4, 0) has the seed's
    // colour but meets the region only at a corner.
    EXPECT_EQ(exact->zone, Rectangle(0, 1, 4, 2));

    const auto proche = Remplissage::masque(image, {0.5, 2.5}, 1);
    EXPECT_EQ(echantillon(proche->image, 1, 2), 255);
    EXPECT_EQ(echantillon(proche->image, 4, 2), 0);

    const auto toutes = Remplissage::masque(image, {0.5, 2.5}, 255);
    EXPECT_EQ(toutes->zone, Rectangle(0, 0, 5, 3));
    EXPECT_EQ(echantillon(toutes->image, 4, 0), 255);
}

TEST(Remplissage, RegionIsFourConnected)
{
    // Diagonal neighbours do not join; transparent pixels all match each other.
    const QImage image = dessin({"#.. ", ".#. ", "..# "}, palette);
    const auto coin = Remplissage::masque(image, {0.5, 2.5}, 0);
    EXPECT_EQ(coin->zone, Rectangle(0, 2, 1, 1));

    QImage transparent = contexteBitmap(4, 2);
    ecrirePixel(transparent, 3, 1, Pixel{9, 9, 9, 9});
    const auto vide = Remplissage::masque(transparent, {0.5, 0.5}, 0);
    EXPECT_EQ(vide->zone, Rectangle(0, 0, 4, 2));
    EXPECT_EQ(echantillon(vide->image, 3, 1), 0);
}

TEST(Remplissage, SeedOutsideTheImageGivesNothing)
{
    const QImage image = dessin({"#..", "..."}, palette);
    struct Cas { QPointF graine; bool resultat; Rectangle zone; };
    // Coordinates are cut towards zero: -0.5 lands in column 0 and is accepted, while -1.0 and the
    // far edges 3.0 and 2.0 are refused, as is infinity.
    for (const Cas& c : {Cas{{0.5, 2.0}, false, {}}, Cas{{0.5, 1.999}, true, Rectangle(0, 1, 1, 1)},
                         Cas{{-0.5, 1.5}, true, Rectangle(0, 1, 1, 1)}, Cas{{-1.0, 1.5}, false, {}},
                         Cas{{3.0, 0.5}, false, {}}, Cas{{qInf(), 0.5}, false, {}}}) {
        const auto m = Remplissage::masque(image, c.graine, 0);
        ASSERT_EQ(m.has_value(), c.resultat) << c.graine.x() << ", " << c.graine.y();
        if (m)
            EXPECT_EQ(m->zone, c.zone);
        EXPECT_EQ(Remplissage::remplir(image, c.graine, {1, 0, 0, 1}, 0).has_value(), c.resultat);
    }
}

TEST(Remplissage, MatchesBreadthFirstReferenceOnNoise)
{
    QImage image = contexteBitmap(61, 47);
    QRandomGenerator hasard(7);
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x)
            ecrirePixel(image, x, y, hasard.bounded(100) < 58 ? Pixel{200, 40, 40, 255} : Pixel{20, 20, 90, 255});
    // The two colours are at least 20 apart in each colour byte, so tolerance 10 amounts to the
    // plain equality used by the reference search below.
    const auto m = Remplissage::masque(image, {30.5, 20.5}, 10);
    ASSERT_TRUE(m);

    std::vector<int> attendu(61 * 47, 0);
    std::deque<QPoint> file{QPoint(30, 20)};
    const Pixel graine = lirePixel(image, 30, 20);
    attendu[20 * 61 + 30] = 255;
    while (!file.empty()) {
        const QPoint p = file.front();
        file.pop_front();
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (q.x() < 0 || q.y() < 0 || q.x() >= 61 || q.y() >= 47 || attendu[q.y() * 61 + q.x()])
                continue;
            if (lirePixel(image, q.x(), q.y()) == graine) {
                // Marked when queued, not when taken out, so a pixel enters the queue at most
                // once; the array is both the visited set and the expected mask.
                attendu[q.y() * 61 + q.x()] = 255;
                file.push_back(q);
            }
        }
    }
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x)
            ASSERT_EQ(echantillon(m->image, x, y), attendu[y * 61 + x]) << x << ", " << y;
}

TEST(Remplissage, BucketPaintsRegionGrownByOneWithoutDiagonals)
{
    const QImage image = dessin({".....", ".....", "..#..", ".....", "....."}, palette);
    EXPECT_EQ(Remplissage::masque(image, {2.5, 2.5}, 0)->zone, Rectangle(2, 2, 1, 1));
    const auto seau = Remplissage::remplir(image, {2.5, 2.5}, {1, 0, 0, 1}, 0);
    ASSERT_TRUE(seau);
    EXPECT_EQ(seau->zone, Rectangle(1, 1, 3, 3));
    EXPECT_EQ(seau->image.size(), QSize(5, 5));
    EXPECT_EQ(seau->image.colorSpace(), espaceTravail());
    int peints = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            peints += lirePixel(seau->image, x, y).a != 0;
    EXPECT_EQ(peints, 5);
    for (const QPoint p : {QPoint(2, 2), QPoint(1, 2), QPoint(3, 2), QPoint(2, 1), QPoint(2, 3)})
        EXPECT_EQ(lirePixel(seau->image, p.x(), p.y()), (Pixel{255, 0, 0, 255}));
}

TEST(Remplissage, BucketRectangleKeepsUnclampedSizeAtEdges)
{
    // The left column, rows 1 and 2 from the top: box 1 by 2 at column 0.
    const QImage image = dessin({"...", "#..", "#..", "..."}, palette);
    const auto seau = Remplissage::remplir(image, {0.5, 1.5}, {0, 0, 1, 1}, 0);
    ASSERT_TRUE(seau);
    // The region's box is 1 by 2 at (0, 1). Growing adds 2 to each length, giving 3 by 4, and the
    // x origin -1 is held at 0. The width stays 3 although paint reaches only columns 0 and 1.
    EXPECT_EQ(seau->zone, Rectangle(0, 0, 3, 4));
    EXPECT_EQ(lirePixel(seau->image, 1, 1).b, 255);
    EXPECT_EQ(lirePixel(seau->image, 1, 0).a, 0);
}

TEST(Remplissage, BucketColourBytesArePremultipliedTruncatedAndClamped)
{
    const QImage image = dessin({".."}, palette);
    struct Cas { Teinte couleur; Pixel attendu; };
    // Alpha is clamped before it multiplies: in the last case 0.5 × 1 × 255 = 127.5 is cut to 127,
    // where an unclamped 1.2 would give 153. A fully transparent colour still yields a result,
    // with all bytes zero.
    for (const Cas& c : {Cas{{1, 0.5, 0, 0.5}, {127, 63, 0, 127}}, Cas{{0.2, 0.4, 0.6, 1}, {51, 102, 153, 255}},
                         Cas{{1, 1, 1, 0}, {0, 0, 0, 0}},
                         // Wide-gamut and over-bright components are clamped into 0...1.
                         Cas{{1.4, -0.2, 0.5, 1.2}, {255, 0, 127, 255}}}) {
        const auto seau = Remplissage::remplir(image, {0.5, 0.5}, c.couleur, 0);
        ASSERT_TRUE(seau);
        EXPECT_EQ(lirePixel(seau->image, 1, 0), c.attendu);
        EXPECT_EQ(seau->zone, Rectangle(0, 0, 4, 3));
    }
}
