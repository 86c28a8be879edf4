/*
 * Checks how a mask acts on a document: effacer clears layer pixels under it, image copies what it
 * covers, and detourer obtains one from a segmenter. A mask pairs a grey image, whose samples from
 * 0 to 255 give the coverage, with a zone rectangle. Coordinates have y going up from the bottom,
 * while image rows go down from the top. The fixture installs its own main queue around each test.
 */
#include <gtest/gtest.h>

#include "Dessins.h"
#include "engine/detourage/Detourage.h"
#include "engine/modele/Pravik.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/raster/Raster.h"
#include "engine/selection/Masque.h"

using namespace moteur;

namespace {

// Keeps what it was asked to analyse and answers with a scripted mask.
class SegmenteurEspion : public Segmenteur {
public:
    // Marks only the first byte of the first row, the top left pixel, which is (0, height - 1) in
    // engine coordinates.
    std::optional<QImage> premierPlan(const QImage& image) override
    {
        vue = image;
        QImage gris = toileGrise(image.width(), image.height());
        gris.scanLine(0)[0] = 255;
        return gris;
    }
    QImage vue;
};

class PixelsSelectionnes : public ::testing::Test {
protected:
    void SetUp() override { installerFilePrincipale(&file); }
    // The queue is a member of the fixture, so it has to be uninstalled before it is destroyed, or
    // a dangling pointer would stay installed.
    void TearDown() override { installerFilePrincipale(nullptr); }

    // Samples 255 over `plein`, 128 over `moitie`; the zone bounds both.
    static Masque masque(QSize taille, const Rectangle& plein, const Rectangle& moitie)
    {
        QImage gris = toileGrise(taille.width(), taille.height());
        {
            Peintre p(gris);
            // The half-covered part goes first, so that where the two overlap the samples end up
            // at 255.
            p.remplirRect(moitie, QColor(128, 128, 128));
            p.remplirRect(plein, Qt::white);
        }
        return Masque{gris, plein.reunion(moitie)};
    }

    FileManuelle file;
};

}  // namespace

TEST_F(PixelsSelectionnes, ClearingWeighsByCoverageInEveryLayerHiddenOnesToo)
{
    Pravik d(300, 300, Fond::blanc, 1);
    const CalquePtr dessous = calqueRempli(d, Rectangle(0, 0, 300, 300), Qt::red);
    // An annotation between the two layers: clearing must neither change it nor list it among the
    // retouched layers.
    d.elements.emplace_back(Objet::creer(Genre::cadre, {10, 10}, {200, 200}, Teinte::noir(), 4, 0));
    const CalquePtr cache = calqueRempli(d, Rectangle(0, 0, 300, 300), Qt::blue);
    cache->setVisible(false);
    const auto objetsAvant = d.objets();

    // Full coverage over x 250 to 279, half over x 280 to 289, both on y 10 to 29.
    const auto retouches = d.effacer(masque(QSize(300, 300), Rectangle(250, 10, 30, 20), Rectangle(280, 10, 10, 20)));
    ASSERT_EQ(retouches.size(), 2u);
    EXPECT_EQ(retouches[0].first, dessous);
    EXPECT_EQ(retouches[1].first, cache);
    // 252 and 265 lie on either side of the tile boundary at 256. At 285 the sample is 128, so 255
    // - 128 = 127 of the alpha remains.
    for (const CalquePtr& c : {dessous, cache}) {
        const QImage pixels = c->image();
        EXPECT_EQ(lirePixel(pixels, 252, 15).a, 0);
        EXPECT_EQ(lirePixel(pixels, 265, 15).a, 0);
        EXPECT_NEAR(lirePixel(pixels, 285, 15).a, 127, 1);
        EXPECT_EQ(lirePixel(pixels, 100, 100).a, 255);
    }
    EXPECT_EQ(d.objets(), objetsAvant);
    // Tiles across the 256-pixel boundary were recorded, and undo puts them back.
    EXPECT_TRUE(retouches[0].second->contient(0) && retouches[0].second->contient(1));
    dessous->restaurer(*retouches[0].second);
    EXPECT_EQ(lirePixel(dessous->image(), 265, 15).a, 255);

    // With no layer in the document there is nothing to retouch, even under a full mask.
    Pravik vide(10, 10, Fond::transparent, 1);
    EXPECT_TRUE(vide.effacer(Masque::tout(QSizeF(10, 10))).empty());
}

TEST_F(PixelsSelectionnes, FaintSamplesOutsideTheZoneClearInProportionWhateverTheirTile)
{
    // A soft edge: samples of 64 far from the selected part, in tiles the
    // zone itself never touches.
    Pravik d(600, 300, Fond::transparent, 1);
    const CalquePtr calque = calqueRempli(d, Rectangle(0, 0, 600, 300), Qt::red);
    // The second rectangle lies inside the first, so no half sample is left and the zone is just
    // the 20 x 20 square.
    Masque m = masque(QSize(600, 300), Rectangle(10, 10, 20, 20), Rectangle(10, 10, 1, 1));
    {
        // Painting straight into the image leaves the zone as it was, so these samples lie outside
        // it.
        Peintre p(m.image);
        p.remplirRect(Rectangle(550, 250, 10, 10), QColor(64, 64, 64));
    }
    d.effacer(m);
    const QImage pixels = calque->image();
    EXPECT_EQ(lirePixel(pixels, 20, 20).a, 0);
    EXPECT_NEAR(lirePixel(pixels, 555, 255).a, 191, 1);  // 64/255 of it cleared
    EXPECT_EQ(lirePixel(pixels, 300, 150).a, 255);
}

TEST_F(PixelsSelectionnes, CopyTakesVisibleLayersAndImagesWithoutBackgroundOrAnnotations)
{
    Pravik d(40, 30, Fond::blanc, 1);
    const CalquePtr rouge = calqueRempli(d, Rectangle(0, 0, 20, 30), Qt::red);
    rouge->setOpacite(0.5);
    ajouterImage(d, {20, 0}, {40, 30}, QColor(0, 0, 255));
    d.elements.emplace_back(Objet::creer(Genre::ligne, {0, 15}, {40, 15}, Teinte::noir(), 6, 0));
    calqueRempli(d, Rectangle(0, 0, 40, 30), Qt::green)->setVisible(false);

    // The zone is the union, x 15 to 26 and y 10 to 19: the copy measures 12 x 10 and its origin
    // is (15, 10) in the document.
    const Masque m = masque(QSize(40, 30), Rectangle(15, 10, 10, 10), Rectangle(25, 10, 2, 10));
    const auto copie = d.image(m);
    ASSERT_TRUE(copie);
    EXPECT_EQ(copie->size(), QSize(12, 10));
    EXPECT_EQ(copie->colorSpace(), espaceTravail());
    // Copy pixel (2, 5) is document pixel (17, 15), on the red layer and right on the line. Pixels
    // are premultiplied, so half opacity brings red down to 128 along with alpha.
    const Pixel demiRouge = lirePixel(*copie, 2, 5);  // red at half opacity, no white, no line
    EXPECT_NEAR(demiRouge.r, 128, 1);
    EXPECT_EQ(demiRouge.v, 0);
    EXPECT_NEAR(demiRouge.a, 128, 1);
    // Document x = 22, on the placed image; the next sample, x = 26, is in the half-covered strip.
    EXPECT_EQ(lirePixel(*copie, 7, 5), (Pixel{0, 0, 255, 255}));   // the placed image
    EXPECT_EQ(lirePixel(*copie, 11, 5), (Pixel{0, 0, 128, 128}));  // half coverage

    rouge->setVisible(false);
    // Index 1, since the red layer was added first. Only the line and hidden layers remain, so the
    // copy still exists but is fully transparent.
    d.elements.erase(d.elements.begin() + 1);  // the placed image
    const auto vide = d.image(m);
    ASSERT_TRUE(vide);
    for (int y = 0; y < vide->height(); ++y)
        for (int x = 0; x < vide->width(); ++x)
            ASSERT_EQ(lirePixel(*vide, x, y).a, 0);

    // This zone lies wholly outside the 40 x 30 page: no image at all, unlike the transparent one
    // above.
    EXPECT_FALSE(d.image(Masque{m.image, Rectangle(50, 50, 5, 5)}));
}

TEST_F(PixelsSelectionnes, SubjectLiftingAnalysesTheRasterBaseOnly)
{
    Pravik d(50, 40, Fond::blanc, 1);
    calqueRempli(d, Rectangle(10, 10, 10, 10), Qt::red);
    calqueRempli(d, Rectangle(30, 10, 10, 10), Qt::blue)->setVisible(false);
    d.elements.emplace_back(Objet::creer(Genre::fleche, {0, 30}, {45, 30}, Teinte::noir(), 5, 0));
    SegmenteurEspion espion;
    const auto masque = d.detourer(espion);
    ASSERT_TRUE(masque);
    // The segmenter's single marked sample is in row 0 of 40, which is y = 39; the zone shrinks to
    // that one pixel.
    EXPECT_EQ(masque->zone, Rectangle(0, 39, 1, 1));
    EXPECT_EQ(espion.vue.size(), QSize(50, 40));
    EXPECT_EQ(lirePixel(espion.vue, 15, 15), (Pixel{255, 0, 0, 255}));
    // Unlike a copy, the analysed picture includes the white background.
    EXPECT_EQ(lirePixel(espion.vue, 35, 15), (Pixel{255, 255, 255, 255}));  // hidden layer left out
    EXPECT_EQ(lirePixel(espion.vue, 20, 30), (Pixel{255, 255, 255, 255}));  // so is the arrow
}
