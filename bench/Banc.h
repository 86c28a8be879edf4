#pragma once

// What every benchmark of the engine shares: each case runs twice, on every
// core of the process's affinity set and on 2 (the engine then believes 2,
// since it sizes its threads from that set), with the thread count it ran on
// as a counter; and, where allocation is part of the work, the first call
// ("froid", what a user feels) is reported apart from the steady state
// ("chaud").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace banc {

// Registers `cas` as "<nom>/coeurs:N", run on the first N cores of the
// process's affinity set, in milliseconds: every thread of the process is
// bound to them and Qt's thread pool limited to N threads while it runs
// (counters "fils_lies" and "pool_qt"), so that no thread an earlier case
// started on every core flatters its figures. The machine's load seen when
// the case ends is its counter "charge". `reglage` (manual timing,
// units…) applies to it; without it the case uses real time, since the
// engine's work runs on several threads.
void surCoeurs(const std::string& nom, int coeurs, std::function<void(benchmark::State&)> cas,
               const std::function<void(benchmark::internal::Benchmark*)>& reglage = {});

// surCoeurs() for every core and for 2.
void deuxFois(const std::string& nom, std::function<void(benchmark::State&)> cas,
              const std::function<void(benchmark::internal::Benchmark*)>& reglage = {});

// Times each iteration by hand (use with `UseManualTime`). The case's very
// first call in the process is reported as "froid_ms" (the library may run a
// case several times to choose its iteration count: the later runs are all
// warm), the median of the others as "chaud_ms"; the page faults of the
// process during each (what first touches of fresh memory cost, whatever the
// load of the machine) as "fautes_froid" and "fautes_chaud", and the CPU time
// of all its threads as "cpu_froid_ms" and "cpu_chaud_ms" (the work done,
// steadier than wall time on a loaded machine). For a truly
// cold first call, run the case alone (`--benchmark_filter`).
class FroidChaud {
public:
    explicit FroidChaud(benchmark::State& etat);
    ~FroidChaud();
    FroidChaud(const FroidChaud&) = delete;
    FroidChaud& operator=(const FroidChaud&) = delete;

    template <class Travail>
    auto mesurer(Travail&& travail)
    {
        const auto appel = chronometrer(travail);
        noter(appel.secondes, appel.compteurs);
        return appel;
    }

    // The wall seconds `travail` takes, and what the process counts meanwhile.
    template <class Travail>
    static auto chronometrer(Travail&& travail)
    {
        const Compteurs avant = compteurs();
        const auto debut = std::chrono::steady_clock::now();
        travail();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        const Compteurs apres = compteurs();
        return Appel{s, {apres.fautes - avant.fautes, apres.cpu - avant.cpu}};
    }

    // The process's page faults and CPU seconds (all threads) so far.
    struct Compteurs {
        double fautes = 0, cpu = 0;
    };
    struct Appel {
        double secondes = -1;
        Compteurs compteurs;
    };
    static Compteurs compteurs();

private:
    void noter(double secondes, Compteurs pendant);

    benchmark::State& etat_;
    Appel& froid_;  // the case's first call, time < 0 until made
    std::vector<Appel> chauds_;
};

// A figure of a case, none when the case did not measure it (a case run once
// has no warm figure): a summary prints only what was measured.
using Mesure = std::optional<double>;

// A counter of a case; none when the case did not set it.
Mesure compteur(const benchmark::UserCounters& compteurs, const char* cle);

// `mesure` with `decimales` decimals and its `unite` ("12.5 ms"), or "not
// measured".
std::string ecrire(Mesure mesure, int decimales, const char* unite = "");

// a / b, when both were measured.
Mesure rapport(Mesure a, Mesure b);

// Cold and warm milliseconds of cases, by name and core count, for the
// summaries the benches print at the end.
struct Temps {
    Mesure froid, chaud;
};
using TempsDesCas = std::map<std::pair<std::string, int>, Temps>;

// Times each iteration's `travail` with FroidChaud; its cold and warm figures.
template <class Travail>
Temps froidChaud(benchmark::State& etat, Travail&& travail)
{
    {
        FroidChaud mesure(etat);
        for (auto _ : etat)
            mesure.mesurer(travail);
    }  // the counters are set here
    return {compteur(etat.counters, "froid_ms"), compteur(etat.counters, "chaud_ms")};
}

// Figures of calls in the order the process made them: the first (cold) and
// the median of the others (warm).
Temps tempsDesAppels(const std::vector<double>& appels);

// The number of cores a case registered by surCoeurs() runs on.
int coeursDuCas(const benchmark::State& etat);

// The median of `v` (the upper one of an even count); `v` not empty.
double mediane(std::vector<double> v);

// The rise of the process's peak resident memory while `travail` runs, in
// bytes (the kernel's peak is reset to the current size first), counted
// from the memory in use before it: free buffers of the tile reserve count
// as free.
std::int64_t picPendant(const std::function<void()>& travail);

// Runs the registered cases after printing the cores they will use; for
// benches that need a Qt application, create it before calling this. Every
// bench takes `--boucles=N` and `--boucles_nice=K`: one that has not read
// them itself (lireOccupation) runs all its cases beside those loops, and
// beside none unless told.
int executer(int argc, char** argv);

// Busy loops beside a measure: processes (a case may bind every thread of
// its own process to its cores) spinning on any core at `nice`, while the
// object lives; ended with the bench should it die first.
class BouclesOccupees {
public:
    BouclesOccupees(int nombre, int nice);
    ~BouclesOccupees();
    BouclesOccupees(const BouclesOccupees&) = delete;
    BouclesOccupees& operator=(const BouclesOccupees&) = delete;

private:
    std::vector<int> fils_;
};

// The busy loops a case runs beside: none of its own, or `boucles` at `nice`.
struct Occupation {
    int boucles = 8, nice = 0;
};

// Takes `--nom=value` out of the command line; its value, or none.
std::optional<std::string> prendreOption(int& argc, char** argv, const std::string& nom);

// Takes the benches' own `--boucles=N` and `--boucles_nice=K` out of the
// command line (`boucles` loops at nice 0 unless told).
Occupation lireOccupation(int& argc, char** argv, int boucles = 8);

// The machine's load average over the last minute, as the kernel gives it;
// none when it cannot be read.
Mesure charge();

// The conditions a figure was measured in, for the summaries: "beside N busy
// loops" (at nice K when not 0), or "with no busy loops of its own", then the
// load seen ("load 6.2"): a bench beside no loops of its own on a loaded
// machine is not quiet.
std::string condition(Occupation occupation);

// The conditions each case runs in: beside no loops of its own, then beside
// the loops asked for (unless none were).
std::vector<Occupation> conditions(Occupation occupation);

}  // namespace banc
