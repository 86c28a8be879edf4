#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "AffiniteRestreinte.h"
#include "Dessins.h"
#include "EcartImages.h"
#include "engine/detourage/Segmenteur.h"
#include "engine/selection/Masque.h"
#include "engine/modele/Pravik.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/raster/Raster.h"
#include "engine/affichage/Peintre.h"
#include "engine/rendu/Bornes.h"
#include "engine/rendu/Filtres.h"
#include "engine/rendu/Rendu.h"

using namespace moteur;

namespace {

class Composition : public ::testing::Test {
protected:
    void SetUp() override { installerFilePrincipale(&file); }
    void TearDown() override { installerFilePrincipale(nullptr); }

    FileManuelle file;
};

}  // namespace

TEST_F(Composition, EmptyDrawingsShowTheirBackground)
{
    for (Fond fond : {Fond::blanc, Fond::transparent}) {
        const Pravik d(30, 20, fond, 1);
        const Pixel attendu = fond == Fond::blanc ? Pixel{255, 255, 255, 255} : Pixel{};
        for (const QImage& image : {d.aplatir(), d.imageSousMasques()}) {
            EXPECT_EQ(image.size(), QSize(30, 20));
            EXPECT_EQ(lirePixel(image, 0, 0), attendu);
            EXPECT_EQ(lirePixel(image, 29, 19), attendu);
        }
    }
}

TEST_F(Composition, LayersAtTheirOpacityHiddenOnesLeftOutWithTheirStrokes)
{
    Pravik d(40, 40, Fond::blanc, 1);
    auto demi = ajouterCalque(d);
    peindre(*demi, Rectangle(0, 0, 10, 10), Qt::black);
    demi->setOpacite(0.5);
    auto cache = ajouterCalque(d);
    peindre(*cache, Rectangle(20, 20, 10, 10), Qt::red);
    cache->setVisible(false);
    cache->debutTrait({5, 30}, 1, Pinceau{{0, 0, 1, 1}, 6, 1, false});
    cache->finTrait();

    for (const QImage& image : {d.aplatir(), d.imageSousMasques()}) {
        EXPECT_NEAR(lirePixel(image, 5, 5).r, 128, 1);  // mid grey
        EXPECT_EQ(lirePixel(image, 25, 25), (Pixel{255, 255, 255, 255}));
    }
    EXPECT_TRUE(cache->tuiles()[0].trait);  // still pending
}

TEST_F(Composition, AnnotationsOnlyInTheFullCompositeImagesInBoth)
{
    Pravik d(60, 40, Fond::transparent, 1);
    ajouterImage(d, {0, 0}, {20, 20}, QColor(0, 0, 255));
    d.elements.emplace_back(Objet::creer(Genre::fleche, {30, 30}, {55, 30}, Teinte::noir(), 4, 0));

    const QImage base = d.imageSousMasques(), tout = d.aplatir();
    EXPECT_EQ(lirePixel(base, 10, 10).b, 255);
    EXPECT_EQ(lirePixel(tout, 10, 10).b, 255);
    EXPECT_EQ(lirePixel(base, 40, 30).a, 0);
    EXPECT_EQ(lirePixel(tout, 40, 30).a, 255);
}

TEST_F(Composition, EffectSourcesOnlyWhenABoxAsksForThem)
{
    Pravik d(20, 20, Fond::blanc, 2);
    d.elements.emplace_back(Objet::creer(Genre::cache, {0, 0}, {5, 5}, Teinte::noir(), 0, 0));
    Ressources r = d.ressources();
    EXPECT_FALSE(r.floue);
    EXPECT_FALSE(r.pixelisee);
    EXPECT_EQ(r.taille, QSizeF(20, 20));

    d.elements.emplace_back(Objet::creer(Genre::flou, {0, 0}, {5, 5}, Teinte::noir(), 0, 0));
    QImage rouge = contexteBitmap(20, 20);
    rouge.fill(QColor(255, 0, 0));
    r = d.ressources(rouge);
    ASSERT_TRUE(r.floue);
    EXPECT_FALSE(r.pixelisee);
    EXPECT_EQ(lirePixel(*r.floue, 2, 2), (Pixel{255, 0, 0, 255}));  // blurred from the given base
}

namespace {

QImage bruit(int largeur, int hauteur, unsigned graine)
{
    std::mt19937 alea(graine);
    QImage image = contexteBitmap(largeur, hauteur);
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x)
            ecrirePixel(image, x, y, {std::uint8_t(alea() % 256), std::uint8_t(alea() % 256), std::uint8_t(x), 255});
    return image;
}

// The blurred source a blur box shows at a drawing pixel: its own when it has
// one, else the shared one (laid over the whole drawing or over `zoneEffets`).
Pixel sourceFloue(const Ressources& r, const Objet& boite, int x, int y)
{
    if (const auto propre = r.propres.constFind(boite.id); propre != r.propres.cend())
        return lirePixel(propre->first, x - int(propre->second.x), y - int(propre->second.y));
    const Rectangle zone = r.zoneEffets.value_or(Rectangle(0, 0, r.taille.width(), r.taille.height()));
    return lirePixel(*r.floue, x - int(zone.x), y - int(zone.y));
}

}  // namespace

// Blur boxes blur by 10 points, or by a quarter of their height when that is
// more (text under a tall box must not be readable); pixelate boxes use
// blocks of 7 points. Inside every box, its source, whether prepared for all
// the boxes at once or for that box alone, is the whole picture filtered so.
TEST_F(Composition, EffectSourcesMatchTheWholePictureFilteredInsideEveryBox)
{
    const QImage base = bruit(300, 200, 3);
    struct Cas {
        Rectangle boite;
        double flou[3];  // the deviation at scales 1, 2 and 1.5
    };
    const Cas cas[] = {
        {Rectangle(0, 0, 40.5, 30), {10, 20, 15}},
        {Rectangle(120.3, 70, 50, 45.2), {11.3, 20, 15}},  // taller than 40 points at scale 1 only
        {Rectangle(270, 180, 30, 20), {10, 20, 15}},
        {Rectangle(200, 10, 60, 160), {40, 40, 40}},
    };
    const double echelles[] = {1.0, 2.0, 1.5};
    for (std::size_t e = 0; e < std::size(echelles); ++e) {
        const double echelle = echelles[e];
        Pravik d(300, 200, Fond::blanc, echelle);
        d.elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), 300, 200, base));
        for (const Cas& c : cas) {
            const Rectangle& b = c.boite;
            d.elements.emplace_back(Objet::creer(Genre::flou, {b.minX(), b.minY()}, {b.maxX(), b.maxY()}, Teinte::noir(), 0, 0));
            d.elements.emplace_back(Objet::creer(Genre::pixels, {b.minX(), b.minY()}, {b.maxX(), b.maxY()}, Teinte::noir(), 0, 0));
        }
        const Ressources r = d.ressources(base);
        const QImage pixelisee = Rendu::pixeliser(base, echelle * 7);
        int pixels = 0, changesFlou = 0, changesBlocs = 0;
        for (std::size_t i = 0; i < std::size(cas); ++i) {
            const Rectangle& b = cas[i].boite;
            const QImage floue = Rendu::flouter(base, cas[i].flou[e]);
            const Objet& flou = *d.elements[1 + 2 * i].objet();
            const Ressources seuleFlou = d.ressourcesDe(flou);
            const Ressources seuleBlocs = d.ressourcesDe(*d.elements[2 + 2 * i].objet());
            ASSERT_TRUE(seuleFlou.floue && seuleBlocs.pixelisee);
            const Rectangle zoneBlocs = seuleBlocs.zoneEffets.value_or(Rectangle(0, 0, 300, 200));
            for (int y = int(b.minY()); y < int(std::ceil(b.maxY())); ++y)
                for (int x = int(b.minX()); x < int(std::ceil(b.maxX())); ++x) {
                    const auto ou = [&] { return ::testing::Message() << echelle << " " << i << " " << x << "," << y; };
                    ASSERT_EQ(sourceFloue(r, flou, x, y), lirePixel(floue, x, y)) << ou();
                    ASSERT_EQ(lirePixel(*r.pixelisee, x, y), lirePixel(pixelisee, x, y)) << ou();
                    ASSERT_EQ(sourceFloue(seuleFlou, flou, x, y), lirePixel(floue, x, y)) << ou();
                    ASSERT_EQ(lirePixel(*seuleBlocs.pixelisee, x - int(zoneBlocs.x), y - int(zoneBlocs.y)),
                              lirePixel(pixelisee, x, y))
                        << ou();
                    ++pixels;
                    changesFlou += sourceFloue(r, flou, x, y) != lirePixel(base, x, y);
                    changesBlocs += lirePixel(*r.pixelisee, x, y) != lirePixel(base, x, y);
                }
        }
        // On noise, both filters change nearly every pixel: neither source is the base.
        EXPECT_GT(changesFlou, pixels * 9 / 10) << echelle;
        EXPECT_GT(changesBlocs, pixels * 9 / 10) << echelle;
    }
}

// Where a tall box and an ordinary one overlap, in either order, the
// flattened drawing shows each with its own blur, as the canvas does when it
// draws every box from its own source.
TEST_F(Composition, OverlappingBlurBoxesEachShowTheirOwnBlur)
{
    for (bool hauteDessous : {true, false}) {
        Pravik d(200, 160, Fond::blanc, 1);
        d.elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), 200, 160, bruit(200, 160, 7)));
        const Objet haute = Objet::creer(Genre::flou, {20, 10}, {120, 150}, Teinte::noir(), 0, 0);
        const Objet usuelle = Objet::creer(Genre::flou, {90, 60}, {180, 95}, Teinte::noir(), 0, 0);
        for (const Objet& o : hauteDessous ? std::vector{haute, usuelle} : std::vector{usuelle, haute})
            d.elements.emplace_back(o);

        QImage attendue = d.imageSousMasques();
        {
            Peintre peintre(attendue);
            for (std::size_t i = 1; i < d.elements.size(); ++i)
                Rendu::tracer(*d.elements[i].objet(), peintre, d.ressourcesDe(*d.elements[i].objet()));
        }
        EXPECT_EQ(ecartMax(d.aplatir(), attendue), 0) << hauteDessous;
    }
}

TEST_F(Composition, VisibleColourIsOpaqueAndAbsentWhereNothingIs)
{
    Pravik d(40, 30, Fond::transparent, 1);
    auto c = ajouterCalque(d);
    peindre(*c, Rectangle(0, 0, 1, 1), QColor(0, 255, 0));
    peindre(*c, Rectangle(10, 10, 5, 5), QColor(255, 0, 0, 128));
    EXPECT_EQ(d.couleurVisible({0, 0}), (Teinte{0, 1, 0, 1}));
    const auto rouge = d.couleurVisible({12.7, 12.2});
    ASSERT_TRUE(rouge);
    EXPECT_NEAR(rouge->r, 1, 0.01);
    EXPECT_EQ(rouge->a, 1);
    for (QPointF p : {QPointF(40, 0), QPointF(-1, 0), QPointF(30, 20), QPointF(qQNaN(), 1)})
        EXPECT_FALSE(d.couleurVisible(p));
}

TEST_F(Composition, StrokesMergeFirstExceptABrushStrokeInProgress)
{
    Pravik d(40, 40, Fond::transparent, 1);
    auto c = ajouterCalque(d);
    c->debutTrait({10, 10}, 1, Pinceau{{1, 0, 0, 1}, 6, 1, false});
    c->ajouterAuTrait({30, 10}, 1);
    EXPECT_EQ(lirePixel(d.aplatir(), 20, 10).a, 0);  // in progress: not yet
    c->finTrait();
    EXPECT_EQ(lirePixel(d.imageSousMasques(), 20, 10).a, 255);  // finished, merged first

    Pinceau gomme{{0, 0, 0, 1}, 6, 1, true};
    c->debutTrait({15, 10}, 1, gomme);
    c->ajouterAuTrait({25, 10}, 1);
    EXPECT_EQ(lirePixel(d.aplatir(), 18, 10).a, 0);  // the eraser works on the tiles at once
    c->finTrait();
}

TEST_F(Composition, FlatteningOffTheMainThreadLeavesTheDisplayToTheMainQueue)
{
    Pravik d(40, 40, Fond::blanc, 1);
    auto c = ajouterCalque(d);
    const auto& racine = c->calque();
    c->debutTrait({5, 5}, 1, Pinceau{{0, 0, 0, 1}, 4, 1, false});
    c->ajouterAuTrait({35, 35}, 1);
    c->finTrait();
    QImage image;
    std::thread([&] { image = d.aplatir(); }).join();
    EXPECT_EQ(lirePixel(image, 20, 20), (Pixel{0, 0, 0, 255}));
    EXPECT_FALSE(racine->enfants()[1]->enfants().empty());
    file.executerTout();
    EXPECT_TRUE(racine->enfants()[1]->enfants().empty());
}

TEST_F(Composition, VisibleColourIsTheFlattenedPixelOnAndBesideEffectBoxes)
{
    std::mt19937 alea(5);
    QImage fond = contexteBitmap(120, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            ecrirePixel(fond, x, y, {std::uint8_t(alea() % 256), std::uint8_t(x * 2), std::uint8_t(y * 2), 255});
    Pravik d(120, 90, Fond::blanc, 1);
    ajouterCalque(d)->poser(fond, Rectangle(0, 0, 120, 90), ModeFusion::normal);
    const Rectangle boites[] = {Rectangle(10.4, 12.6, 40.3, 30.5), Rectangle(60.5, 40.2, 45.7, 38.4)};
    d.elements.emplace_back(Objet::creer(Genre::flou, {boites[0].minX(), boites[0].minY()},
                                         {boites[0].maxX(), boites[0].maxY()}, Teinte::noir(), 0, 0));
    d.elements.emplace_back(Objet::creer(Genre::pixels, {boites[1].minX(), boites[1].minY()},
                                         {boites[1].maxX(), boites[1].maxY()}, Teinte::noir(), 0, 0));
    const QImage plat = d.aplatir();
    // Across each edge at its middle, and along the diagonal of each corner.
    std::vector<QPoint> points;
    for (const Rectangle& b : boites) {
        const int mx = int(b.x + b.largeur / 2), my = int(b.y + b.hauteur / 2);
        for (int i = -2; i <= 3; ++i) {
            points.push_back({int(b.minX()) + i, my});
            points.push_back({int(b.maxX()) - i, my});
            points.push_back({mx, int(b.minY()) + i});
            points.push_back({mx, int(b.maxY()) - i});
        }
        for (int i = 0; i <= 4; ++i) {
            points.push_back({int(b.minX()) + i, int(b.minY()) + i});
            points.push_back({int(b.maxX()) - i, int(b.maxY()) - i});
        }
    }
    for (const QPoint& p : points) {
        Teinte attendue = couleurDe(lirePixel(plat, p.x(), p.y()));
        attendue.a = 1;
        EXPECT_EQ(d.couleurVisible(QPointF(p) + QPointF(0.5, 0.5)), attendue) << p.x() << "," << p.y();
    }
}

// Each band draws only the tiles and objects that meet it: objects crossing
// band edges, or whose geometry stops just short of one while their stroke
// goes over, must come out as from a single band. (Text is left out: glyphs
// are placed relative to each band's rows, a level or two apart.)
TEST_F(Composition, BandsGiveTheSamePixelsAsOneBand)
{
    Pravik d(320, 2048, Fond::blanc, 1);
    calqueRempli(d, Rectangle(10, 200, 300, 1700), QColor(40, 160, 90, 200));
    const auto objet = [](Genre genre, QPointF a, QPointF b, double epaisseur, double taille) {
        return Objet::creer(genre, a, b, Teinte::rouge(), epaisseur, taille);
    };
    // Bands are at least 256 rows and start on multiples of 256.
    for (int bord = 256; bord < 2048; bord += 256) {
        const double y = bord;
        Objet courbe = objet(Genre::ligne, {40, y + 40}, {280, y - 45}, 20, 0);
        courbe.controle = QPointF(160, y + 90);
        Objet numero = objet(Genre::numero, {250, y + 3}, {250, y + 3}, 0, 30);
        numero.numero = bord / 256;
        Objet crayon = objet(Genre::crayon, {}, {}, 9, 0);
        crayon.points = {{100, y - 20}, {130, y + 4}, {160, y - 6}, {190, y + 22}};
        const Objet objets[] = {
            objet(Genre::fleche, {20, y - 30}, {300, y + 25}, 12, 0), courbe, numero, crayon,
            objet(Genre::ligne, {20, y - 8}, {300, y - 5}, 20, 0),  // stroke over the edge above
            objet(Genre::fleche, {20, y + 4}, {300, y + 3}, 10, 0),  // head over the edge below
        };
        for (const Objet& o : objets)
            d.elements.emplace_back(o);
    }
    const QImage plusieurs = d.aplatir();
    QImage une;
    {
        AffiniteRestreinte un(1);
        une = d.aplatir();
    }
    EXPECT_EQ(ecartMax(plusieurs, une), 0);
}

TEST_F(Composition, BitmapsInAnotherSpaceShowTheirTrueColours)
{
    Pravik d(20, 10, Fond::transparent, 1);
    ajouterImage(d, {0, 0}, {20, 10}, Qt::red);
    // The canvas inserts an sRGB picture in a format of its own.
    QImage srgb(2, 2, QImage::Format_RGB888);
    srgb.fill(QColor(255, 0, 0));
    srgb.setColorSpace(QColorSpace::SRgb);
    d.images.insert(d.elements.back().objet()->image.value(), srgb);
    const Pixel attendu = lirePixel(imageMoteur(srgb), 0, 0);
    EXPECT_NE(attendu, (Pixel{255, 0, 0, 255}));  // sRGB red is no Display P3 red
    for (int fois = 0; fois < 2; ++fois)  // converted once, then kept
        EXPECT_EQ(lirePixel(d.aplatir(), 10, 5), attendu);
    EXPECT_EQ(lirePixel(d.imageSousMasques(), 10, 5), attendu);
}

namespace {

// Keeps the picture it was asked about and finds a subject in its middle.
class SegmenteurTemoin : public Segmenteur {
public:
    std::optional<QImage> premierPlan(const QImage& image) override
    {
        vue = image;
        QImage gris(image.size(), QImage::Format_Grayscale8);
        gris.fill(0);
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
            std::fill_n(gris.scanLine(y) + image.width() / 4, image.width() / 2, uchar(200));
        return gris;
    }
    QImage vue;
};

}  // namespace

TEST_F(Composition, SubjectLiftingAnalysesTheRasterBaseAndOnlyReadsTheDrawing)
{
    Pravik d(40, 20, Fond::blanc, 1);
    calqueRempli(d, Rectangle(10, 5, 20, 10), QColor(0, 0, 255));
    calqueRempli(d, Rectangle(0, 0, 40, 20), Qt::red)->setVisible(false);
    ajouterImage(d, {0, 0}, {4, 4}, QColor(0, 255, 0));
    d.elements.emplace_back(Objet::creer(Genre::fleche, {2, 18}, {38, 18}, Teinte::noir(), 3, 0));
    d.elements.emplace_back(Objet::creer(Genre::flou, {5, 5}, {35, 15}, Teinte::noir(), 0, 0));
    const QImage avant = d.aplatir();

    SegmenteurTemoin temoin;
    const auto masque = d.detourer(temoin);
    // Background, visible layers and placed images: no annotation, no box,
    // no hidden layer takes part.
    EXPECT_EQ(ecartMax(temoin.vue, d.imageSousMasques()), 0);
    EXPECT_EQ(lirePixel(temoin.vue, 20, 18), (Pixel{255, 255, 255, 255}));
    ASSERT_TRUE(masque);
    EXPECT_EQ(masque->image.size(), QSize(40, 20));
    EXPECT_EQ(masque->zone, Rectangle(10, 5, 20, 10));
    EXPECT_EQ(ecartMax(d.aplatir(), avant), 0);
}

namespace {

// A drawing with what a preview must show: two paint layers (one at an
// opacity, with fine noise that only averaging renders as its mean), a
// bitmap of one-pixel checks shown at its own size, vector objects, a usual
// and a tall blur box and a pixelate box.
std::unique_ptr<Pravik> dessinVarie(int l, int h)
{
    auto d = std::make_unique<Pravik>(l, h, Fond::blanc, 1);
    QImage fond = contexteBitmap(l, h);
    std::mt19937 alea(3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            ecrirePixel(fond, x, y, {std::uint8_t(x * 255 / l), std::uint8_t(alea() % 256), std::uint8_t(y * 255 / h), 255});
    Peintre(fond).remplirRect(Rectangle(l * 0.1, h * 0.1, l * 0.3, h * 0.2), Qt::black);
    d->elements.emplace_back(CalquePeinture::creer(QUuid::createUuid(), l, h, fond));
    QImage dessus = contexteBitmap(l, h);
    Peintre(dessus).remplirEllipse(Rectangle(l * 0.4, h * 0.3, l * 0.5, h * 0.6), QColor(0, 160, 40, 200));
    auto calque = CalquePeinture::creer(QUuid::createUuid(), l, h, dessus);
    calque->setOpacite(0.6);
    d->elements.emplace_back(calque);
    QImage damier = contexteBitmap(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            ecrirePixel(damier, x, y, (x + y) % 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255});
    const QUuid id = QUuid::createUuid();
    d->images.insert(id, damier);
    Objet image = Objet::creer(Genre::image, {l * 0.7, h * 0.05}, {l * 0.7 + 300, h * 0.05 + 200}, Teinte::noir(), 0, 0);
    image.image = id;
    d->elements.emplace_back(image);
    const auto objet = [&](Genre genre, QPointF a, QPointF b, double epaisseur, double police) {
        Objet o = Objet::creer(genre, a, b, Teinte::rouge(), epaisseur, police);
        o.texte = "Annotation";
        o.numero = 7;
        d->elements.emplace_back(o);
    };
    objet(Genre::flou, {l * 0.05, h * 0.28}, {l * 0.35, h * 0.28 + 30}, 0, 0);  // over an edge
    objet(Genre::flou, {l * 0.55, h * 0.1}, {l * 0.7, h * 0.6}, 0, 0);
    objet(Genre::pixels, {l * 0.1, h * 0.7}, {l * 0.3, h * 0.9}, 0, 0);
    objet(Genre::fleche, {l * 0.1, h * 0.95}, {l * 0.9, h * 0.6}, 12, 0);
    objet(Genre::cadre, {l * 0.6, h * 0.65}, {l * 0.9, h * 0.9}, 8, 0);
    objet(Genre::ellipse, {l * 0.05, h * 0.05}, {l * 0.3, h * 0.4}, 6, 0);
    objet(Genre::numero, {l * 0.5, h * 0.2}, {l * 0.5, h * 0.2}, 0, 48);
    objet(Genre::texte, {l * 0.4, h * 0.45}, {l * 0.4, h * 0.45}, 0, 60);
    return d;
}

}  // namespace

TEST_F(Composition, AReducedFlattenLooksLikeTheFlattenScaledDown)
{
    // Compared with the flatten at full size scaled down smoothly. Layers are
    // averaged before they are blended, objects drawn at the small scale and
    // effect boxes filtered small: pixels differ only where an edge, a glyph
    // or a pixelate block's border meets a small pixel in part, so the mean
    // difference stays under a level. Away from the text (whose glyphs are
    // placed and hinted at the small size, up to a third of a pixel
    // elsewhere) no pixel moves by more than a quarter of the range.
    const auto d = dessinVarie(1300, 900);
    const QSize taille(512, 354);
    const QImage reduit = d->aplatir(taille);
    const QImage attendu = imageMoteur(d->aplatir().scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    ASSERT_EQ(reduit.size(), taille);
    EXPECT_LT(ecartMoyen(reduit, attendu), 1.0);
    QImage a = reduit, b = attendu;
    for (QImage* image : {&a, &b}) {
        Peintre p(*image);
        p.mettreAEchelle(taille.width() / 1300.0, taille.height() / 900.0);
        p.effacerRect(Rendu::zone(*d->elements.back().objet()).agrandi(4, 4));  // the text
    }
    EXPECT_LE(ecartMax(a, b), 64);
    // Blur and pixelate boxes filter by amounts scaled with the picture: a
    // blur or blocks of the full size's would differ by several levels
    // across a box.
    for (const Element& e : d->elements)
        if (const Objet* o = e.objet(); o && (o->genre == Genre::flou || o->genre == Genre::pixels)) {
            const Rectangle r = o->rect();
            const auto dans = [&](const QImage& image) {
                return extraire(image, int(r.x * taille.width() / 1300.0) + 2, int(r.y * taille.height() / 900.0) + 2,
                                int(r.largeur * taille.width() / 1300.0) - 4, int(r.hauteur * taille.height() / 900.0) - 4);
            };
            EXPECT_LT(ecartMoyen(dans(reduit), dans(attendu)), 2.0) << nomBrut(o->genre).toStdString();
        }

    // A drawing one pixel across keeps its size, its other side reduced
    // alone. Objects there are thinner than a pixel: only the mean holds.
    struct Cas { int l, h; QSize taille; };
    for (const Cas& c : {Cas{1, 2000, {1, 512}}, Cas{2000, 1, {512, 1}}}) {
        const auto fin = dessinVarie(c.l, c.h);
        const QImage petit = fin->aplatir(c.taille);
        ASSERT_EQ(petit.size(), c.taille);
        EXPECT_LT(ecartMoyen(petit, imageMoteur(fin->aplatir().scaled(c.taille, Qt::IgnoreAspectRatio,
                                                                     Qt::SmoothTransformation))), 3.0)
            << c.l << "×" << c.h;
    }
}

TEST_F(Composition, AReducedFlattenKeepsAnEvenColourExact)
{
    // Whatever part of a pixel each result pixel covers, the weights add up
    // to the whole: an opaque layer stays opaque, an even colour even.
    struct Cas { int l, h; QSize taille; };
    for (const Cas& c : {Cas{600, 513, {512, 437}}, Cas{1300, 900, {512, 354}}, Cas{513, 7, {512, 6}}}) {
        Pravik d(c.l, c.h, Fond::transparent, 1);
        calqueRempli(d, Rectangle(0, 0, c.l, c.h), QColor(200, 100, 50));
        const QImage reduit = d.aplatir(c.taille);
        QImage attendu = contexteBitmap(c.taille.width(), c.taille.height());
        attendu.fill(QColor(200, 100, 50));
        EXPECT_EQ(ecartMax(reduit, attendu), 0) << c.l << "×" << c.h;
    }
}
