#pragma once

#include <QFuture>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace moteur {

// The cores this process may really use: those of its CPU affinity set
// (`taskset`, cpusets), further bounded by a CPU quota of its control group
// when one is set. At least 1. The affinity is read at each call, so that
// restricting it later takes effect at once.
int coeursDisponibles();

// Short time slices for the calling thread and the threads it starts from
// then on (`courte`), or the kernel's own again. On a busy machine a thread
// of ours that wakes (a worker handed bands, the window handed an event)
// then takes its core from a program that has had its turn at once, not at
// the end of that program's slice, and a band whose thread was put aside
// resumes sooner; the share of the cores each program gets is unchanged.
// The programs ask for it before starting any thread. Kernels before 6.12
// have no such slices and keep their own.
void fixerTrancheCourte(bool courte);
// The calling thread's time slice in nanoseconds, as the kernel tells it;
// none when it cannot be read.
std::optional<std::uint64_t> trancheDuFil();

// Runs `tache` on a thread of the programs' long tasks that wait on image
// work (saving and decoding documents, the sources of blur boxes), and
// answers a future that finishes once it has run.
// These threads are a pool of our own, apart from Qt's global one. Qt's
// image code (scaling, conversions, large fills) splits its work into tasks
// on the global pool and waits for them, so a task holding a thread of that
// pool while waiting on such work would, with one thread in the pool, wait
// for tasks queued behind itself. Two threads at the least: a save and an
// opening may run at once.
// Work no one waits for (giving back the memory of a finished opening)
// runs below the priority of the thread that shows the window, and so does
// the parallel work it hands to enParallele: on a busy machine the window
// keeps answering while it works, taking the cores it needs first. Work the
// user waits for (the document being opened, the save under way, the source
// of a blur box) runs at the window's own priority, on threads of its own
// that are never lowered: on a busy machine it takes its share of the cores
// as the window does, not a tenth of it.
enum class Attente { personne, utilisateur };
QFuture<void> enArrierePlan(std::function<void()> tache, Attente attente = Attente::personne);
// Waits until every task handed to enArrierePlan has run.
void attendreArrierePlan();

// The whole cores a control-group quota grants, rounded up: from the text of
// a cgroup v2 "cpu.max" file ("150000 100000" → 2); absent without a quota
// ("max 100000") or when the text cannot be read.
std::optional<int> coeursDuQuota(std::string_view cpuMax);

// Splits [0, n) into contiguous bands, a few per available core, and runs
// `bande(debut, fin)` on each, returning when all are done. The bands run on
// the calling thread and on worker threads kept for the program's life, one
// thread per core, each taking the next band left when done with one (on
// the caller's CPUs and at its priority), so what a thread keeps in
// `thread_local` outlives a call. A band may call enParallele again, and
// several threads may call it at once. Small jobs run inline: below
// `minimum` items per band handing work over costs more than it saves.
// What a band throws (memory running out) is thrown again on the calling
// thread once every band is done; the first, when several throw.
void enParallele(int n, const std::function<void(int debut, int fin)>& bande, int minimum = 64);

// Runs `n` streams of work side by side, each a sequence of steps that must
// follow one another: `pas(flux)` does the next step of stream `flux` and
// answers whether steps are left. Steps of different streams run at once on
// the available cores, never two of one stream, each on whichever thread is
// free (a stream's state must not be tied to a thread). A free thread takes
// up the stream that has made the fewest steps: more streams than cores then
// share the cores evenly, as the kernel would time-slice a thread per
// stream, and end together rather than one after another.
// What a step throws is thrown again on the calling thread once the steps
// under way are done; no further step starts.
void entrelacer(int n, const std::function<bool(int flux)>& pas);

}  // namespace moteur
