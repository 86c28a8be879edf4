#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cmath>
#include <functional>

#include "Echantillons.h"
#include "detourage/Detourage.h"
#include "detourage/SegmenteurGrabCut.h"
#include "raster/Raster.h"

using namespace moteur;

namespace {

// Answers with whatever the test scripted.
class SegmenteurScripte : public Segmenteur {
public:
    explicit SegmenteurScripte(std::optional<QImage> reponse) : reponse_(std::move(reponse)) {}
    std::optional<QImage> premierPlan(const QImage& image) override
    {
        vue = image.size();
        return reponse_;
    }
    QSize vue;

private:
    std::optional<QImage> reponse_;
};

QImage grisAvec(int l, int h, const std::function<int(int, int)>& echantillon)
{
    QImage gris = toileGrise(l, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            ecrireEchantillon(gris, x, y, echantillon(x, y));
    return gris;
}

// A mottled picture: each pixel a base colour shaken by noise, with darker
// speckles, so that neither subject nor background is flat.
Pixel texture(QRandomGenerator& hasard, Pixel base)
{
    const auto secoue = [&](int c) { return std::uint8_t(std::clamp(c + int(hasard.bounded(61)) - 30, 0, 255)); };
    Pixel p{secoue(base.r), secoue(base.v), secoue(base.b), 255};
    if (hasard.bounded(12) == 0)
        p = {std::uint8_t(p.r / 2), std::uint8_t(p.v / 2), std::uint8_t(p.b / 2), 255};
    return p;
}

// The subject of a 640 by 480 picture, drawn `echelle` times larger.
bool dansLeSujet(double x, double y, double echelle = 1)
{
    x /= echelle;
    y /= echelle;
    const double dx = (x - 300) / 170.0, dy = (y - 230) / 120.0;
    return dx * dx + dy * dy <= 1 || (x >= 380 && x < 470 && y >= 120 && y < 330);
}

QImage sujetSurFond(bool avecSujet, double echelle = 1)
{
    const int l = int(640 * echelle), h = int(480 * echelle);
    QImage image = contexteBitmap(l, h);
    QRandomGenerator hasard(11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            ecrirePixel(image, x, y,
                        texture(hasard, avecSujet && dansLeSujet(x, y, echelle) ? Pixel{210, 90, 60, 255}
                                                                                : Pixel{60, 140, 90, 255}));
    return image;
}

}  // namespace

TEST(Detourage, MaskKeepsSoftEdgesAndZoneBoundsTheThreshold)
{
    SegmenteurScripte segmenteur(grisAvec(20, 10, [](int x, int y) {
        if (x >= 5 && x < 9 && y >= 3 && y < 6)
            return 255;
        return x == 4 && y == 4 ? 127 : 0;
    }));
    const QImage image = contexteBitmap(20, 10);
    const auto masque = detourer(image, segmenteur);
    ASSERT_TRUE(masque);
    EXPECT_EQ(segmenteur.vue, QSize(20, 10));
    EXPECT_EQ(masque->zone, Rectangle(5, 3, 4, 3));
    EXPECT_EQ(echantillon(masque->image, 4, 4), 127);
}

TEST(Detourage, NoSubjectGivesNothing)
{
    const QImage image = contexteBitmap(20, 10);
    SegmenteurScripte rien(std::nullopt);
    EXPECT_FALSE(detourer(image, rien));
    SegmenteurScripte pale(grisAvec(20, 10, [](int, int) { return 127; }));
    EXPECT_FALSE(detourer(image, pale));
}

TEST(Detourage, AnswerOfAnotherSizeIsStretchedToThePicture)
{
    SegmenteurScripte moitie(grisAvec(10, 5, [](int x, int) { return x < 5 ? 255 : 0; }));
    const auto masque = detourer(contexteBitmap(20, 10), moitie);
    ASSERT_TRUE(masque);
    EXPECT_EQ(masque->image.size(), QSize(20, 10));
    EXPECT_EQ(masque->zone, Rectangle(0, 0, 10, 10));
}

TEST(DetourageGrabCut, IsolatesATexturedSubject)
{
    // The larger picture is analysed on a reduced copy and scaled back.
    for (const double echelle : {1.0, 2.0}) {
        const QImage image = sujetSurFond(true, echelle);
        SegmenteurGrabCut segmenteur;
        const auto masque = detourer(image, segmenteur);
        ASSERT_TRUE(masque);
        ASSERT_EQ(masque->image.size(), image.size());
        int inter = 0, uni = 0, doux = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int s = echantillon(masque->image, x, y);
                const bool trouve = s >= 128, vrai = dansLeSujet(x, y, echelle);
                inter += trouve && vrai;
                uni += trouve || vrai;
                doux += s > 0 && s < 255;
            }
        }
        EXPECT_GE(double(inter) / uni, 0.9) << echelle;
        EXPECT_TRUE(masque->zone.contient(Rectangle(140 * echelle, 115 * echelle, 320 * echelle, 220 * echelle)));
        if (echelle > 1)
            EXPECT_GT(doux, 0);  // soft edges from the scaling back
    }
}

TEST(DetourageGrabCut, FlatOrUniformlyTexturedPictureHasNoSubject)
{
    SegmenteurGrabCut segmenteur;
    EXPECT_FALSE(detourer(sujetSurFond(false), segmenteur));
    QImage blanc = contexteBitmap(300, 200);
    blanc.fill(qRgba(255, 255, 255, 255));
    EXPECT_FALSE(detourer(blanc, segmenteur));
    EXPECT_FALSE(detourer(contexteBitmap(300, 200), segmenteur));  // transparent
    EXPECT_FALSE(detourer(contexteBitmap(5, 5), segmenteur));
}
