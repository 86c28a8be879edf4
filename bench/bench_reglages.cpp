// The light-and-colours preview: one filter pass over a flattened picture of
// 2048 pixels on its long side, as a slider move costs it (target: < 30 ms).
#include "Banc.h"
#include "engine/socle/Parallele.h"
#include "Photo.h"
#include "engine/reglages/Reglages.h"

using namespace moteur;

namespace {

QImage photo2048() { return banc::photo(2048, 1536); }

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
    moteur::fixerTrancheCourte(true);  // as the programs run, before any thread starts
    const auto manuel = [](benchmark::internal::Benchmark* b) { b->UseManualTime(); };
    banc::deuxFois("ApercuReglages_2048x1536", apercuReglages, manuel);
    banc::deuxFois("AjustementAuto_2048x1536", ajustementAuto, manuel);
    return banc::executer(argc, argv);
}
