// OpenCV's loops on the subject-lifting module's own threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/detourage/opencv/DecoupageOpenCV.h"

using moteur::DecoupageOpenCV;

namespace {

// Until every one of `attendus` threads has arrived, or a generous bound.
void rendezVous(std::atomic<int>& arrives, int attendus)
{
    ++arrives;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (arrives.load() < attendus && std::chrono::steady_clock::now() < limite)
        std::this_thread::yield();
}

}  // namespace

TEST(DecoupageOpenCV, EveryStripeRunsOnceAndAllTheThreadsTakePartWhateverTheirNumber)
{
    DecoupageOpenCV& decoupage = DecoupageOpenCV::installe();
    for (const int fils : {4, 1, 3}) {
        SCOPED_TRACE(fils);
        cv::setNumThreads(fils);
        ASSERT_EQ(decoupage.fils(), fils);
        EXPECT_EQ(cv::getNumThreads(), fils * DecoupageOpenCV::bandesParFil);
        // Loops back to back, as a network's layers come: each stripe once,
        // never one of a former loop.
        for (int boucle = 0; boucle < 200; ++boucle) {
            std::vector<std::atomic<int>> fois(997);
            cv::parallel_for_(cv::Range(0, int(fois.size())), [&](const cv::Range& r) {
                for (int i = r.start; i < r.end; ++i)
                    ++fois[std::size_t(i)];
            });
            for (std::size_t i = 0; i < fois.size(); ++i)
                ASSERT_EQ(fois[i].load(), 1) << "loop " << boucle << ", item " << i;
        }
        // As many stripes as threads, each held until all are under way:
        // every thread of the team takes one, each in its own place.
        std::atomic<int> arrives = 0;
        std::mutex verrou;
        std::set<int> places;
        cv::parallel_for_(cv::Range(0, fils), [&](const cv::Range&) {
            rendezVous(arrives, fils);
            const std::lock_guard tenu(verrou);
            places.insert(cv::getThreadNum());
        }, fils);
        std::set<int> toutes;
        for (int place = 0; place < fils; ++place)
            toutes.insert(place);
        EXPECT_EQ(arrives.load(), fils);
        EXPECT_EQ(places, toutes);
    }
}

TEST(DecoupageOpenCV, WhatAStripeThrowsReachesTheCallerAndTheNextLoopRuns)
{
    DecoupageOpenCV::installe();
    cv::setNumThreads(4);
    EXPECT_THROW(cv::parallel_for_(cv::Range(0, 64), [](const cv::Range& r) {
        if (r.start <= 40 && 40 < r.end)
            throw std::runtime_error("bande 40");
    }), std::exception);
    std::atomic<int> faits = 0;
    cv::parallel_for_(cv::Range(0, 64), [&](const cv::Range& r) { faits += r.size(); });
    EXPECT_EQ(faits.load(), 64);
}
