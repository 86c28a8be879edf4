// Reading a drawing on other threads while its finished strokes merge on the
// main queue. Built with ThreadSanitizer in CI: a race fails it there even
// when the pixels happen to come out right.
#include <gtest/gtest.h>

#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <thread>
#include <cstdint>
#include <sys/resource.h>
#include <vector>

#include "AffiniteRestreinte.h"
#include "Dessins.h"
#include "engine/modele/Pravik.h"
#include "engine/socle/FilePrincipale.h"
#include "engine/socle/Parallele.h"
#include "engine/raster/Raster.h"

using namespace moteur;

namespace {

bool memesPixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && std::memcmp(a.constBits(), b.constBits(), std::size_t(a.sizeInBytes())) == 0;
}

// One stroke of seven points at random over the 1100 by 700 layer.
void peindreAuHasard(CalquePeinture& calque, std::mt19937& hasard, bool gomme = false)
{
    std::uniform_real_distribution<double> x(0, 1100), y(0, 700), teinte(0, 1);
    const Pinceau pinceau{{teinte(hasard), teinte(hasard), teinte(hasard), 1}, 24, 0.7, gomme};
    calque.debutTrait({x(hasard), y(hasard)}, 1, pinceau);
    for (int i = 0; i < 6; ++i)
        calque.ajouterAuTrait({x(hasard), y(hasard)}, 1);
    calque.finTrait();
}

// Runs `travail` on another thread while brush and eraser strokes go on,
// merging on the main queue `file`, until it is done and at least two strokes
// were made; then lets the queue finish. Gives the number of strokes.
template <class Travail>
int peindrePendant(FileManuelle& file, CalquePeinture& calque, std::mt19937& hasard, Travail travail)
{
    std::atomic<bool> fini = false;
    std::thread fil([&] {
        travail();
        fini = true;
    });
    int traits = 0;
    do {
        peindreAuHasard(calque, hasard, traits % 2 == 1);
        file.executerUne();
        ++traits;
    } while (!fini || traits < 2);
    fil.join();
    file.executerTout();
    return traits;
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

    for (int tour = 0; tour < 40; ++tour) {
        peindreAuHasard(*calque, hasard);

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
        EXPECT_FALSE(tuile.trait);
    installerFilePrincipale(nullptr);
}

// A save makes its package from the snapshot on another thread while brush
// and eraser strokes go on, merging on the main queue into the very tiles the
// snapshot shares: the package holds the drawing as it was when the snapshot
// was taken, and the drawing keeps every edit.
TEST(Concurrence, ASaveWritesTheSnapshotWhileTheDrawingIsPaintedOn)
{
    FileManuelle file;
    installerFilePrincipale(&file);
    file.pasParLecture(0.001);
    Pravik d(1100, 700, Fond::blanc, 1);
    auto calque = ajouterCalque(d);
    calque->calque();
    std::mt19937 hasard(23);
    for (int i = 0; i < 4; ++i)
        peindreAuHasard(*calque, hasard);
    peindreAuHasard(*calque, hasard);  // still merging when the snapshot is taken

    const QImage avant = calque->image();
    const Instantane instantane = d.instantane();
    std::optional<ResultatFichier<Enveloppe>> paquet;
    const int traits = peindrePendant(file, *calque, hasard, [&] { paquet = Pravik::paquet(instantane); });

    ASSERT_TRUE(paquet && *paquet);
    const auto relu = Pravik::lire(**paquet);
    ASSERT_TRUE(relu) << relu.erreur().message.toStdString();
    EXPECT_TRUE(memesPixels((*relu)->calques()[0]->image(), avant));
    EXPECT_FALSE(memesPixels(calque->image(), avant)) << traits << " strokes";
    installerFilePrincipale(nullptr);
}

// A blur box's source is made on another thread from what lay under the box
// when it was asked for, while strokes go on merging into the tiles it reads:
// it comes out as it would have then, and the drawing keeps every edit.
TEST(Concurrence, ABoxSourceIsMadeFromTheDrawingAsItWasWhenAskedFor)
{
    FileManuelle file;
    installerFilePrincipale(&file);
    file.pasParLecture(0.001);
    Pravik d(1100, 700, Fond::blanc, 1);
    auto calque = ajouterCalque(d);
    calque->calque();
    std::mt19937 hasard(31);
    for (int i = 0; i < 4; ++i)
        peindreAuHasard(*calque, hasard);
    file.executerTout();
    const Objet boite = Objet::creer(Genre::flou, {100, 100}, {1000, 600}, Teinte::noir(), 0, 0);
    d.elements.emplace_back(boite);
    const Ressources attendues = d.ressourcesDe(boite);
    ASSERT_TRUE(attendues.floue);

    const auto fabriquer = d.preparerRessourcesDe(boite);
    std::optional<Ressources> faites;
    const int traits = peindrePendant(file, *calque, hasard, [&] { faites = fabriquer(); });

    ASSERT_TRUE(faites && faites->floue);
    EXPECT_EQ(faites->zoneEffets, attendues.zoneEffets);
    EXPECT_TRUE(memesPixels(*faites->floue, *attendues.floue));
    EXPECT_FALSE(memesPixels(*d.ressourcesDe(boite).floue, *attendues.floue)) << traits << " strokes";
    installerFilePrincipale(nullptr);
}

// The parallel workers are shared by every caller: calls from several threads
// at once, bands that run parallel work of their own, and a band that throws
// in one of them must all end, each caller with its own result.
TEST(Concurrence, ParallelCallsFromSeveralThreadsAndFromBands)
{
    constexpr int appelants = 4, externes = 16, internes = 100;
    std::atomic<int> elements = 0, erreurs = 0;
    const auto appeler = [&](int appelant) {
        try {
            enParallele(externes, [&](int debut, int fin) {
                for (int i = debut; i < fin; ++i)
                    enParallele(internes, [&](int d, int f) {
                        if (appelant == 0 && i == externes - 1 && f == internes)
                            throw std::bad_alloc();
                        elements += f - d;
                    }, 1);
            }, 1);
        } catch (const std::bad_alloc&) {
            ++erreurs;
        }
    };
    std::vector<std::thread> fils;
    for (int i = 0; i < appelants; ++i)
        fils.emplace_back(appeler, i);
    for (auto& f : fils)
        f.join();
    EXPECT_EQ(erreurs, 1);
    // Only the throwing inner band is missing, and it is the last of its call.
    EXPECT_GT(elements, appelants * externes * internes - internes);
    EXPECT_LT(elements, appelants * externes * internes);
}

// On every core, each stream's steps still run once each, in order, one at a
// time, each seeing what the one before did on whatever thread it ran.
TEST(Concurrence, InterleavedStreamsRunTheirStepsInOrderOneAtATime)
{
    const int flux = 2 * coeursDisponibles() + 1;
    constexpr int longueur = 200;
    std::vector<std::atomic<bool>> enCours(static_cast<std::size_t>(flux));
    std::vector<int> faits(static_cast<std::size_t>(flux));  // each written by one step at a time
    std::atomic<int> chevauchements = 0;
    entrelacer(flux, [&](int f) {
        if (enCours[std::size_t(f)].exchange(true))
            ++chevauchements;
        const bool encore = ++faits[std::size_t(f)] < longueur + f;
        enCours[std::size_t(f)] = false;
        return encore;
    });
    EXPECT_EQ(chevauchements, 0);
    for (int f = 0; f < flux; ++f)
        EXPECT_EQ(faits[std::size_t(f)], longueur + f);
}

// A long task no one waits for runs below its caller's priority, and so does
// the parallel work it hands out; one the user waits for runs at it, even
// after a task below it ran; the caller's own parallel work, asked for
// afterwards, still runs at the caller's priority. Each call has two bands
// that wait for each other, so that a worker runs one of them.
TEST(Concurrence, LongTasksRunBelowTheCallersPriorityUnlessTheUserWaitsForThem)
{
    if (coeursDisponibles() < 2)
        GTEST_SKIP() << "one core: every band runs on its caller";
    const auto prioritesDesBandes = [] {
        std::mutex verrou;
        std::condition_variable arrivee;
        std::vector<int> priorites;
        enParallele(2, [&](int, int) {
            std::unique_lock tenu(verrou);
            priorites.push_back(getpriority(PRIO_PROCESS, 0));
            arrivee.notify_all();
            arrivee.wait_for(tenu, std::chrono::seconds(30), [&] { return priorites.size() == 2; });
        }, 1);
        return priorites;
    };
    const int appelant = getpriority(PRIO_PROCESS, 0);
    const int dessous = std::min(appelant + 10, 19);
    const auto prioritesDUneTache = [&](Attente attente) {
        std::vector<int> priorites;
        enArrierePlan([&] {
            priorites = prioritesDesBandes();
            priorites.push_back(getpriority(PRIO_PROCESS, 0));
        }, attente).waitForFinished();
        return priorites;
    };

    EXPECT_EQ(prioritesDUneTache(Attente::personne), std::vector<int>(3, dessous));
    EXPECT_EQ(prioritesDUneTache(Attente::utilisateur), std::vector<int>(3, appelant));
    EXPECT_EQ(prioritesDesBandes(), std::vector<int>(2, appelant));
}

// Qt's pool, handed tasks from a lowered task as Qt's image code does, still
// runs the window's tasks at the window's priority afterwards.
TEST(Concurrence, QtsPoolKeepsTheCallersPriorityAfterALoweredTaskUsedIt)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "Qt is not built with ThreadSanitizer, which cannot see its pool hand a task to a thread";
#endif
    const int appelant = getpriority(PRIO_PROCESS, 0);
    // (Not waitForDone, which ends the pool's threads.)
    const auto prioritesDuPoolQt = [] {
        std::mutex verrou;
        std::condition_variable arrivee;
        std::vector<int> priorites;
        int finies = 0;
        const int n = QThreadPool::globalInstance()->maxThreadCount();
        for (int i = 0; i < n; ++i)
            QThreadPool::globalInstance()->start([&] {
                std::unique_lock tenu(verrou);
                priorites.push_back(getpriority(PRIO_PROCESS, 0));
                arrivee.notify_all();
                arrivee.wait_for(tenu, std::chrono::seconds(30), [&] { return int(priorites.size()) == n; });
                ++finies;
                arrivee.notify_all();
            });
        std::unique_lock tenu(verrou);
        arrivee.wait(tenu, [&] { return finies == n; });
        return priorites;
    };
    enArrierePlan([&] { prioritesDuPoolQt(); }).waitForFinished();
    EXPECT_EQ(prioritesDuPoolQt(), std::vector<int>(QThreadPool::globalInstance()->maxThreadCount(), appelant));
}

// On a busy machine the kernel now and then leaves a thread waiting for its
// core while it holds a band: the other threads take the rest of the work,
// and that band holds back only a small part of it.
TEST(Concurrence, ABandHeldUpHoldsBackLittleOfTheWork)
{
    if (coeursDisponibles() < 2)
        GTEST_SKIP() << "one core: every band runs on its caller";
    const AffiniteRestreinte deux(2);
    constexpr int n = 800;
    std::mutex verrou;
    std::condition_variable avance;
    int faits = 0;
    std::optional<int> retenue;
    enParallele(n, [&](int debut, int fin) {
        std::unique_lock tenu(verrou);
        if (!retenue) {
            retenue = fin - debut;
            avance.wait_for(tenu, std::chrono::seconds(30), [&] { return faits == n - *retenue; });
            return;
        }
        faits += fin - debut;
        avance.notify_all();
    }, 1);
    ASSERT_TRUE(retenue);
    EXPECT_EQ(faits, n - *retenue);
    EXPECT_LE(*retenue, n / 4) << "half of an even share of two threads";
}

// The short slices a thread asks for pass to the threads it starts from then
// on (the programs ask before starting any), and asked back, the kernel's
// own slice returns (the bench's busy loops are other programs).
TEST(Concurrence, ShortSlicesPassToTheThreadsStartedAfterwards)
{
    std::optional<std::uint64_t> avant, demandee, heritee, rendue;
    std::thread([&] {
        avant = trancheDuFil();
        fixerTrancheCourte(true);
        demandee = trancheDuFil();
        std::thread([&] { heritee = trancheDuFil(); }).join();
        fixerTrancheCourte(false);
        rendue = trancheDuFil();
    }).join();
    ASSERT_TRUE(avant && demandee && heritee && rendue);
    if (*demandee == *avant)
        GTEST_SKIP() << "a kernel without slices of a thread's own (before 6.12)";
    EXPECT_EQ(*demandee, 100'000u);
    EXPECT_EQ(*heritee, *demandee);
    EXPECT_EQ(*rendue, *avant);
}
