// Raw tile traffic of a paint layer: placing an image over a whole 4096×4096
// layer and undoing it, and reading the layer back as one image. The plain
// copy of the same bytes is the reference: the ratio to memory bandwidth is
// the figure that matters.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "calques/CalquePeinture.h"
#include "raster/Raster.h"

using namespace moteur;

namespace {

constexpr int cote = 4096;

QImage imagePleine()
{
    QImage image = contexteBitmap(cote, cote);
    Peintre p(image);
    p.remplirRect(Rectangle(0, 0, cote, cote), QColor(200, 30, 60, 180));
    return image;
}

void BM_PoserRestaurer_4096(benchmark::State& etat)
{
    auto calque = CalquePeinture::creer(QUuid::createUuid(), cote, cote);
    const QImage image = imagePleine();
    for (auto _ : etat) {
        auto retouche = calque->poser(image, Rectangle(0, 0, cote, cote), ModeFusion::normal);
        benchmark::DoNotOptimize(calque->restaurer(*retouche));
    }
    etat.SetBytesProcessed(etat.iterations() * std::int64_t(cote) * cote * 4);
}
BENCHMARK(BM_PoserRestaurer_4096)->Unit(benchmark::kMillisecond);

void BM_Image_4096(benchmark::State& etat)
{
    auto calque = CalquePeinture::creer(QUuid::createUuid(), cote, cote, imagePleine());
    for (auto _ : etat)
        benchmark::DoNotOptimize(calque->image());
    etat.SetBytesProcessed(etat.iterations() * std::int64_t(cote) * cote * 4);
}
BENCHMARK(BM_Image_4096)->Unit(benchmark::kMillisecond);

void BM_CopieSimple_4096(benchmark::State& etat)
{
    std::vector<unsigned char> source(std::size_t(cote) * cote * 4, 7), cible(source.size());
    for (auto _ : etat) {
        std::memcpy(cible.data(), source.data(), source.size());
        benchmark::DoNotOptimize(cible.data());
    }
    etat.SetBytesProcessed(etat.iterations() * std::int64_t(source.size()));
}
BENCHMARK(BM_CopieSimple_4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
