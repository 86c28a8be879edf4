#include <gtest/gtest.h>

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <thread>

#include "AffiniteRestreinte.h"
#include "Echantillons.h"
#include "JeuDetourage.h"
#include "JeuDetourageInedit.h"
#include "ScenesDetourage.h"
#include "engine/detourage/Detourage.h"
#include "engine/detourage/SegmenteurReseau.h"
#include "engine/raster/Raster.h"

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

TEST(DetourageReseau, FindsTheSubjectOfPhotoLikePictures)
{
    const std::pair<const char*, scenes::Scene (*)(int, int)> cas[] = {
        {"portrait touching the bottom edge, bookshelf behind", scenes::portrait},
        {"dog on a lawn", scenes::animal},
        {"ball and mug on a table", scenes::deuxObjets},
        {"window on a wallpaper", scenes::fenetre},
    };
    for (const auto& [nom, scene] : cas) {
        const auto s = scene(1200, 800);
        const auto masque = detourer(s.image, segmenteurSysteme());
        ASSERT_TRUE(masque) << nom;
        EXPECT_GE(scenes::iou(masque->image, s.verite), 0.9) << nom;
    }
}

// A subject cut by the frame is found whole, not only the part of it that
// stands clear of the edges (the hiker's head without the jacket), whichever
// edges cut it: shoulders running from the left edge to the right one are
// no ground.
TEST(DetourageReseau, FindsSubjectsCutByTheFrame)
{
    const scenes::ScenePiege cas[] = {{"hiker cut by the top and right edges", scenes::randonneurCoupe},
                                      {"sofa cut by the left and bottom edges", scenes::canapeCoupe},
                                      {"shoulders cut by the left, right and bottom edges", scenes::portraitEpaules},
                                      {"man cut by the left and bottom edges", scenes::personneBordGauche}};
    for (const auto& [nom, scene] : cas) {
        const auto s = scene(600, 400, 0);
        const auto masque = detourer(s.image, segmenteurSysteme());
        ASSERT_TRUE(masque) << nom;
        EXPECT_GE(scenes::iou(masque->image, s.verite), 0.9) << nom;
    }
}

// Where the network blurs the subject into a ground of its own colours (the
// rug all around the cat, the grass as spotted as the big cat's legs) or fills
// the gaps of a thin subject with the wall seen through them (the chair's back,
// between a plant's stems), the colours decide; a part it leaves out for a
// more salient one (the jumper below a child's face, knitted in the
// wallpaper's hues, a coat printed with the hedge's leaves behind it, cut by
// the bottom edge) it finds at a second look, and a subject the mirrored
// ground around the picture swallows (a frog on leaves) it finds in the
// picture as framed. Two draws of each scene: what
// holds for one holds for the other.
TEST(DetourageReseau, FindsTexturedAndThinSubjects)
{
    struct Cas {
        scenes::ScenePiege piege;
        double iouMinimale;
    };
    const Cas cas[] = {{{"tabby cat on a woven rug", scenes::chatSurTapis}, 0.9},
                       {{"bentwood chair", scenes::chaise}, 0.9},
                       {{"potted plant", scenes::plante}, 0.9},
                       {{"spotted cat in dry grass", scenes::felinTachete}, 0.8},
                       {{"child in a patterned jumper", scenes::enfantMotifs}, 0.8},
                       {{"man in a coat of the hedge's leaves", scenes::camouflage}, 0.8},
                       {{"green frog on leaves", scenes::grenouille}, 0.9}};
    for (const auto& [piege, iouMinimale] : cas) {
        for (const quint32 tirage : {0, 1}) {
            const auto s = piege.scene(1224, 816, tirage);
            const auto masque = detourer(s.image, segmenteurSysteme());
            ASSERT_TRUE(masque) << piege.nom;
            EXPECT_GE(scenes::iou(masque->image, s.verite), iouMinimale) << piege.nom << ", draw " << tirage;
        }
    }
}

// The same picture given at 0.25, 1, 4 and 12 Mpx (the scene drawn once at
// 12 Mpx, reduced by averaging as a user's copy would be) gets the same mask:
// each size's mask, scaled to that size, agrees with the smallest one's, and
// finds the subject as well. The wide picture is lower than the network's
// input at its smallest size.
TEST(DetourageReseau, SamePictureAtAnySizeGetsTheSameMask)
{
    struct Cas {
        const char* nom;
        scenes::Scene (*scene)(int, int);
        double proportions;
    };
    const Cas cas[] = {{"ball and mug, 3:2", scenes::deuxObjets, 1.5}, {"portrait, 4:1", scenes::portrait, 4}};
    const auto dimensions = [](double megapixels, double proportions) {
        const int largeur = int(std::lround(std::sqrt(megapixels * 1e6 * proportions)));
        return QSize(largeur, int(std::lround(largeur / proportions)));
    };
    // Grey samples of `image` scaled to `taille` by averaging.
    const auto gris = [](const QImage& image, QSize taille) {
        return enGris(image.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), taille.width(),
                      taille.height());
    };
    for (const auto& [nom, scene, proportions] : cas) {
        const QSize grande = dimensions(12, proportions);
        const scenes::Scene originale = scene(grande.width(), grande.height());
        QImage plusPetit;
        double iouPlusPetit = 0;
        for (const double megapixels : {0.25, 1.0, 4.0, 12.0}) {
            const QSize taille = dimensions(megapixels, proportions);
            const QImage image = imageMoteur(
                originale.image.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            const auto masque = detourer(image, segmenteurSysteme());
            ASSERT_TRUE(masque) << nom << ", " << megapixels << " Mpx";
            const double iou = scenes::iou(masque->image, gris(originale.verite, taille));
            if (plusPetit.isNull()) {
                plusPetit = masque->image;
                iouPlusPetit = iou;
                continue;
            }
            EXPECT_GE(scenes::iou(masque->image, gris(plusPetit, taille)), 0.99) << nom << ", " << megapixels << " Mpx";
            EXPECT_NEAR(iou, iouPlusPetit, 0.01) << nom << ", " << megapixels << " Mpx";
        }
    }
}

// The same scene taken at 1 and at 12 Mpx, each picture with the grain of
// its own size (a copy reduced from the larger one has it averaged away),
// gets the same mask and finds the subject at both: the dark tyres the
// network hesitates on go with the bicycle at either size.
TEST(DetourageReseau, SameSceneTakenAtOneAndTwelveMpxGetsTheSameMask)
{
    const QSize petite(1224, 816);
    const auto unMpx = scenes::velo(petite.width(), petite.height(), 0);
    const auto douzeMpx = scenes::velo(4242, 2828, 0);
    const auto masquePetit = detourer(unMpx.image, segmenteurSysteme());
    const auto masqueGrand = detourer(douzeMpx.image, segmenteurSysteme());
    ASSERT_TRUE(masquePetit && masqueGrand);
    EXPECT_GE(scenes::iou(masquePetit->image, unMpx.verite), 0.95);
    EXPECT_GE(scenes::iou(masqueGrand->image, douzeMpx.verite), 0.95);
    const QImage grandReduit = enGris(
        masqueGrand->image.scaled(petite, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), petite.width(),
        petite.height());
    EXPECT_GE(scenes::iou(masquePetit->image, grandReduit), 0.99);
}

TEST(DetourageReseau, EdgesAreSoftAndTransparentPixelsNeverSubject)
{
    auto s = scenes::deuxObjets(1200, 800);
    // A see-through hole in the mug.
    const QRect trou(780, 450, 60, 60);
    QPainter effacer(&s.image);
    effacer.setCompositionMode(QPainter::CompositionMode_Source);
    effacer.fillRect(trou, Qt::transparent);
    effacer.end();
    const auto gris = segmenteurSysteme().premierPlan(s.image);
    ASSERT_TRUE(gris);
    int doux = 0, dansLeTrou = 0;
    for (int y = 0; y < gris->height(); ++y) {
        const uchar* e = gris->constScanLine(y);
        for (int x = 0; x < gris->width(); ++x) {
            doux += e[x] > 0 && e[x] < 255;
            dansLeTrou += trou.contains(x, y) && e[x] > 0;
        }
    }
    EXPECT_GT(doux, 0);
    EXPECT_EQ(dansLeTrou, 0);
    EXPECT_EQ(gris->constScanLine(600)[880], 255);  // the mug around the hole
}

TEST(DetourageReseau, PicturesWithoutSubjectGiveNothing)
{
    QImage blanc = contexteBitmap(300, 200);
    blanc.fill(Qt::white);
    QImage degrade = contexteBitmap(600, 400);
    QLinearGradient ciel(0, 0, 600, 400);
    ciel.setColorAt(0, QColor(40, 90, 160));
    ciel.setColorAt(1, QColor(230, 200, 150));
    QPainter(&degrade).fillRect(degrade.rect(), ciel);
    QImage petite = contexteBitmap(5, 5);
    petite.fill(QColor(200, 30, 30));
    const std::pair<const char*, QImage> cas[] = {
        {"white", blanc}, {"transparent", contexteBitmap(300, 200)}, {"smooth gradient", degrade}, {"5 by 5", petite}};
    for (const auto& [nom, image] : cas)
        EXPECT_FALSE(detourer(image, segmenteurSysteme())) << nom;
}

// The network shares its work among the cores the process may use at each
// lifting: one thread on one core, another at the same time on all of them.
TEST(DetourageReseau, TwoThreadsAtOnceOnAnyCoresGetTheSameMask)
{
    const auto s = scenes::animal(600, 400);
    SegmenteurReseau segmenteur;
    std::optional<Masque> premier, second;
    std::thread autre([&] {
        const AffiniteRestreinte unCoeur(1);
        second = detourer(s.image, segmenteur);
    });
    premier = detourer(s.image, segmenteur);
    autre.join();
    ASSERT_TRUE(premier && second);
    EXPECT_EQ(premier->image, second->image);
    EXPECT_EQ(premier->zone, second->zone);
}

// Readying runs the network once on a picture of its own: what it leaves
// behind (buffers, thread counts) must not show in a mask.
TEST(DetourageReseau, ReadyingBeforehandChangesNoMask)
{
    const auto s = scenes::animal(600, 400);
    SegmenteurReseau pret, brut;
    pret.preparer();
    const auto apres = detourer(s.image, pret), sans = detourer(s.image, brut);
    ASSERT_TRUE(apres && sans);
    EXPECT_EQ(apres->image, sans->image);
    EXPECT_EQ(apres->zone, sans->zone);
}

TEST(DetourageReseau, MissingOrCorruptModelGivesNothing)
{
    QFile embarque(SegmenteurReseau::modeleEmbarque());
    ASSERT_TRUE(embarque.open(QIODevice::ReadOnly));
    const QByteArray modele = embarque.readAll();
    QTemporaryDir dossier;
    const auto ecrit = [&](const QString& nom, const QByteArray& octets) {
        QFile f(dossier.filePath(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return f.fileName();
    };
    const QString cas[] = {dossier.filePath("absent.onnx"), ecrit("vide.onnx", {}),
                           ecrit("texte.onnx", "ceci n'est pas un réseau"),
                           ecrit("tronque.onnx", modele.left(modele.size() / 2))};
    const auto s = scenes::animal(300, 200);
    for (const QString& chemin : cas) {
        SegmenteurReseau segmenteur(chemin);
        EXPECT_FALSE(segmenteur.premierPlan(s.image)) << qPrintable(chemin);
        EXPECT_FALSE(segmenteur.premierPlan(s.image)) << qPrintable(chemin);  // and stays so
        SegmenteurReseau pret(chemin);
        pret.preparer();
        EXPECT_FALSE(pret.premierPlan(s.image)) << qPrintable(chemin);
    }
}

TEST(DetourageReseau, LicenceAndAttributionShipWithTheModel)
{
    QFile licence(":/moteur/detourage/LICENSE"), avis(":/moteur/detourage/NOTICE");
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly) && avis.open(QIODevice::ReadOnly));
    EXPECT_TRUE(licence.readAll().contains("Apache License"));
    const QByteArray texte = avis.readAll();
    EXPECT_TRUE(texte.contains("U²-Net") && texte.contains("Qin") && texte.contains("2020"));
}



