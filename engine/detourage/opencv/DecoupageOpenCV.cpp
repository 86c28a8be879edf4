#include "engine/detourage/opencv/DecoupageOpenCV.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <opencv2/core/utility.hpp>
#include <system_error>
#include <thread>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace moteur {

namespace {

// The thread's place in its team: 0 for the thread that asks for loops.
thread_local int placeDuFil = 0;

// A moment's wait in a loop that polls, leaving the core's resources to its
// other hardware thread.
inline void patienter()
{
#ifdef __SSE2__
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

class DecoupageOpenCV::Equipe {
public:
    explicit Equipe(int fils) : fils_(std::max(1, fils))
    {
        // A thread that cannot be started (memory short) leaves its stripes
        // to the others.
        try {
            for (int place = 1; place < fils_; ++place)
                aides_.emplace_back([this, place] { aider(place); });
        } catch (const std::system_error&) {
        }
    }

    ~Equipe()
    {
        fin_.store(true);
        tour_.fetch_add(1, std::memory_order_release);
        tour_.notify_all();
        for (std::thread& aide : aides_)
            aide.join();
    }

    Equipe(const Equipe&) = delete;
    Equipe& operator=(const Equipe&) = delete;

    int fils() const { return fils_; }

    void executer(int taches, FN_parallel_for_body_cb_t corps, void* donnees)
    {
        const std::lock_guard unAppel(appel_);
        corps_ = corps;
        donnees_ = donnees;
        taches_.store(taches, std::memory_order_relaxed);
        finies_.store(0, std::memory_order_relaxed);
        const std::uint32_t tour = tour_.load(std::memory_order_relaxed) + 1;
        prochaine_.store(std::uint64_t(tour) << 32, std::memory_order_release);
        tour_.store(tour, std::memory_order_release);
        tour_.notify_all();
        while (faireUneBande()) {
        }
        while (finies_.load(std::memory_order_acquire) < taches)
            patienter();
    }

private:
    // Claims the next stripe of the loop under way and runs it; false when
    // none is left. (OpenCV's body catches what a stripe throws and throws it
    // again to the caller once the loop is done.)
    bool faireUneBande()
    {
        std::uint64_t mot = prochaine_.load(std::memory_order_acquire);
        int bande = 0;
        do {
            bande = int(std::uint32_t(mot));
            if (bande >= taches_.load(std::memory_order_relaxed))
                return false;
        } while (!prochaine_.compare_exchange_weak(mot, mot + 1, std::memory_order_acq_rel, std::memory_order_acquire));
        corps_(bande, bande + 1, donnees_);
        finies_.fetch_add(1, std::memory_order_release);
        return true;
    }

    void aider(int place)
    {
        placeDuFil = place;
        std::uint32_t vu = 0;
        for (;;) {
            tour_.wait(vu, std::memory_order_acquire);
            vu = tour_.load(std::memory_order_acquire);
            if (fin_.load())
                return;
            while (faireUneBande()) {
            }
        }
    }

    const int fils_;
    std::vector<std::thread> aides_;
    std::mutex appel_;  // one loop at a time
    std::atomic<bool> fin_{false};
    // The loop the helpers are woken for, counted.
    std::atomic<std::uint32_t> tour_{0};
    // The loop under way (high half) and its next stripe (low half). A
    // stripe is claimed by moving the word on from the value read: a thread
    // that read it during a former loop fails, even once the next loop's
    // count has come back to the stripe it read.
    std::atomic<std::uint64_t> prochaine_{0};
    std::atomic<int> taches_{0};
    std::atomic<int> finies_{0};
    // The loop's body, set before its stripes are handed out.
    FN_parallel_for_body_cb_t corps_ = nullptr;
    void* donnees_ = nullptr;
};

DecoupageOpenCV::DecoupageOpenCV() : equipe_(std::make_shared<Equipe>(cv::getNumThreads())) {}

DecoupageOpenCV::~DecoupageOpenCV() = default;

DecoupageOpenCV& DecoupageOpenCV::installe()
{
    static const std::shared_ptr<DecoupageOpenCV> decoupage = [] {
        std::shared_ptr<DecoupageOpenCV> d(new DecoupageOpenCV);
        cv::parallel::setParallelForBackend(d, false);
        return d;
    }();
    return *decoupage;
}

int DecoupageOpenCV::fils() const { return equipe_.load()->fils(); }

void DecoupageOpenCV::parallel_for(int taches, FN_parallel_for_body_cb_t corps, void* donnees)
{
    equipe_.load()->executer(taches, corps, donnees);
}

int DecoupageOpenCV::getThreadNum() const { return placeDuFil; }

int DecoupageOpenCV::setNumThreads(int fils) { return equipe_.exchange(std::make_shared<Equipe>(fils))->fils(); }

}  // namespace moteur
