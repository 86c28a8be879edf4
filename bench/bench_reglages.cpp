// The light-and-colours preview: one filter pass over a flattened picture of
// 2048 pixels on its long side, as a slider move costs it (target: < 30 ms).
#include <random>

#include "Banc.h"
#include "raster/Raster.h"
#include "reglages/Reglages.h"

using namespace moteur;

namespace {

QImage photo2048()
{
    std::mt19937 alea(1);
    std::uniform_int_distribution<int> bruit(0, 40);
    QImage image = contexteBitmap(2048, 1536);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ecrirePixel(image, x, y, {std::uint8_t(x / 9 + bruit(alea)), std::uint8_t(y / 7 + bruit(alea)),
                                      std::uint8_t(100 + bruit(alea)), 255});
    return image;
}

void apercuReglages(benchmark::State& etat)
{
    const QImage image = photo2048();
    const auto filtre = reglages::reglage(0.3, 0.2, 0.4);
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] { benchmark::DoNotOptimize(reglages::appliquer(filtre, image)); });
}
void ajustementAuto(benchmark::State& etat)
{
    const QImage image = photo2048();
    banc::FroidChaud mesure(etat);
    for (auto _ : etat)
        mesure.mesurer([&] {
            const auto filtre = reglages::ajustementAuto(image);
            benchmark::DoNotOptimize(filtre ? reglages::appliquer(*filtre, image) : image);
        });
}

}  // namespace

int main(int argc, char** argv)
{
    const auto manuel = [](benchmark::internal::Benchmark* b) { b->UseManualTime(); };
    banc::deuxFois("ApercuReglages_2048x1536", apercuReglages, manuel);
    banc::deuxFois("AjustementAuto_2048x1536", ajustementAuto, manuel);
    return banc::executer(argc, argv);
}
