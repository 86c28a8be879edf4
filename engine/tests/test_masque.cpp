/*
 * Tests selection masks: how they are built from a path, a whole canvas or an image, then
 * hit-tested, inverted, united and traced as an outline. A mask pairs a grey image with a zone,
 * the whole-pixel box of its selected samples, and a sample counts as selected from 128 up.
 * Coordinates have y pointing up while scan lines run down, so y = 0 is the last scan line of the
 * image. Masks are either computed by the factories or assembled by hand from an image and a zone,
 * in which case the two must be kept consistent by the test itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include "Echantillons.h"
#include "engine/selection/Masque.h"

using namespace moteur;

namespace {

QImage grisAvec(int l, int h, std::initializer_list<std::tuple<int, int, int>> points)
{
    QImage image = toileGrise(l, h);
    for (auto [x, y, s] : points)
        ecrireEchantillon(image, x, y, s);
    return image;
}

using Coin = std::pair<double, double>;

// The closed subpaths of an outline, each as the set of its corners, and
// whether every subpath ends where it started.
std::pair<std::set<std::set<Coin>>, bool> contours(const QPainterPath& chemin)
{
    // Sets make the comparison independent of where a subpath starts, which way it turns and which
    // subpath comes first. A needless point in the middle of a straight edge would still show up
    // as an extra corner.
    std::set<std::set<Coin>> resultat;
    bool fermes = true;
    std::vector<Coin> courant;
    const auto finir = [&] {
        if (courant.empty())
            return;
        // Closure has to be checked on the ordered list, before the set merges the repeated end
        // point with the start. A lone point does not count as closed.
        fermes = fermes && courant.size() > 1 && courant.front() == courant.back();
        resultat.insert(std::set<Coin>(courant.begin(), courant.end()));
        courant.clear();
    };
    for (int i = 0; i < chemin.elementCount(); ++i) {
        const auto e = chemin.elementAt(i);
        // A move starts a new subpath, so the one collected so far is finished first. On the very
        // first move nothing has been collected and finir returns at once.
        if (e.isMoveTo())
            finir();
        courant.push_back({e.x, e.y});
    }
    // No move follows the last subpath, so it has to be finished here or it would be missing from
    // the result.
    finir();
    return {resultat, fermes};
}

}  // namespace

TEST(Masque, ShapeZoneIsClippedWholePixelBoxOfPath)
{
    QPainterPath rect;
    // The path covers x 10.2 to 13.2 and y 20.7 to 22.7. Rounding outwards gives 10 to 14 and 20
    // to 23, hence a zone of 4 by 3 at (10, 20).
    rect.addRect(10.2, 20.7, 3, 2);
    const auto m = Masque::forme(rect, QSizeF(40, 30));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->zone, Rectangle(10, 20, 4, 3));
    EXPECT_EQ(m->image.size(), QSize(40, 30));
    EXPECT_EQ(m->image.format(), formatGris);
    EXPECT_EQ(echantillon(m->image, 11, 21), 255);
    EXPECT_GT(echantillon(m->image, 10, 21), 0);  // antialiased edge
    EXPECT_LT(echantillon(m->image, 10, 21), 255);
    EXPECT_EQ(echantillon(m->image, 20, 21), 0);

    QPainterPath dehors;
    dehors.addRect(50, 50, 5, 5);
    // A path wholly off the canvas selects nothing, and so does an empty one: both give no mask
    // rather than a mask with an empty zone.
    EXPECT_FALSE(Masque::forme(dehors, QSizeF(40, 30)));
    EXPECT_FALSE(Masque::forme(QPainterPath(), QSizeF(40, 30)));

    QPainterPath debordant;  // clipped to the canvas
    // The ellipse spans -10 to 20 on both axes, and the part from 0 to 20 remains.
    debordant.addEllipse(-10, -10, 30, 30);
    EXPECT_EQ(Masque::forme(debordant, QSizeF(40, 30))->zone, Rectangle(0, 0, 20, 20));
}

TEST(Masque, WholeCanvasSelectsEverySampleAndHasNoInverse)
{
    const Masque m = Masque::tout(QSizeF(800, 600));
    EXPECT_EQ(m.zone, Rectangle(0, 0, 800, 600));
    for (int r = 0; r < 600; ++r) {
        const uchar* ligne = m.image.constScanLine(r);
        ASSERT_TRUE(std::all_of(ligne, ligne + 800, [](uchar s) { return s == 255; })) << r;
    }
    // Inverting 255 everywhere leaves 0 everywhere. No sample reaches the threshold, so there is
    // no mask to return.
    EXPECT_FALSE(m.inverse());
}

TEST(Masque, FromGreyThresholdsAt128)
{
    QImage image = toileGrise(10, 10);
    image.scanLine(0)[3] = 128;
    const auto m = Masque::depuisGris(image);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->zone, Rectangle(3, 9, 1, 1));
    image.scanLine(0)[3] = 127;
    EXPECT_FALSE(Masque::depuisGris(image));
    EXPECT_FALSE(Masque::depuisGris(QImage()));

    // Any format is read as grey: white on transparent counts, the rest is black.
    QImage couleur(6, 4, QImage::Format_ARGB32_Premultiplied);
    couleur.fill(Qt::transparent);
    // Row 2 of 4 is y = 1, and row 0 in the next line is y = 3. The box of the two pixels
    // therefore runs from x 1 to 5 and y 1 to 4.
    couleur.setPixel(1, 2, qRgba(255, 255, 255, 255));
    couleur.setPixel(4, 0, qRgba(255, 255, 255, 255));
    const auto depuisCouleur = Masque::depuisGris(couleur);
    ASSERT_TRUE(depuisCouleur);
    EXPECT_EQ(depuisCouleur->image.format(), formatGris);
    EXPECT_EQ(depuisCouleur->zone, Rectangle(1, 1, 4, 3));
}

TEST(Masque, ContainsUsesThresholdAndExcludesMaximumEdges)
{
    // The three samples sit on both sides of the threshold: 200 and 128 are inside, 127 is outside
    // although the zone covers it. The zone spans x 2 to 5 and y 3 to 4, maximum edges excluded.
    const Masque m{grisAvec(8, 8, {{2, 3, 200}, {3, 3, 127}, {4, 3, 128}}), Rectangle(2, 3, 3, 1)};
    EXPECT_TRUE(m.contient({2.5, 3.5}));
    EXPECT_FALSE(m.contient({3.5, 3.5}));
    EXPECT_TRUE(m.contient({4.99, 3.99}));
    EXPECT_FALSE(m.contient({5, 3.5}));  // maximum x edge, though pixel 5 would be read
    EXPECT_FALSE(m.contient({4.5, 4}));  // maximum y edge
    // Every ordered comparison with NaN is false, so a bounds test written as a rejection would
    // let it through to the pixel lookup.
    EXPECT_FALSE(m.contient({qQNaN(), 3.5}));

    // The zone is trusted as given: a wider zone does not reach outside the image.
    const Masque large{m.image, Rectangle(-5, -5, 30, 30)};
    EXPECT_FALSE(large.contient({8.5, 3.5}));
    EXPECT_FALSE(large.contient({2.5, -0.5}));
}

TEST(Masque, InverseTwiceGivesBackTheSamples)
{
    // Inversion maps s to 255 - s: 90 becomes 165, 200 becomes 55 and 255 becomes 0. Two of the
    // corners drop out, but the corners (4, 0) and (0, 3) go from 0 to 255 and keep the box at
    // full size.
    const Masque m{grisAvec(5, 4, {{0, 0, 255}, {1, 0, 90}, {4, 3, 200}}), Rectangle(0, 0, 5, 4)};
    const auto une = m.inverse();
    ASSERT_TRUE(une);
    EXPECT_EQ(echantillon(une->image, 1, 0), 165);
    EXPECT_EQ(une->zone, Rectangle(0, 0, 5, 4));  // recomputed: (0,0) and (4,3) no longer count
    const auto deux = une->inverse();
    ASSERT_TRUE(deux);
    EXPECT_EQ(deux->image, m.image);
    EXPECT_EQ(deux->zone, Rectangle(0, 0, 5, 4));
    EXPECT_EQ(deux->inverse()->zone, une->zone);
}

TEST(Masque, UnionTakesLargerSampleAndUnitesZones)
{
    // The sample of 100 at (0, 0) is below the threshold, so it lies outside the zone, yet the
    // union must still carry it over.
    const Masque a{grisAvec(4, 4, {{0, 0, 100}, {1, 1, 255}}), Rectangle(1, 1, 1, 1)};
    const Masque vide{toileGrise(4, 4), Rectangle(3, 3, 1, 1)};
    const Masque u = a.plus(vide);
    // The zones are united as boxes, without looking at the samples: pixels (1, 1) and (3, 3) give
    // x and y from 1 to 4, even though the second mask is blank.
    EXPECT_EQ(u.zone, Rectangle(1, 1, 3, 3));
    EXPECT_EQ(u.image, a.image);

    const Masque b{grisAvec(4, 4, {{0, 0, 180}}), Rectangle(0, 0, 1, 1)};
    const Masque ab = a.plus(b);
    EXPECT_EQ(echantillon(ab.image, 0, 0), 180);
    EXPECT_EQ(echantillon(ab.image, 1, 1), 255);
    EXPECT_EQ(a.image.constScanLine(3)[0], 100);  // values: the operands are left alone

    // Another size is stretched over this one.
    QImage double_ = toileGrise(8, 8);
    double_.fill(255);
    EXPECT_EQ(echantillon(a.plus(Masque{double_, Rectangle(0, 0, 8, 8)}).image, 3, 3), 255);
}

// Each boundary of the selection is one closed path through its corners, so
// that the ants' dashes run on along it, vertical edges and steps included.
TEST(Masque, OutlineIsOneClosedPathThroughTheCornersOfEachBoundary)
{
    // A pixel (x, y) covers x to x + 1 and y to y + 1, so the expected corners go one past the
    // last selected pixel. Here x 1 to 3 and y 1 to 2 give corners at 1 and 4, and at 1 and 3.
    QPainterPath rectangle;
    rectangle.addRect(1, 1, 3, 2);
    QImage anneau = toileGrise(5, 5);
    anneau.fill(255);
    ecrireEchantillon(anneau, 2, 2, 0);
    const struct {
        const char* cas;
        std::optional<Masque> masque;
        std::set<std::set<Coin>> attendu;
    } cas[] = {
        {"a single pixel", Masque{grisAvec(6, 5, {{2, 1, 255}}), Rectangle(2, 1, 1, 1)},
         {{{2, 1}, {3, 1}, {3, 2}, {2, 2}}}},
        {"a pixel in the image's corner, on its border lines", Masque{grisAvec(3, 3, {{0, 2, 255}}), Rectangle(0, 2, 1, 1)},
         {{{0, 2}, {1, 2}, {1, 3}, {0, 3}}}},
        {"a rectangle", Masque::forme(rectangle, QSizeF(6, 5)), {{{1, 1}, {4, 1}, {4, 3}, {1, 3}}}},
        {"a staircase", Masque{grisAvec(4, 4, {{0, 3, 255}, {1, 3, 255}, {1, 2, 255}}), Rectangle(0, 2, 2, 2)},
         {{{0, 4}, {2, 4}, {2, 2}, {1, 2}, {1, 3}, {0, 3}}}},
        {"a ring: its outside and its hole", Masque{anneau, Rectangle(0, 0, 5, 5)},
         {{{0, 0}, {5, 0}, {5, 5}, {0, 5}}, {{2, 2}, {3, 2}, {3, 3}, {2, 3}}}},
        {"two pixels touching by a corner, kept apart",
         Masque{grisAvec(4, 4, {{1, 2, 255}, {2, 1, 255}}), Rectangle(1, 1, 2, 2)},
         {{{1, 2}, {2, 2}, {2, 3}, {1, 3}}, {{2, 1}, {3, 1}, {3, 2}, {2, 2}}}},
    };
    // The outline is compared through contours, so a pair of pixels sharing the corner (2, 2) must
    // yield two subpaths that each contain it, not one that passes through it twice.
    for (const auto& [quoi, masque, attendu] : cas) {
        SCOPED_TRACE(quoi);
        ASSERT_TRUE(masque);
        const auto [trouves, fermes] = contours(masque->bord());
        EXPECT_EQ(trouves, attendu);
        EXPECT_TRUE(fermes);
    }
    // A null zone means there is nothing to trace, and the outline is an empty path.
    const Masque sansZone{toileGrise(3, 3), Rectangle::nul()};
    EXPECT_TRUE(sansZone.bord().isEmpty());
}

