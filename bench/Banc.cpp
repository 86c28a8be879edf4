#include "Banc.h"

#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

#include "engine/socle/Parallele.h"
#include "engine/raster/ReserveGrandsRasters.h"
#include "engine/raster/ReserveTampons.h"
#include "engine/tests/Processus.h"

namespace banc {

namespace {

// The first call of the case that runs now, kept across the library's runs.
FroidChaud::Appel* froidDuCas = nullptr;

// A "Vm…:  <n> kB" line of /proc/self/status, in bytes.
std::int64_t ligneStatut(const char* nom)
{
    std::ifstream statut("/proc/self/status");
    for (std::string ligne; std::getline(statut, ligne);)
        if (ligne.rfind(nom, 0) == 0)
            return std::stoll(ligne.substr(std::strlen(nom))) * 1024;
    return 0;
}

// Every thread of the process, by kernel id.
std::vector<pid_t> filsDuProcessus()
{
    std::vector<pid_t> fils;
    for (const auto& tache : std::filesystem::directory_iterator("/proc/self/task"))
        fils.push_back(pid_t(std::stol(tache.path().filename().string())));
    return fils;
}

// Keeps the whole process on the first `nombre` CPUs of the calling thread's
// set while it lives: every thread running now (Qt's pool and the engine's
// workers, started by an earlier case on every core, would otherwise go on
// running everywhere), the threads started meanwhile (they take their
// creator's set) and the thread count of Qt's pool, which QImage's
// conversions and smooth scaling share out their rows on. All of it is put
// back after, every thread of the process included.
class CoeursRestreints {
public:
    explicit CoeursRestreints(int nombre) : poolAvant_(QThreadPool::globalInstance()->maxThreadCount())
    {
        sched_getaffinity(0, sizeof avant_, &avant_);
        cpu_set_t reduit;
        CPU_ZERO(&reduit);
        for (int cpu = 0, pris = 0; cpu < CPU_SETSIZE && pris < nombre; ++cpu)
            if (CPU_ISSET(cpu, &avant_)) {
                CPU_SET(cpu, &reduit);
                ++pris;
            }
        fils_ = lier(reduit);
        QThreadPool::globalInstance()->setMaxThreadCount(CPU_COUNT(&reduit));
    }
    ~CoeursRestreints()
    {
        lier(avant_);
        QThreadPool::globalInstance()->setMaxThreadCount(poolAvant_);
    }
    CoeursRestreints(const CoeursRestreints&) = delete;
    CoeursRestreints& operator=(const CoeursRestreints&) = delete;

    // How many threads were bound.
    int fils() const { return fils_; }

private:
    // Binds every thread of the process to `ensemble`; a thread that ended
    // meanwhile is let be.
    static int lier(const cpu_set_t& ensemble)
    {
        int lies = 0;
        for (const pid_t f : filsDuProcessus())
            lies += sched_setaffinity(f, sizeof ensemble, &ensemble) == 0;
        return lies;
    }

    cpu_set_t avant_;
    int poolAvant_;
    int fils_ = 0;
};

}  // namespace

void surCoeurs(const std::string& nom, int coeurs, std::function<void(benchmark::State&)> cas,
               const std::function<void(benchmark::internal::Benchmark*)>& reglage)
{
    auto* b = benchmark::RegisterBenchmark((nom + "/coeurs:" + std::to_string(coeurs)).c_str(),
                                           [cas, coeurs, froid = FroidChaud::Appel()](benchmark::State& etat) mutable {
        const CoeursRestreints restriction(coeurs);
        froidDuCas = &froid;
        etat.counters["fils"] = moteur::coeursDisponibles();
        etat.counters["fils_lies"] = restriction.fils();
        etat.counters["pool_qt"] = QThreadPool::globalInstance()->maxThreadCount();
        cas(etat);
        if (const Mesure vue = charge())
            etat.counters["charge"] = *vue;
    });
    b->Unit(benchmark::kMillisecond);
    if (reglage)
        reglage(b);
    else
        b->UseRealTime();
}

void deuxFois(const std::string& nom, std::function<void(benchmark::State&)> cas,
              const std::function<void(benchmark::internal::Benchmark*)>& reglage)
{
    const int tous = moteur::coeursDisponibles();
    surCoeurs(nom, tous, cas, reglage);
    if (tous > 2)
        surCoeurs(nom, 2, cas, reglage);
}

FroidChaud::FroidChaud(benchmark::State& etat) : etat_(etat), froid_(*froidDuCas) {}

FroidChaud::Compteurs FroidChaud::compteurs()
{
    const rusage usage = moteur::usageDuProcessus();
    return {double(moteur::fautesDePages(usage)), moteur::secondesProcesseur(usage)};
}

void FroidChaud::noter(double secondes, Compteurs pendant)
{
    etat_.SetIterationTime(secondes);
    if (froid_.secondes < 0)
        froid_ = {secondes, pendant};
    else
        chauds_.push_back({secondes, pendant});
}

Mesure compteur(const benchmark::UserCounters& compteurs, const char* cle)
{
    const auto trouve = compteurs.find(cle);
    return trouve == compteurs.end() ? Mesure() : trouve->second.value;
}

std::string ecrire(Mesure mesure, int decimales, const char* unite)
{
    if (!mesure)
        return "not measured";
    char texte[64];
    std::snprintf(texte, sizeof texte, "%.*f%s%s", decimales, *mesure, *unite ? " " : "", unite);
    return texte;
}

Mesure rapport(Mesure a, Mesure b)
{
    if (!a || !b)
        return {};
    return *a / *b;
}

Temps tempsDesAppels(const std::vector<double>& appels)
{
    Temps temps;
    if (!appels.empty())
        temps.froid = appels.front();
    if (appels.size() > 1)
        temps.chaud = mediane({appels.begin() + 1, appels.end()});
    return temps;
}

int coeursDuCas(const benchmark::State& etat) { return int(compteur(etat.counters, "fils").value_or(0)); }

double mediane(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

FroidChaud::~FroidChaud()
{
    if (froid_.secondes >= 0) {
        etat_.counters["froid_ms"] = froid_.secondes * 1e3;
        etat_.counters["fautes_froid"] = froid_.compteurs.fautes;
        etat_.counters["cpu_froid_ms"] = froid_.compteurs.cpu * 1e3;
    }
    if (chauds_.empty())
        return;
    const auto chaud = [&](auto champ) {
        std::vector<double> v;
        for (const Appel& a : chauds_)
            v.push_back(champ(a));
        return mediane(v);
    };
    etat_.counters["chaud_ms"] = chaud([](const Appel& a) { return a.secondes; }) * 1e3;
    etat_.counters["fautes_chaud"] = chaud([](const Appel& a) { return a.compteurs.fautes; });
    etat_.counters["cpu_chaud_ms"] = chaud([](const Appel& a) { return a.compteurs.cpu; }) * 1e3;
}

std::int64_t picPendant(const std::function<void()>& travail)
{
    std::ofstream("/proc/self/clear_refs") << "5";  // peak := current
    // Warm buffers of the tile reserve and kept mappings of large rasters are
    // resident but free: what the work takes of them counts as its own.
    const std::int64_t avant = ligneStatut("VmRSS:") -
                               std::int64_t(moteur::ReserveTampons::commune().chauds() * moteur::ReserveTampons::taille) -
                               std::int64_t(moteur::ReserveGrandsRasters::commune().octetsGardes());
    travail();
    return std::max<std::int64_t>(0, ligneStatut("VmHWM:") - avant);
}

int executer(int argc, char** argv)
{
    const Occupation occupation = lireOccupation(argc, argv, 0);
    std::printf("Cœurs disponibles : %d (chaque cas tourne aussi sur 2). Chaque cas lie tous les fils du processus "
                "à ses cœurs (« fils_lies ») et limite le pool de fils de Qt à leur nombre (« pool_qt »).\n",
                moteur::coeursDisponibles());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (occupation.boucles > 0)
        std::printf("Every case runs %s.\n", condition(occupation).c_str());
    const BouclesOccupees boucles(occupation.boucles, occupation.nice);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

BouclesOccupees::BouclesOccupees(int nombre, int nice)
{
    // Each loop is a shell of its own, started by vfork and exec: a forked
    // copy of the bench would share its gigabytes of images copy-on-write,
    // and every page the bench writes afterwards would be copied first,
    // timing the copies rather than the work. The death signal and the
    // priority survive the exec.
    for (int i = 0; i < nombre; ++i) {
        const pid_t fils = vfork();
        if (fils == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Another program's: the kernel's slices, not the bench's.
            moteur::fixerTrancheCourte(false);
            setpriority(PRIO_PROCESS, 0, nice);
            execl("/bin/sh", "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (fils > 0)
            fils_.push_back(fils);
    }
}

BouclesOccupees::~BouclesOccupees()
{
    for (const pid_t f : fils_)
        kill(f, SIGKILL);
    for (const pid_t f : fils_)
        waitpid(f, nullptr, 0);
}

std::optional<std::string> prendreOption(int& argc, char** argv, const std::string& nom)
{
    const std::string prefixe = nom + "=";
    std::optional<std::string> valeur;
    int garde = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option.rfind(prefixe, 0) == 0)
            valeur = option.substr(prefixe.size());
        else
            argv[garde++] = argv[i];
    }
    argc = garde;
    return valeur;
}

Occupation lireOccupation(int& argc, char** argv, int boucles)
{
    Occupation o{boucles, 0};
    if (const auto boucles = prendreOption(argc, argv, "--boucles"))
        o.boucles = std::stoi(*boucles);
    if (const auto nice = prendreOption(argc, argv, "--boucles_nice"))
        o.nice = std::stoi(*nice);
    return o;
}

Mesure charge()
{
    double moyenne = 0;
    std::ifstream charges("/proc/loadavg");
    if (!(charges >> moyenne))
        return {};
    return moyenne;
}

std::string condition(Occupation occupation)
{
    std::string texte = "with no busy loops of its own";
    if (occupation.boucles > 0) {
        texte = "beside " + std::to_string(occupation.boucles) + " busy loops";
        if (occupation.nice != 0)
            texte += " at nice " + std::to_string(occupation.nice);
    }
    return texte + ", load " + ecrire(charge(), 1);
}

std::vector<Occupation> conditions(Occupation occupation)
{
    std::vector<Occupation> liste{{0, 0}};
    if (occupation.boucles > 0)
        liste.push_back(occupation);
    return liste;
}

}  // namespace banc
