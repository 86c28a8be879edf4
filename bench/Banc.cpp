#include "Banc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "AffiniteRestreinte.h"
#include "plateforme/Parallele.h"
#include "raster/ReserveTampons.h"

namespace banc {

namespace {

// The first call of the case that runs now, kept across the library's runs.
double* froidDuCas = nullptr;

// A "Vm…:  <n> kB" line of /proc/self/status, in bytes.
std::int64_t ligneStatut(const char* nom)
{
    std::ifstream statut("/proc/self/status");
    for (std::string ligne; std::getline(statut, ligne);)
        if (ligne.rfind(nom, 0) == 0)
            return std::stoll(ligne.substr(std::strlen(nom))) * 1024;
    return 0;
}

}  // namespace

void deuxFois(const std::string& nom, std::function<void(benchmark::State&)> cas,
              const std::function<void(benchmark::internal::Benchmark*)>& reglage)
{
    const int tous = moteur::coeursDisponibles();
    std::vector<int> variantes{tous};
    if (tous > 2)
        variantes.push_back(2);
    for (const int coeurs : variantes) {
        auto* b = benchmark::RegisterBenchmark((nom + "/coeurs:" + std::to_string(coeurs)).c_str(),
                                               [cas, coeurs, froid = -1.0](benchmark::State& etat) mutable {
            const AffiniteRestreinte affinite(coeurs);
            froidDuCas = &froid;
            etat.counters["fils"] = moteur::coeursDisponibles();
            cas(etat);
        });
        b->Unit(benchmark::kMillisecond);
        if (reglage)
            reglage(b);
        else
            b->UseRealTime();
    }
}

FroidChaud::FroidChaud(benchmark::State& etat) : etat_(etat), froid_(*froidDuCas) {}

void FroidChaud::noter(double secondes)
{
    etat_.SetIterationTime(secondes);
    if (froid_ < 0)
        froid_ = secondes;
    else
        chaudes_.push_back(secondes);
}

FroidChaud::~FroidChaud()
{
    if (froid_ >= 0)
        etat_.counters["froid_ms"] = froid_ * 1e3;
    if (chaudes_.empty())
        return;
    std::nth_element(chaudes_.begin(), chaudes_.begin() + std::ptrdiff_t(chaudes_.size() / 2), chaudes_.end());
    etat_.counters["chaud_ms"] = chaudes_[chaudes_.size() / 2] * 1e3;
}

std::int64_t picPendant(const std::function<void()>& travail)
{
    std::ofstream("/proc/self/clear_refs") << "5";  // peak := current
    // Warm buffers of the tile reserve are resident but free: what the work
    // takes of them counts as its own.
    const std::int64_t avant = ligneStatut("VmRSS:") -
                               std::int64_t(moteur::ReserveTampons::commune().chauds() * moteur::ReserveTampons::taille);
    travail();
    return std::max<std::int64_t>(0, ligneStatut("VmHWM:") - avant);
}

int executer(int argc, char** argv)
{
    std::printf("Cœurs disponibles : %d (chaque cas tourne aussi sur 2)\n", moteur::coeursDisponibles());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace banc
