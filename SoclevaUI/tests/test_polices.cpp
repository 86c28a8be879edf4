/*
 * Checks how fonts are keyed, matched to a weight, cached and drawn, from the cache alone up to
 * the type scale and a widget's font. The cache tests work on static functions and a local
 * FontCache, so their entry counts depend on nothing another test asked for. Weights are compared
 * by drawing the same words with each font and counting the dark pixels.
 */
#include "SoclevaUI/ressources/Bundle.h"
#include "SoclevaUI/theme/Type.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <thread>

using namespace socleva;

namespace {

QImage texte(const QFont& f)
{
    QImage image(240, 40, QImage::Format_ARGB32_Premultiplied);
    // Opaque white is needed for the count: a transparent pixel has a grey value of 0 and would
    // pass for ink.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(4, 30, QStringLiteral("Ronde brume"));
    return image;
}

int pixelsEncres(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

}  // namespace

TEST(Polices, Cles)
{
    EXPECT_EQ(FontCache::key(15, 400), "15.0-400.0");
    EXPECT_EQ(FontCache::key(13.5, 500), "13.5-500.0");
    // The sizes must not be rounded to the one decimal shown above, or these two would share an
    // entry.
    EXPECT_NE(FontCache::key(13.0000001, 400), FontCache::key(13, 400));
    // 350 is 50 from both 300 and 400, and the tie goes to the lighter; 460 is 40 from 500 but 60
    // from 400.
    EXPECT_EQ(FontCache::nearestWeight(350, {300, 400, 500}), 300);
    EXPECT_EQ(FontCache::nearestWeight(460, {300, 400, 500}), 500);
    EXPECT_EQ(FontCache::nearestWeight(900, {300, 400, 500}), 500);
}

// Eight threads asking at once for the same new pairs make each font once and
// all receive the same stored font.
TEST(Polices, UneFoisParPaireMemeEnConcurrence)
{
    FontCache cache(QStringLiteral("Inter"), {400, 500, 600});
    // Sized before the threads start, with separate slots for each: thread 2 writes 6 to 8 only,
    // so no lock is needed.
    std::vector<const QFont*> recus(8 * 3);
    std::vector<std::thread> fils;
    for (int i = 0; i < 8; ++i)
        fils.emplace_back([&, i] {
            for (int k = 0; k < 3; ++k)
                recus[i * 3 + k] = &cache.font(15 + k, 400);
        });
    for (auto& f : fils)
        f.join();
    EXPECT_EQ(cache.size(), 3u);
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(recus[i * 3 + k], recus[k]);
    // Three new pairs, the two sizes near 13 counting apart: 3 + 3 = 6.
    cache.font(15, 500);
    cache.font(13.0000001, 400);
    cache.font(13, 400);
    EXPECT_EQ(cache.size(), 6u);
}

TEST(Polices, InterEnregistreeEtGraissesDistinctes)
{
    // Must come before the fonts are resolved: QFontInfo reports the family really used, so a
    // substitute would show.
    BundledFonts::registerFonts();
    EXPECT_EQ(QFontInfo(interFont(15, 400)).family(), "Inter");
    EXPECT_EQ(QFontInfo(interFont(15, 600)).weight(), 600);
    const int r = pixelsEncres(texte(interFont(20, 400)));
    const int m = pixelsEncres(texte(interFont(20, 500)));
    const int s = pixelsEncres(texte(interFont(20, 600)));
    // Strict comparisons, so two weights falling back on one face would fail.
    EXPECT_LT(r, m);
    EXPECT_LT(m, s);
    EXPECT_EQ(interFont(20, 400).pixelSize(), 20);
}

TEST(Polices, EchelleEtSuivi)
{
    EXPECT_EQ(&Font::brumelBody(), &Font::brumelBody());
    EXPECT_EQ(Font::brumelHeading().pixelSize(), 30);
    EXPECT_EQ(Font::brumelHeading().weight(), 300);  // 350: the lighter of two equally near faces
    // Spacing is −0.025 of the size: 30 × −0.025 = −0.75.
    EXPECT_DOUBLE_EQ(brumelFont(30, 400).letterSpacing(), -0.75);
    EXPECT_DOUBLE_EQ(brumelFont(15, 400).letterSpacing(), -0.375);
    QWidget w;
    brumelText(&w, 13, 500);
    EXPECT_EQ(w.font().pixelSize(), 13);
    EXPECT_EQ(w.font().weight(), 500);
}

