/*
 * Checks a paint layer stored as a grid of tiles at most 256 pixels a side: the grid itself,
 * painting, undo, colour reading, scaling of a first image and the display tree. Most tests build
 * a layer, paint it through poser with an image as large as the layer, then compare image() byte
 * for byte. poser returns the edit's record; restaurer takes such a record and returns the
 * opposite one, so undo and redo are the same call. Coordinates have y up, while the rows of a
 * QImage run from the top down.
 */
#include <gtest/gtest.h>

#include "engine/calques/CalquePeinture.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

CalquePtr nouveauCalque(std::int64_t l, std::int64_t h) { return CalquePeinture::creer(QUuid::createUuid(), l, h); }

// An image of the layer's size, opaque `couleur` inside `zone`, transparent elsewhere.
QImage motif(int l, int h, const Rectangle& zone, QColor couleur)
{
    QImage image = contexteBitmap(l, h);
    Peintre p(image);
    p.remplirRect(zone, couleur);
    return image;
}

bool memesPixels(const QImage& a, const QImage& b)
{
    // The sizes must match first, because the loop reads b with the width and height of a.
    if (a.size() != b.size())
        return false;
    // Rows are compared one by one over width × 4 bytes, which leaves out any padding after a row
    // and supposes four bytes per pixel in both images.
    for (int y = 0; y < a.height(); ++y)
        if (memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

}  // namespace

TEST(CalquePeinture, GridOfTiles)
{
    struct Cas { std::int64_t l, h; std::size_t tuiles; Rectangle derniere; };
    // 1000 × 600 needs 4 columns and 3 rows, so 12 tiles; the last starts at (3 × 256, 2 × 256) =
    // (768, 512) and keeps the remaining 232 × 88. An exact multiple of 256 adds no empty tile,
    // and one pixel more adds a tile 1 wide.
    const Cas cas[] = {
        {1000, 600, 12, Rectangle(768, 512, 232, 88)},
        {256, 256, 1, Rectangle(0, 0, 256, 256)},
        {257, 256, 2, Rectangle(256, 0, 1, 256)},
        {0, 100, 0, Rectangle()},
    };
    for (const Cas& c : cas) {
        auto calque = nouveauCalque(c.l, c.h);
        ASSERT_EQ(calque->tuiles().size(), c.tuiles) << c.l << "x" << c.h;
        // A layer with a zero side has no tiles, and back() on an empty vector is undefined.
        if (c.tuiles) {
            const Tuile& t = calque->tuiles().back();
            EXPECT_EQ(t.rect, c.derniere);
            EXPECT_EQ(t.ctx.size(), QSize(int(c.derniere.largeur), int(c.derniere.hauteur)));
        }
    }
    auto vide = nouveauCalque(0, 100);
    // With no tiles, image() still gives a bitmap, its zero side raised to 1, while couleur finds
    // nothing.
    EXPECT_EQ(vide->image().size(), QSize(1, 100));
    EXPECT_FALSE(vide->couleur(QPointF(0, 0)));
}

TEST(CalquePeinture, TileIndicesOfRectangles)
{
    auto carre = nouveauCalque(600, 600);
    auto large = nouveauCalque(1000, 100);
    struct Cas { CalquePtr calque; Rectangle r; std::vector<int> attendu; };
    // Indices run along x first, then up: the 600 × 600 layer has 3 columns, so column 1 of row 1
    // is 1 × 3 + 1 = 4. A rectangle past the edge yields just the tiles that exist, and one wholly
    // outside yields none.
    const Cas cas[] = {
        {carre, Rectangle(0, 0, 256, 256), {0, 1, 3, 4}},  // boundary edges pull in neighbours
        {carre, Rectangle(10, 10, 5, 5), {0}},
        {carre, Rectangle(500, 500, 400, 400), {4, 5, 7, 8}},
        {carre, Rectangle(-50, -50, 10, 10), {}},
        {carre, Rectangle::nul(), {}},
        {large, Rectangle(250, 10, 10, 10), {0, 1}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(c.calque->indicesTuiles(c.r), c.attendu) << c.r.x << "," << c.r.y;
}

TEST(CalquePeinture, PoserTouchesOnlyTheZoneTilesAndRestaurerSwapsExactly)
{
    auto calque = nouveauCalque(1000, 600);
    // Tile 1 gets translucent content so that the swap must keep transparency exactly.
    calque->poser(motif(1000, 600, Rectangle(300, 20, 30, 30), QColor(0, 128, 0, 100)), Rectangle(300, 20, 30, 30),
                  ModeFusion::normal);
    const QImage avant = calque->image();

    const auto r0 = calque->poser(motif(1000, 600, Rectangle(10, 10, 5, 5), Qt::red), Rectangle(10, 10, 5, 5),
                                  ModeFusion::normal);
    EXPECT_EQ(r0->images().size(), 1u);
    EXPECT_TRUE(r0->contient(0));
    const auto r1 = calque->poser(motif(1000, 600, Rectangle(250, 10, 10, 10), Qt::blue),
                                  Rectangle(250, 10, 10, 10), ModeFusion::destinationHors);
    // The zone spans x 250 to 260 and so crosses the tile edge at 256: tiles 0 and 1 are both
    // recorded.
    EXPECT_EQ(r1->images().size(), 2u);
    const QImage apres = calque->image();
    EXPECT_FALSE(memesPixels(avant, apres));

    // Undo both, then redo, then undo again: every swap is byte-exact.
    const auto redo1 = calque->restaurer(*r1);
    // Last painted, first undone: both edits hold tile 0, and r1 recorded it with the red square
    // already there, so restoring r1 after r0 would bring the red back.
    const auto redo0 = calque->restaurer(*r0);
    EXPECT_TRUE(memesPixels(calque->image(), avant));
    // Redoing goes in painting order, the reverse of the undo above.
    const auto undo0 = calque->restaurer(*redo0);
    const auto undo1 = calque->restaurer(*redo1);
    EXPECT_TRUE(memesPixels(calque->image(), apres));
    calque->restaurer(*undo1);
    calque->restaurer(*undo0);
    EXPECT_TRUE(memesPixels(calque->image(), avant));

    EXPECT_TRUE(calque->poser(motif(1000, 600, Rectangle(), Qt::red), Rectangle(-50, -50, 10, 10),
                              ModeFusion::normal)->estVide());
    EXPECT_TRUE(calque->restaurer(Retouche())->estVide());
}

TEST(CalquePeinture, PixelColourTruncatesAndIsAbsentOutside)
{
    auto calque = nouveauCalque(300, 300);
    QImage image = contexteBitmap(300, 300);
    ecrirePixel(image, 0, 0, {255, 0, 0, 255});
    ecrirePixel(image, 0, 3, {64, 32, 0, 128});
    calque->poser(image, Rectangle(0, 0, 300, 300), ModeFusion::copie);

    // (0, 0) is the bottom-left pixel: the last memory row of tile 0.
    const QImage& tuile0 = calque->tuiles()[0].ctx;
    EXPECT_EQ(qRed(reinterpret_cast<const QRgb*>(tuile0.constScanLine(255))[0]), 255);
    EXPECT_EQ(calque->couleur(QPointF(0, 0)), (Teinte{1, 0, 0, 1}));

    const auto demi = calque->couleur(QPointF(-0.5, 3));  // truncates to (0, 3)
    ASSERT_TRUE(demi);
    // Stored pixels are premultiplied and couleur divides by alpha: 64 / 128 = 0.5 and 32 / 128 =
    // 0.25.
    EXPECT_DOUBLE_EQ(demi->r, 0.5);
    EXPECT_DOUBLE_EQ(demi->v, 0.25);
    // Inside the layer an unpainted pixel is a transparent colour, not an absent one.
    EXPECT_EQ(calque->couleur(QPointF(200, 200)), (Teinte{0, 0, 0, 0}));
    // The bounds are exclusive at 300, and -1 stays outside after truncation where -0.5 did not.
    // NaN and infinity have no integer value, so they must be refused too.
    for (QPointF dehors : {QPointF(-1, 3), QPointF(300, 0), QPointF(0, 300), QPointF(qQNaN(), 0),
                           QPointF(0, qInf())})
        EXPECT_FALSE(calque->couleur(dehors)) << dehors.x() << "," << dehors.y();
}

TEST(CalquePeinture, InitScalesAnyImageToTheLayer)
{
    QImage petite(256, 256, QImage::Format_RGB32);
    petite.fill(QColor(0, 0, 255));
    auto calque = CalquePeinture::creer(QUuid::createUuid(), 512, 512, petite);
    // The two opposite corners would show scaling that blends the borders with transparency or
    // leaves the last row or column unfilled.
    for (QPointF p : {QPointF(0, 0), QPointF(511, 511), QPointF(300, 20)}) {
        const auto c = calque->couleur(p);
        ASSERT_TRUE(c);
        EXPECT_DOUBLE_EQ(c->a, 1.0);
        EXPECT_GT(c->b, 0.9);  // sRGB blue matched into P3
    }
}

TEST(CalquePeinture, DisplayTreeShowsPixelsAndFollowsOpacityAndVisibility)
{
    auto calque = nouveauCalque(600, 300);
    calque->setOpacite(0.5);  // before the tree exists
    calque->poser(motif(600, 300, Rectangle(250, 0, 100, 300), Qt::red), Rectangle(250, 0, 100, 300),
                  ModeFusion::normal);
    const auto& racine = calque->calque();
    EXPECT_EQ(racine.get(), calque->calque().get());
    EXPECT_DOUBLE_EQ(racine->opacite(), 0.5);
    ASSERT_EQ(racine->enfants().size(), 2u);
    EXPECT_EQ(racine->enfants()[0]->enfants().size(), calque->tuiles().size());
    // 600 × 300 makes 3 columns and 2 rows, so child 4 is column 1 of the upper row, with 300 -
    // 256 = 44 pixels of height left.
    EXPECT_EQ(racine->enfants()[0]->enfants()[4]->cadre(), Rectangle(256, 256, 256, 44));

    calque->setOpacite(1);
    const QImage tuiles = calque->image();
    EXPECT_TRUE(memesPixels(racine->rendreEnImage(600, 300), tuiles));

    // Opacity and visibility change what is shown, never the tiles.
    calque->setOpacite(0.5);
    // (300, 100) lies in the red band, x 250 to 349; premultiplied red at half opacity is 255 ×
    // 0.5, about 128.
    EXPECT_NEAR(lirePixel(racine->rendreEnImage(600, 300), 300, 100).r, 128, 1);
    calque->setVisible(false);
    EXPECT_EQ(lirePixel(racine->rendreEnImage(600, 300), 300, 100).a, 0);
    EXPECT_TRUE(memesPixels(calque->image(), tuiles));

    // A change of pixels reaches the tree's node.
    calque->setVisible(true);
    calque->setOpacite(1);
    const auto vert =
        calque->poser(motif(600, 300, Rectangle(0, 0, 10, 10), Qt::green), Rectangle(0, 0, 10, 10), ModeFusion::normal);
    EXPECT_EQ(lirePixel(racine->rendreEnImage(600, 300), 5, 5).v, 255);
    // So does undoing it.
    calque->restaurer(*vert);
    EXPECT_TRUE(memesPixels(racine->rendreEnImage(600, 300), tuiles));
}

TEST(CalquePeinture, ABlankLayerToPaintKeepsEachTilesWritesToItself)
{
    // Its tiles start out sharing one cleared raster per size: painted as a
    // layer made of tiles of its own, it ends the same.
    auto vierge = CalquePeinture::vierge(QUuid::createUuid(), 1000, 600);
    auto propre = nouveauCalque(1000, 600);
    ASSERT_EQ(vierge->tuiles().size(), propre->tuiles().size());
    for (std::size_t i = 0; i < vierge->tuiles().size(); ++i) {
        EXPECT_EQ(vierge->tuiles()[i].rect, propre->tuiles()[i].rect) << i;
        EXPECT_EQ(vierge->tuiles()[i].ctx.size(), propre->tuiles()[i].ctx.size()) << i;
    }
    // Both layers get the same edits in the same order, so any difference at the end comes from
    // how their tiles began.
    for (const CalquePtr& c : {vierge, propre}) {
        c->poser(motif(1000, 600, Rectangle(300, 20, 30, 30), Qt::red), Rectangle(300, 20, 30, 30), ModeFusion::normal);
        Pinceau brosse;
        c->debutTrait({20, 300}, 1, brosse);
        c->ajouterAuTrait({990, 590}, 1);
        c->finTrait();
        c->toutFondre();
        brosse.gomme = true;
        c->debutTrait({10, 590}, 1, brosse);
        c->ajouterAuTrait({990, 590}, 1);
        c->finTrait();
    }
    EXPECT_TRUE(memesPixels(vierge->image(), propre->image()));
    // Tile 2 covers x 512 to 767 and y 0 to 255. The red square stays in tile 1 and the strokes
    // pass higher up, so a mark here would mean that a write to another 256 × 256 tile went into
    // the shared raster.
    EXPECT_TRUE(memesPixels(vierge->tuiles()[2].ctx, contexteBitmap(256, 256)));
}
