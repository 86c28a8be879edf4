#include "engine/socle/Parallele.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPromise>
#include <QThreadPool>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <array>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <system_error>
#include <thread>
#include <vector>

namespace moteur {

namespace {

QByteArray lireFichier(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

std::optional<long long> entier(std::string_view texte)
{
    long long v = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), v);
    if (erreur != std::errc() || fin != texte.data() + texte.size())
        return std::nullopt;
    return v;
}

std::optional<int> coeursDe(long long quota, long long periode)
{
    if (quota <= 0 || periode <= 0)
        return std::nullopt;
    return int(std::min<long long>((quota + periode - 1) / periode, 1 << 16));
}

// The tightest quota of a control group and its ancestors: a parent's quota
// bounds all its children. `quotaDe` reads one group's directory.
std::optional<int> quotaDuGroupe(const QString& racine, QString chemin,
                                 const std::function<std::optional<int>(const QString&)>& quotaDe)
{
    std::optional<int> plusPetit;
    for (;;) {
        if (const auto q = quotaDe(racine + chemin); q && (!plusPetit || *q < *plusPetit))
            plusPetit = q;
        if (chemin.isEmpty() || chemin == QLatin1String("/"))
            return plusPetit;
        chemin.truncate(std::max<qsizetype>(chemin.lastIndexOf(u'/'), 0));
    }
}

// The control groups' CPU quota, in whole cores, from the unified (v2)
// hierarchy or the v1 "cpu" controller.
std::optional<int> quotaCgroup()
{
    for (const QByteArray& ligne : lireFichier(QStringLiteral("/proc/self/cgroup")).split('\n')) {
        const QList<QByteArray> champs = ligne.split(':');
        if (champs.size() != 3)
            continue;
        const QString chemin = QString::fromUtf8(champs[2]);
        if (champs[0] == "0" && champs[1].isEmpty()) {
            if (const auto q = quotaDuGroupe(QStringLiteral("/sys/fs/cgroup"), chemin, [](const QString& dossier) {
                    return coeursDuQuota(lireFichier(dossier + QStringLiteral("/cpu.max")).toStdString());
                }))
                return q;
        } else if (champs[1].split(',').contains("cpu")) {
            if (const auto q = quotaDuGroupe(QStringLiteral("/sys/fs/cgroup/") + QString::fromUtf8(champs[1]), chemin,
                                             [](const QString& dossier) -> std::optional<int> {
                    const auto quota = entier(lireFichier(dossier + QStringLiteral("/cpu.cfs_quota_us")).toStdString());
                    const auto periode = entier(lireFichier(dossier + QStringLiteral("/cpu.cfs_period_us")).toStdString());
                    return quota && periode ? coeursDe(*quota, *periode) : std::nullopt;
                }))
                return q;
        }
    }
    return std::nullopt;
}

// The CPUs the calling thread may run on; none when they cannot be read.
std::optional<cpu_set_t> affinite()
{
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) != 0)
        return std::nullopt;
    return ensemble;
}

int coeursDeLEnsemble(const std::optional<cpu_set_t>& ensemble)
{
    return ensemble ? std::max(1, CPU_COUNT(&*ensemble)) : int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

std::optional<int> coeursDuQuota(std::string_view cpuMax)
{
    const auto espace = cpuMax.find(' ');
    if (espace == std::string_view::npos)
        return std::nullopt;
    const auto quota = entier(cpuMax.substr(0, espace));
    const auto periode = entier(cpuMax.substr(espace + 1));
    return quota && periode ? coeursDe(*quota, *periode) : std::nullopt;
}

namespace {

// The cores a thread whose CPUs are `ensemble` may use.
int coeursPour(const std::optional<cpu_set_t>& ensemble)
{
    // The quota is read once (it takes file reads and seldom changes); the
    // affinity is a cheap system call and is what tests and `taskset` change.
    static const std::optional<int> quota = quotaCgroup();
    return std::max(1, std::min(coeursDeLEnsemble(ensemble), quota.value_or(1 << 16)));
}

}  // namespace

int coeursDisponibles()
{
    return coeursPour(affinite());
}

namespace {

// The attributes of sched_setattr(2), which the C library does not declare.
struct AttributsOrdonnancement {
    std::uint32_t taille;
    std::uint32_t politique;
    std::uint64_t drapeaux;
    std::int32_t nice;
    std::uint32_t priorite;
    std::uint64_t tranche;  // sched_runtime: for the fair policies, the slice in ns (0: the kernel's)
    std::uint64_t echeance, periode;
    std::uint32_t utilisationMin, utilisationMax;
};

// A tenth of a millisecond, the shortest slice the kernel grants: the
// kernel's own is some 3 ms, which a woken thread could wait before a busy
// program left the core.
constexpr std::uint64_t trancheCourte = 100'000;

// The calling thread's attributes; none when they cannot be read.
std::optional<AttributsOrdonnancement> attributsDuFil()
{
    AttributsOrdonnancement attributs{};
    attributs.taille = sizeof attributs;
    if (syscall(SYS_sched_getattr, 0, &attributs, sizeof attributs, 0) != 0)
        return std::nullopt;
    return attributs;
}

}  // namespace

void fixerTrancheCourte(bool courte)
{
    auto attributs = attributsDuFil();
    if (!attributs)
        return;
    attributs->drapeaux = 0;
    attributs->tranche = courte ? trancheCourte : 0;
    syscall(SYS_sched_setattr, 0, &*attributs, 0);
}

std::optional<std::uint64_t> trancheDuFil()
{
    const auto attributs = attributsDuFil();
    return attributs ? std::optional(attributs->tranche) : std::nullopt;
}

namespace {

// How far below the window's thread the tasks no one waits for run: ten
// steps of nice weigh a tenth as much on a shared core, enough for the window
// to take the core it needs at once, while the tasks still have every core it
// leaves.
constexpr int ecartArrierePlan = 10;

// The calling thread's nice value: on Linux, priorities are per thread.
int priorite()
{
    return getpriority(PRIO_PROCESS, 0);
}

// Once for each thread: it cannot come back up, as raising a priority takes
// a privilege the programs do not have.
void passerEnArrierePlan()
{
    thread_local const bool baissee = setpriority(PRIO_PROCESS, 0, std::min(priorite() + ecartArrierePlan, 19)) == 0;
    (void)baissee;
}

// The threads of the tasks of one kind of waiting: a thread lowered once
// stays lowered, so the tasks the user waits for have threads of their own.
QThreadPool& fileTravaux(Attente attente)
{
    // Ends with the program, once what runs on it is done, as Qt's own pool.
    struct File : QThreadPool {
        File() { setMaxThreadCount(std::max(2, coeursDisponibles())); }
    };
    static File personne;
    static File utilisateur;
    return attente == Attente::utilisateur ? utilisateur : personne;
}

// Qt's own pool starts a thread from whichever thread hands it a task when
// none is free, and a thread is born at its parent's priority: image work of
// a lowered task (a blur's source scaled by Qt) would start pool threads ten
// steps down and leave them there, under every later image task of the
// window. So before the first task is lowered, each thread of Qt's pool is
// started from the caller, at its priority, and kept for the program's life.
void peuplerPoolQt()
{
    static std::once_flag fait;
    std::call_once(fait, [] {
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->setExpiryTimeout(-1);
        // Each task holds its thread until all have started, so that every
        // start finds no thread free and makes one; bounded, should the
        // pool be busy with long work meanwhile.
        struct Rendezvous {
            std::mutex verrou;
            std::condition_variable arrivee;
            int attendus;
        };
        auto rendezvous = std::make_shared<Rendezvous>();
        rendezvous->attendus = pool->maxThreadCount();
        for (int i = 0, n = rendezvous->attendus; i < n; ++i)
            pool->start([rendezvous] {
                std::unique_lock tenu(rendezvous->verrou);
                --rendezvous->attendus;
                rendezvous->arrivee.notify_all();
                rendezvous->arrivee.wait_for(tenu, std::chrono::seconds(5), [&] { return rendezvous->attendus <= 0; });
            });
    });
}

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* adresse);
extern "C" void __tsan_release(void* adresse);
#endif

// One task handed to a pool thread. Qt hands it over under its own futex
// locks, which ThreadSanitizer cannot see: the hand-over is declared to it,
// or everything the task holds (made here, used and freed there) would look
// raced. Made whole before the pool sees it.
class TacheDeFond : public QRunnable {
public:
    TacheDeFond(std::function<void()> tache, std::shared_ptr<QPromise<void>> promesse, Attente attente)
        : tache_(std::move(tache)), promesse_(std::move(promesse)), attente_(attente)
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(this);
#endif
    }

    void run() override
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(this);
#endif
        if (attente_ == Attente::personne)
            passerEnArrierePlan();
        tache_();
        promesse_->finish();
    }

private:
    std::function<void()> tache_;
    std::shared_ptr<QPromise<void>> promesse_;
    Attente attente_;
};

}  // namespace

QFuture<void> enArrierePlan(std::function<void()> tache, Attente attente)
{
    if (attente == Attente::personne)
        peuplerPoolQt();
    auto promesse = std::make_shared<QPromise<void>>();
    QFuture<void> fin = promesse->future();
    promesse->start();
    fileTravaux(attente).start(new TacheDeFond(std::move(tache), std::move(promesse), attente));
    return fin;
}

void attendreArrierePlan()
{
    fileTravaux(Attente::utilisateur).waitForDone();
    fileTravaux(Attente::personne).waitForDone();
}

namespace {

// Each core's share of a call is cut in this many bands, taken in turn by
// whichever thread is free: on a busy machine the kernel leaves a worker
// waiting for its core now and then, and the caller, which waits for every
// band, then waits for that worker's band alone, the others having taken
// the rest.
constexpr int bandesParCoeur = 4;

// One call of enParallele: its bands, each claimed once, by the calling
// thread or by a free worker. Lives on the caller's stack until every band
// it handed out has ended.
struct Travail {
    const std::function<void(int, int)>& bande;
    int n;
    int pas;
    int bandes;
    int aides;                        // the workers it may wake
    std::optional<cpu_set_t> coeurs;  // the caller's CPUs: its bands run there too
    // Under the team's lock from here on.
    int prises = 0;
    int finies = 0;
    std::exception_ptr erreur{};
    Travail* suivant = nullptr;  // in the team's queue while bands are left
};

// Threads started on first need and kept for the program's life, so that a
// parallel operation does not pay for starting threads, and what a thread
// keeps in `thread_local` outlives a call. Workers take bands from the queue
// of calls with bands left. The calling thread works on its own call too and
// never waits for a worker to be free: a band that calls enParallele again
// runs the inner bands itself when every worker is busy, and a worker that
// cannot be started leaves its share to the caller.
class Equipe {
public:
    // The team of the callers at priority `nice`. Each priority has its own
    // workers, started from a caller at that priority whose priority they
    // take: the window's parallel work never waits on workers left below
    // it by a long task, and a long task's never runs above it.
    static Equipe& aLaPriorite(int nice)
    {
        // Never destroyed: at exit, idle workers end with the process
        // without meeting a destroyed lock.
        static std::array<Equipe, 40>* const equipes = [] {
            auto* nouvelles = new std::array<Equipe, 40>;
            // A forked child has only the thread that forked: its copy of a
            // team counts workers that are not there, and its lock and
            // conditions may still be held or waited on by them.
            pthread_atfork(nullptr, nullptr, [] {
                for (Equipe& e : *equipes)
                    e.recommencer();
            });
            return nouvelles;
        }();
        return (*equipes)[std::size_t(std::clamp(nice, -20, 19) + 20)];
    }

    void executer(Travail& travail)
    {
        std::unique_lock verrou(verrou_);
        agrandir(travail.aides);
        mettreEnFile(travail);
        for (int i = 0; i < travail.aides; ++i)
            aFaire_.notify_one();
        while (const auto bande = prendre(travail))
            lancer(travail, *bande, verrou);
        fini_.wait(verrou, [&] { return travail.finies == travail.bandes; });
    }

private:
    // In the forked child, where no other thread runs: the old lock and
    // conditions are set aside unused, never destroyed.
    void recommencer()
    {
        new (&verrou_) std::mutex;
        new (&aFaire_) std::condition_variable;
        new (&fini_) std::condition_variable;
        file_ = nullptr;
        fils_ = 0;
    }

    // Starts workers up to `voulus`; a thread that cannot be started (memory
    // short) leaves its share to the others and to the caller.
    void agrandir(int voulus)
    {
        try {
            while (fils_ < voulus) {
                std::thread([this] { travailler(); }).detach();
                ++fils_;
            }
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
    }

    // The queue is a list through the calls themselves, so that handing work
    // over never allocates; it holds as many calls as threads calling at once.
    void mettreEnFile(Travail& travail)
    {
        Travail** fin = &file_;
        while (*fin)
            fin = &(*fin)->suivant;
        *fin = &travail;
    }

    // The next band of `travail`, if any; the call leaves the queue with its
    // last band. Under the lock.
    std::optional<int> prendre(Travail& travail)
    {
        if (travail.prises == travail.bandes)
            return std::nullopt;
        if (++travail.prises == travail.bandes) {
            Travail** place = &file_;
            while (*place != &travail)
                place = &(*place)->suivant;
            *place = travail.suivant;
        }
        return travail.prises - 1;
    }

    // Runs a band claimed under the lock, without the lock.
    void lancer(Travail& travail, int bande, std::unique_lock<std::mutex>& verrou)
    {
        verrou.unlock();
        std::exception_ptr erreur;
        try {
            const int debut = bande * travail.pas;
            travail.bande(debut, std::min(travail.n, debut + travail.pas));
        } catch (...) {
            erreur = std::current_exception();
        }
        verrou.lock();
        if (erreur && !travail.erreur)
            travail.erreur = erreur;
        if (++travail.finies == travail.bandes)
            fini_.notify_all();
    }

    void travailler()
    {
        std::optional<cpu_set_t> coeurs = affinite();
        std::unique_lock verrou(verrou_);
        for (;;) {
            aFaire_.wait(verrou, [&] { return file_ != nullptr; });
            Travail& travail = *file_;
            const int bande = *prendre(travail);
            // A band runs on the CPUs its caller may use, as a thread the
            // caller started would (`taskset`, a bench believing 2 cores).
            if (travail.coeurs && !(coeurs && CPU_EQUAL(&*coeurs, &*travail.coeurs))) {
                sched_setaffinity(0, sizeof(cpu_set_t), &*travail.coeurs);
                coeurs = travail.coeurs;
            }
            lancer(travail, bande, verrou);
        }
    }

    std::mutex verrou_;
    std::condition_variable aFaire_;
    std::condition_variable fini_;
    Travail* file_ = nullptr;
    int fils_ = 0;
};

}  // namespace

void enParallele(int n, const std::function<void(int, int)>& bande, int minimum)
{
    if (n <= 0)
        return;
    const std::optional<cpu_set_t> coeurs = affinite();
    const int disponibles = coeursPour(coeurs);
    const int voulues = std::clamp(n / std::max(minimum, 1), 1, disponibles * bandesParCoeur);
    if (voulues == 1 || disponibles == 1) {
        bande(0, n);
        return;
    }
    const int pas = (n + voulues - 1) / voulues;
    const int bandes = (n + pas - 1) / pas;
    Travail travail{.bande = bande, .n = n, .pas = pas, .bandes = bandes,
                    .aides = std::min(bandes, disponibles) - 1, .coeurs = coeurs};
    Equipe::aLaPriorite(priorite()).executer(travail);
    if (travail.erreur)
        std::rethrow_exception(travail.erreur);
}

void entrelacer(int n, const std::function<bool(int)>& pas)
{
    struct Flux {
        int pas = 0;
        bool pris = false;
        bool fini = false;
    };
    std::vector<Flux> flux(std::size_t(std::max(n, 0)));
    std::mutex verrou;
    bool arret = false;
    // The free stream with the fewest steps made; none when every stream is
    // done or under way. Under the lock.
    const auto suivant = [&]() -> Flux* {
        Flux* choisi = nullptr;
        for (Flux& f : flux)
            if (!f.pris && !f.fini && (!choisi || f.pas < choisi->pas))
                choisi = &f;
        return arret ? nullptr : choisi;
    };
    enParallele(n, [&](int, int) {
        std::unique_lock tenu(verrou);
        while (Flux* f = suivant()) {
            f->pris = true;
            tenu.unlock();
            bool encore = false;
            try {
                encore = pas(int(f - flux.data()));
            } catch (...) {
                tenu.lock();
                arret = true;
                throw;
            }
            tenu.lock();
            f->pris = false;
            f->fini = !encore;
            ++f->pas;
        }
    }, 1);
}

}  // namespace moteur
