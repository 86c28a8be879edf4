/*
 * Splits a range of items into contiguous bands and runs them on several threads, the caller's
 * included. The number of bands is bounded by the cores the process may use: the smaller of its
 * CPU affinity and its control group quota, rounded up to whole cores. Quota files that are absent
 * or hold no number count as no limit, leaving the affinity to decide.
 */
#include "plateforme/Parallele.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <algorithm>
#include <charconv>
#include <exception>
#include <mutex>
#include <system_error>
#include <sched.h>
#include <thread>
#include <vector>

namespace moteur {

namespace {

QByteArray lireFichier(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// The whole text must be a number, so "max" or an empty file gives no value.
std::optional<long long> entier(std::string_view texte)
{
    long long v = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), v);
    if (erreur != std::errc() || fin != texte.data() + texte.size())
        return std::nullopt;
    return v;
}

// Rounds up, so a quota of 150000 over a period of 100000 counts as 2 cores. A quota of -1, the v1
// way of saying unlimited, gives no value.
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
        // Climbs one level, "/a/b" to "/a" to the empty path, which reads the root itself and ends
        // the loop. The floor of 0 covers a path without a slash.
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
        // The unified hierarchy's entry has the form "0::/path"; v1 entries name their controllers
        // in the second field, which also serves as the directory name below.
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

int coeursAffinite()
{
    cpu_set_t ensemble;
    CPU_ZERO(&ensemble);
    // On failure the hardware count is used, which may be 0 when unknown, hence the floor of 1.
    if (sched_getaffinity(0, sizeof ensemble, &ensemble) != 0)
        return int(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, CPU_COUNT(&ensemble));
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

int coeursDisponibles()
{
    // The quota is read once (it takes file reads and seldom changes); the
    // affinity is a cheap system call and is what tests and `taskset` change.
    static const std::optional<int> quota = quotaCgroup();
    return std::max(1, std::min(coeursAffinite(), quota.value_or(1 << 16)));
}

void enParallele(int n, const std::function<void(int, int)>& bande, int minimum)
{
    if (n <= 0)
        return;
    // Small ranges get fewer bands: 100 items with a minimum of 30 make at most 3. Below the
    // minimum the quotient is 0, raised to one band.
    const int bandes = std::clamp(n / std::max(minimum, 1), 1, coeursDisponibles());
    if (bandes == 1) {
        bande(0, n);
        return;
    }
    std::exception_ptr erreur;
    std::mutex verrou;
    // An exception leaving a thread's function would end the program, so the first is kept for the
    // caller and the other bands still run to their end.
    const auto garde = [&](int debut, int fin) {
        try {
            bande(debut, fin);
        } catch (...) {
            std::lock_guard g(verrou);
            if (!erreur)
                erreur = std::current_exception();
        }
    };
    std::vector<std::thread> fils;
    // Reserved beforehand so that growing the vector cannot fail while threads are running:
    // destroying an unjoined thread ends the program.
    fils.reserve(std::size_t(bandes));
    // Rounding up may leave fewer bands than planned: 5 items in 4 bands give steps of 2, hence
    // 0-2, 2-4 and 4-5.
    const int pas = (n + bandes - 1) / bandes;
    for (int debut = pas; debut < n; debut += pas) {
        const int fin = std::min(n, debut + pas);
        try {
            fils.emplace_back(garde, debut, fin);
        } catch (const std::system_error&) {
            garde(debut, fin);  // no thread to be had (memory short): the band runs here
        }
    }
    garde(0, std::min(n, pas));
    // The threads refer to this call's locals, so all are joined before any exception is rethrown;
    // `erreur` can then be read without the lock.
    for (auto& f : fils)
        f.join();
    if (erreur)
        std::rethrow_exception(erreur);
}

}  // namespace moteur
