#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine/calques/CalquePeinture.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

class Traits : public ::testing::Test {
protected:
    void SetUp() override { installerFilePrincipale(&file); }
    void TearDown() override { installerFilePrincipale(nullptr); }

    CalquePtr calque(std::int64_t l = 600, std::int64_t h = 300)
    {
        return CalquePeinture::creer(QUuid::createUuid(), l, h);
    }

    static Pinceau brosse(double taille, double opacite = 1, Teinte couleur = {1, 0, 0, 1})
    {
        return Pinceau{couleur, taille, opacite, false};
    }

    // One stroke through `points` at pressure 1.
    static RetouchePtr tracer(CalquePeinture& c, std::initializer_list<QPointF> points, const Pinceau& p)
    {
        auto it = points.begin();
        c.debutTrait(*it, 1, p);
        for (++it; it != points.end(); ++it)
            c.ajouterAuTrait(*it, 1);
        return c.finTrait();
    }

    // A layer of opaque blue whose display reports each change into `sales`.
    CalquePtr calqueBleuObserve(std::vector<Rectangle>& sales)
    {
        auto l = calque();
        QImage plein = contexteBitmap(600, 300);
        plein.fill(QColor(0, 0, 255));
        l->poser(plein, Rectangle(0, 0, 600, 300), ModeFusion::copie);
        l->calque()->setObservateur([&sales](const std::vector<Rectangle>& r) { sales.insert(sales.end(), r.begin(), r.end()); });
        return l;
    }

    static int alphaEn(CalquePeinture& c, double x, double y) { return int(std::lround(c.couleur({x, y})->a * 255)); }

    static std::size_t tuilesAvecTampon(const CalquePeinture& c)
    {
        std::size_t n = 0;
        for (const auto& t : c.tuiles())
            n += t.trait != nullptr;
        return n;
    }

    FileManuelle file;
};

bool memesPixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && memcmp(a.constBits(), b.constBits(), std::size_t(a.sizeInBytes())) == 0;
}

}  // namespace

TEST_F(Traits, ClickPaintsOneDotAndItsRecordCoversTheGrownRectangle)
{
    struct Cas { double taille, pression, rayonDedans, rayonDehors; };
    for (const Cas& c : {Cas{20, 1, 9, 11}, Cas{20, 0.5, 4, 6}, Cas{10, 0, 0, 2}}) {
        auto l = calque();
        l->debutTrait({100.5, 100.5}, c.pression, brosse(c.taille));
        const auto r = l->finTrait();
        ASSERT_TRUE(r);
        EXPECT_GT(alphaEn(*l, 100 + c.rayonDedans, 100), 0) << c.taille << " " << c.pression;
        EXPECT_EQ(alphaEn(*l, 100 + c.rayonDehors, 100), 0) << c.taille << " " << c.pression;
        EXPECT_EQ(r->images().size(), 1u);
    }
    // A dot at (255, 10) spans tiles 0 and 1; its record fills as they merge.
    auto l = calque();
    l->debutTrait({255, 10}, 1, brosse(10));
    const auto r = l->finTrait();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->estVide());
    file.executerTout();
    EXPECT_EQ(r->images().size(), 2u);
    EXPECT_TRUE(r->contient(0) && r->contient(1));
}

TEST_F(Traits, WidthFollowsThePressureAlongTheStroke)
{
    // Pressure rising from 0.2 to 1: each segment is as wide as the mean
    // pressure of its ends times the brush size.
    auto l = calque();
    l->debutTrait({20, 150}, 0.2, brosse(20));
    for (int i = 1; i <= 8; ++i)
        l->ajouterAuTrait({20.0 + i * 60, 150}, 0.2 + i * 0.1);
    l->finTrait();
    EXPECT_GT(alphaEn(*l, 60, 151), 0);
    EXPECT_EQ(alphaEn(*l, 60, 150 + 5), 0);   // about 5 wide near the start
    EXPECT_GT(alphaEn(*l, 470, 150 + 8), 0);  // about 19 wide near the end
    EXPECT_EQ(alphaEn(*l, 470, 150 + 11), 0);
}

TEST_F(Traits, PointsCloserThanHalfAPixelAreDropped)
{
    const auto rendu = [&](double ecart) {
        auto l = calque();
        tracer(*l, {{50, 50}, {50 + ecart, 50}}, brosse(6));
        return l->image();
    };
    const QImage point = rendu(0);
    EXPECT_TRUE(memesPixels(rendu(0.4), point));   // dropped, also by the end segment
    EXPECT_FALSE(memesPixels(rendu(0.5), point));  // exactly half a pixel is accepted
}

TEST_F(Traits, CurveRunsThroughMidpointsAndTheEndSegmentReachesTheLastPoint)
{
    auto l = calque();
    l->debutTrait({10, 50}, 1, brosse(4));
    l->ajouterAuTrait({110, 50}, 1);
    const QImage& tampon = *l->tuiles()[0].trait;
    EXPECT_EQ(lirePixel(tampon, 40, 50).a, 255);  // A to the midpoint (60, 50)
    EXPECT_EQ(lirePixel(tampon, 90, 50).a, 0);    // waits for the end
    l->finTrait();
    EXPECT_EQ(alphaEn(*l, 90, 50), 255);
    EXPECT_EQ(alphaEn(*l, 115, 50), 0);
}

TEST_F(Traits, OpacityAppliesOncePerStroke)
{
    // A stroke that runs back over itself stays at 50 %; two strokes give 75 %.
    auto l = calque();
    l->calque();  // the display tree shows the stroke at its opacity while it is drawn
    l->debutTrait({20, 50}, 1, brosse(8, 0.5));
    l->ajouterAuTrait({200, 50}, 1);
    l->ajouterAuTrait({300, 52}, 1);
    l->ajouterAuTrait({20, 54}, 1);
    EXPECT_NEAR(lirePixel(l->calque()->rendreEnImage(600, 300), 100, 52).a, 128, 1);
    l->finTrait();
    EXPECT_NEAR(alphaEn(*l, 100, 52), 128, 1);
    EXPECT_NEAR(lirePixel(l->calque()->rendreEnImage(600, 300), 100, 52).a, 128, 1);
    EXPECT_TRUE(l->calque()->enfants()[1]->enfants().empty());  // buffers' nodes gone after the merge

    tracer(*l, {{100, 10}, {100, 100}}, brosse(8, 0.5));
    EXPECT_NEAR(alphaEn(*l, 100, 52), 191, 1);

    // The colour's own alpha is ignored: opaque colour at the brush opacity.
    auto m = calque();
    tracer(*m, {{10, 10}, {50, 10}}, brosse(6, 1, {1, 0, 0, 0.5}));
    EXPECT_EQ(alphaEn(*m, 30, 10), 255);
}

TEST_F(Traits, DisplayShowsEachSegmentFromTheBufferItselfAndReportsOnlyItsArea)
{
    // The buffer each tool paints (the brush's stroke buffer, the eraser's
    // copy of the tile) is read in place by its node: painting never copies
    // it again, every segment is on screen at once, and the area reported
    // dirty is the segment's rows, not its tiles.
    struct Cas {
        bool gomme;
        Pixel vu;  // on the stroke, over the layer's opaque blue
    };
    for (const Cas c : {Cas{false, {255, 0, 0, 255}}, Cas{true, {0, 0, 0, 0}}}) {
        std::vector<Rectangle> sales;
        auto l = calqueBleuObserve(sales);
        Pinceau p = brosse(8);
        p.gomme = c.gomme;
        l->debutTrait({20, 50}, 1, p);
        const auto tampon = [&] { return c.gomme ? l->tuiles()[0].gommee : l->tuiles()[0].trait; };
        const uchar* pixels = tampon()->constBits();
        for (const double x : {60.0, 100.0, 140.0}) {
            sales.clear();
            l->ajouterAuTrait({x, 50}, 1);
            EXPECT_EQ(tampon()->constBits(), pixels);
            EXPECT_EQ(lirePixel(l->calque()->rendreEnImage(600, 300), int(x) - 25, 50), c.vu) << x;
            ASSERT_EQ(sales.size(), 1u);
            EXPECT_EQ(sales[0].largeur, 256);  // the segment's rows across its tile
            EXPECT_LT(sales[0].hauteur, 20);
            EXPECT_TRUE(sales[0].contient(QPointF(x - 25, 50))) << x;
        }
    }
}

TEST_F(Traits, StartingAndMergingAStrokeReportOnlyWhatItPaints)
{
    // A new stroke buffer is transparent, and a merged tile looks as the tile
    // under its stroke did: neither reports the tile, only the segments' rows.
    std::vector<Rectangle> sales;
    auto l = calqueBleuObserve(sales);
    const auto reunion = [&] {
        Rectangle tout = Rectangle::nul();
        for (const Rectangle& r : sales)
            tout = tout.reunion(r);
        sales.clear();
        return tout;
    };
    l->debutTrait({20, 50}, 1, brosse(8, 0.6));
    EXPECT_TRUE(Rectangle(0, 44, 256, 12).contient(reunion()));  // the dot
    l->ajouterAuTrait({140, 50}, 1);
    l->ajouterAuTrait({230, 52}, 1);
    ASSERT_TRUE(l->finTrait());
    const Rectangle trait(0, 44, 256, 14);
    EXPECT_TRUE(trait.contient(reunion()));
    file.executerTout();
    const Rectangle fonte = reunion();
    EXPECT_FALSE(fonte.estVide());
    EXPECT_TRUE(trait.contient(fonte)) << fonte.x << " " << fonte.y << " " << fonte.largeur << " " << fonte.hauteur;
    EXPECT_EQ(tuilesAvecTampon(*l), 0u);
    EXPECT_TRUE(l->calque()->enfants()[1]->enfants().empty());
    EXPECT_TRUE(memesPixels(l->calque()->rendreEnImage(600, 300), l->image()));
}

TEST_F(Traits, AnEraserStrokeReportsOnlyTheRowsItsSegmentsErase)
{
    // The tile's node shows the erased copy in place of the tile, then the
    // tile that the copy becomes: the same pixels each time, nothing to draw.
    std::vector<Rectangle> sales;
    auto l = calqueBleuObserve(sales);
    Pinceau gomme = brosse(10, 1);
    gomme.gomme = true;
    l->debutTrait({20, 100}, 1, gomme);
    l->ajouterAuTrait({140, 100}, 1);
    l->ajouterAuTrait({300, 102}, 1);
    ASSERT_TRUE(l->finTrait());
    ASSERT_FALSE(sales.empty());
    for (const Rectangle& r : sales)
        EXPECT_TRUE(Rectangle(0, 92, 512, 18).contient(r)) << r.x << " " << r.y << " " << r.largeur << " " << r.hauteur;
    EXPECT_TRUE(memesPixels(l->calque()->rendreEnImage(600, 300), l->image()));
}

TEST_F(Traits, EraserRemovesCompletelyWhateverItsOpacityAndUndoes)
{
    auto l = calque();
    QImage plein = contexteBitmap(600, 300);
    plein.fill(QColor(0, 0, 255));
    l->poser(plein, Rectangle(0, 0, 600, 300), ModeFusion::copie);
    const QImage avant = l->image();
    const auto vu = [&](int x, int y) { return lirePixel(l->calque()->rendreEnImage(600, 300), x, y).a; };

    Pinceau gomme = brosse(10, 0.3);
    gomme.gomme = true;
    l->debutTrait({10, 100}, 1, gomme);
    l->ajouterAuTrait({200, 100}, 1);
    // Readers see the erasing at once, and keep what they read.
    const auto lus = l->morceaux();
    EXPECT_EQ(lirePixel(lus[0].image, 100, 100).a, 0);
    l->ajouterAuTrait({400, 100}, 1);
    EXPECT_EQ(lirePixel(lus[0].image, 150, 100).a, 255);
    const auto r = l->finTrait();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->images().size(), 2u);  // tiles 0 and 1, kept before the stroke
    for (double x : {10.0, 200.0, 300.0, 399.0})
        EXPECT_EQ(alphaEn(*l, x, 100), 0) << x;
    EXPECT_EQ(alphaEn(*l, 200, 120), 255);
    EXPECT_EQ(vu(200, 100), 0);
    EXPECT_EQ(file.enAttente(), 0u);  // no pending work
    l->restaurer(*r);
    EXPECT_TRUE(memesPixels(l->image(), avant));
    EXPECT_EQ(vu(200, 100), 255);  // the nodes show the tiles put back
}

TEST_F(Traits, EraserEdgesKeepExactlyWhatRemovingAnOpaqueColourLeaves)
{
    // Translucent colours under a stroke of fractional width and points that
    // crosses tiles: its antialiased edges are where a wrong blend shows.
    auto l = calque();
    QImage fond = contexteBitmap(600, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x) {
            const auto a = std::uint8_t(40 + (x + 3 * y) % 216);
            ecrirePixel(fond, x, y, {std::uint8_t(a * (x % 7) / 6), std::uint8_t(a / 2), a, a});
        }
    l->poser(fond, Rectangle(0, 0, 600, 300), ModeFusion::copie);
    const QPointF a(30.3, 40.6), b(420.25, 270.8), milieu = (a + b) / 2;
    const double w = 13.7;
    Pinceau gomme = brosse(w);
    gomme.gomme = true;
    tracer(*l, {a, b}, gomme);

    // The stroke's dot and its two segments, each removed from the whole picture.
    QImage attendu = copieDetachee(fond);
    {
        Peintre p(attendu);
        p.fusion(ModeFusion::destinationHors);
        p.remplirEllipse(Rectangle(a.x() - w / 2, a.y() - w / 2, w, w), Qt::black);
        StyleTrait style;
        style.largeur = w;
        style.bouts = Qt::RoundCap;
        style.jonctions = Qt::RoundJoin;
        for (const auto& [de, vers] : {std::pair{a, milieu}, std::pair{milieu, b}}) {
            QPainterPath segment(de);
            segment.lineTo(vers);
            p.tracer(segment, style);
        }
    }
    EXPECT_TRUE(memesPixels(l->image(), attendu));
}

TEST_F(Traits, LaterStrokeMergesTheWaitingOneFirst)
{
    auto l = calque();
    const auto premier = tracer(*l, {{10, 10}, {100, 10}}, brosse(8, 0.5));
    ASSERT_TRUE(premier->estVide());  // not merged yet
    const auto second = tracer(*l, {{50, 0}, {50, 100}}, brosse(8));
    // The first stroke merged into tile 0 before the second painted there.
    ASSERT_TRUE(premier->contient(0));
    file.executerTout();
    ASSERT_TRUE(second->contient(0));
    EXPECT_NEAR(lirePixel(second->images().at(0), 80, 10).a, 128, 1);
    EXPECT_EQ(lirePixel(premier->images().at(0), 80, 10).a, 0);
}

TEST_F(Traits, UndoRightAfterAStrokeRestoresTheExactFormerBytes)
{
    auto l = calque();
    QImage fond = contexteBitmap(600, 300);
    fond.fill(QColor(10, 200, 30, 77));
    l->poser(fond, Rectangle(0, 0, 600, 300), ModeFusion::copie);
    const QImage avant = l->image();
    const auto r = tracer(*l, {{10, 10}, {300, 200}, {590, 20}}, brosse(30, 0.7));
    ASSERT_TRUE(r);
    const auto refaire = l->restaurer(*r);  // before any merge pass ran
    EXPECT_EQ(r->images().size(), 3u);
    EXPECT_TRUE(memesPixels(l->image(), avant));
    l->restaurer(*refaire);
    EXPECT_NEAR(alphaEn(*l, 300, 153), 255 * 0.7 + 77 * 0.3, 2);  // on the curve
}

// Long segments, as a fast hand draws at a small zoom, whose boxes take in
// tiles they never cross, and strokes that paint over tiles without
// changing a pixel there: the record keeps the former pixels of the tiles
// the stroke changed, as they were (not copies), and of no other; a tile
// left as it was keeps its buffer.
TEST_F(Traits, ARecordKeepsOnlyTheTilesTheStrokeChanged)
{
    struct Cas {
        bool gomme;
        std::vector<QPointF> points;
        double opacite = 1;
        QColor fond = QColor(0, 0, 255);
    };
    const Cas cas[] = {
        {false, {{30, 30}, {1000, 740}}},
        {true, {{30, 30}, {1000, 740}}},
        {false, {{30, 30}, {400, 700}, {700, 60}, {1000, 700}}},
        {false, {{30, 30}, {1000, 740}}, 0.001},                 // too faint to change a pixel
        {true, {{30, 30}, {1000, 740}}, 1, Qt::transparent},     // erasing nothing
    };
    for (const Cas& c : cas) {
        auto l = calque(1024, 768);  // 4 × 3 tiles
        QImage plein = contexteBitmap(1024, 768);
        plein.fill(c.fond);
        l->poser(plein, Rectangle(0, 0, 1024, 768), ModeFusion::copie);
        l->calque();
        std::vector<QImage> avant;
        for (const auto& t : l->tuiles())
            avant.push_back(t.ctx);

        l->debutTrait(c.points.front(), 1, Pinceau{{1, 0, 0, 1}, 12, c.opacite, c.gomme});
        for (std::size_t i = 1; i < c.points.size(); ++i)
            l->ajouterAuTrait(c.points[i], 1);
        const auto r = l->finTrait();  // none when nothing was erased
        file.executerTout();

        std::set<int> changees, gardees;
        for (std::size_t i = 0; i < avant.size(); ++i) {
            const QImage& maintenant = l->tuiles()[i].ctx;
            if (!memesPixels(maintenant, avant[i]))
                changees.insert(int(i));
            else
                EXPECT_EQ(maintenant.constBits(), avant[i].constBits()) << i;
        }
        for (const auto& [i, image] : r ? r->images() : std::map<int, QImage>{}) {
            gardees.insert(i);
            EXPECT_EQ(image.constBits(), avant[std::size_t(i)].constBits()) << i;
        }
        EXPECT_LT(changees.size(), avant.size()) << c.points.size() << c.gomme;  // the box holds every tile
        EXPECT_EQ(gardees, changees) << c.points.size() << c.gomme;
    }
}

TEST_F(Traits, NoStrokeOrAStrokeOutsideGivesNoRecord)
{
    auto l = calque();
    EXPECT_FALSE(l->finTrait());
    l->ajouterAuTrait({5, 5}, 1);  // ignored
    EXPECT_FALSE(l->traitEnCours());
    EXPECT_FALSE(tracer(*l, {{-100, -100}, {-50, -80}}, brosse(10)));
    EXPECT_EQ(file.enAttente(), 0u);
}

TEST_F(Traits, MergePassesStopAfterFourMilliseconds)
{
    auto l = calque(40 * 256, 256);
    tracer(*l, {{1, 128}, {40 * 256 - 1, 128}}, brosse(10));
    EXPECT_EQ(tuilesAvecTampon(*l), 40u);
    ASSERT_EQ(file.enAttente(), 1u);
    file.pasParLecture(0.001);  // every clock reading is a millisecond later
    file.executerUne();
    EXPECT_EQ(tuilesAvecTampon(*l), 37u);  // 1, 2 and 3 ms elapsed; stop at 4
    for (std::size_t i = 0; i < 40; ++i)    // the first queued, in ascending order
        EXPECT_EQ(l->tuiles()[i].trait != nullptr, i >= 3) << i;
    EXPECT_EQ(file.enAttente(), 1u);       // the rest is posted
    file.executerTout();
    EXPECT_EQ(tuilesAvecTampon(*l), 0u);
}

TEST_F(Traits, OffTheMainThreadMergesPixelsAndPostsTheTreeRefresh)
{
    auto l = calque();
    const auto& racine = l->calque();
    tracer(*l, {{10, 10}, {500, 250}}, brosse(12));
    const auto& traits = racine->enfants()[1];
    const std::size_t noeuds = traits->enfants().size();
    ASSERT_GT(noeuds, 0u);

    QImage lue;
    std::thread([&] { lue = l->image(); }).join();
    EXPECT_EQ(lirePixel(lue, 255, 130).a, 255);      // merged pixels
    EXPECT_EQ(traits->enfants().size(), noeuds);     // tree untouched off the main thread
    EXPECT_EQ(tuilesAvecTampon(*l), 0u);

    file.executerTout();
    EXPECT_TRUE(traits->enfants().empty());
    EXPECT_TRUE(memesPixels(racine->rendreEnImage(600, 300), l->image()));
}

// A stroke that winds around tile corners, its edge passing within a pixel
// or two of tiles it barely reaches: each tile it comes near is painted, so
// the layer shows the stroke whole, pixel for pixel as painted on one raster.
TEST_F(Traits, AStrokeAroundTileCornersIsPaintedWholeAcrossTheTiles)
{
    std::vector<QPointF> points;
    for (int i = 0; i <= 48; ++i) {
        const double t = i * 0.26, rayon = 6 + i * 0.5;
        points.emplace_back(256 + rayon * std::cos(t), 256 + rayon * std::sin(t));
    }
    // Along a tile edge, its rim a fifth of a pixel over it.
    points.emplace_back(150, 266.3);
    points.emplace_back(20, 266.3);
    constexpr double largeur = 21;
    auto l = calque(512, 512);
    l->debutTrait(points.front(), 1, brosse(largeur));
    for (std::size_t i = 1; i < points.size(); ++i)
        l->ajouterAuTrait(points[i], 1);
    l->finTrait();
    file.executerTout();

    QImage attendue = contexteBitmap(512, 512);
    {
        Peintre peintre(attendue);
        const QColor rouge = Teinte{1, 0, 0, 1}.versQColor();
        peintre.remplirEllipse(Rectangle(points[0].x() - largeur / 2, points[0].y() - largeur / 2, largeur, largeur),
                               rouge);
        StyleTrait style;
        style.couleur = rouge;
        style.largeur = largeur;
        style.bouts = Qt::RoundCap;
        style.jonctions = Qt::RoundJoin;
        QPointF bout = points[0];
        for (std::size_t i = 1; i < points.size(); ++i) {
            const QPointF milieu = (points[i - 1] + points[i]) / 2;
            QPainterPath chemin(bout);
            if (i == 1)
                chemin.lineTo(milieu);
            else
                chemin.quadTo(points[i - 1], milieu);
            peintre.tracer(chemin, style);
            bout = milieu;
        }
        QPainterPath fin(bout);
        fin.lineTo(points.back());
        peintre.tracer(fin, style);
    }
    EXPECT_TRUE(memesPixels(l->image(), attendue));
}
