// Reading a drawing on other threads while its finished strokes merge on the
// main queue. Built with ThreadSanitizer in CI: a race fails it there even
// when the pixels happen to come out right.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>

#include "Dessins.h"
#include "modele/Pravik.h"
#include "plateforme/FilePrincipale.h"
#include "raster/Raster.h"

using namespace moteur;

namespace {

bool memesPixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && std::memcmp(a.constBits(), b.constBits(), std::size_t(a.sizeInBytes())) == 0;
}

}  // namespace

TEST(Concurrence, FlattensAndSnapshotsOffTheMainThreadWhileStrokesMerge)
{
    FileManuelle file;
    installerFilePrincipale(&file);
    file.pasParLecture(0.001);  // a merge pass merges a few tiles, then yields
    Pravik d(1100, 700, Fond::blanc, 1);
    auto calque = ajouterCalque(d);
    calque->calque();  // the canvas shows it: merges refresh the display tree
    std::mt19937 hasard(14);
    std::uniform_real_distribution<double> x(0, 1100), y(0, 700), teinte(0, 1);

    for (int tour = 0; tour < 40; ++tour) {
        const Pinceau pinceau{{teinte(hasard), teinte(hasard), teinte(hasard), 1}, 24, 0.7, false};
        calque->debutTrait({x(hasard), y(hasard)}, 1, pinceau);
        for (int i = 0; i < 6; ++i)
            calque->ajouterAuTrait({x(hasard), y(hasard)}, 1);
        calque->finTrait();

        // Two flattens and a snapshot of the layer race each other and the
        // main queue's merge passes.
        QImage plats[2], instantane;
        std::atomic<int> finis = 0;
        std::thread lecteurs[] = {
            std::thread([&] { plats[0] = d.aplatir(); ++finis; }),
            std::thread([&] { plats[1] = d.aplatir(); ++finis; }),
            std::thread([&] { instantane = calque->image(); ++finis; }),
        };
        while (finis < 3)
            file.executerUne();
        for (auto& lecteur : lecteurs)
            lecteur.join();
        file.executerTout();

        const QImage attendu = d.aplatir();
        ASSERT_TRUE(memesPixels(plats[0], attendu)) << tour;
        ASSERT_TRUE(memesPixels(plats[1], attendu)) << tour;
        ASSERT_TRUE(memesPixels(instantane, calque->image())) << tour;
    }
    for (const Tuile& tuile : calque->tuiles())
        EXPECT_FALSE(tuile.trait.has_value());
    installerFilePrincipale(nullptr);
}
