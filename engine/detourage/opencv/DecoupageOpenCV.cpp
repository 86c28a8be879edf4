#include "engine/detourage/opencv/DecoupageOpenCV.h"

#include <algorithm>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#include <opencv2/core/utility.hpp>

namespace moteur {

struct DecoupageOpenCV::Arene {
    explicit Arene(int n) : fils(std::max(1, n)), arene(fils) {}
    const int fils;
    tbb::task_arena arene;
};

DecoupageOpenCV::DecoupageOpenCV() : arene_(std::make_shared<Arene>(cv::getNumThreads())) {}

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

int DecoupageOpenCV::fils() const { return arene_.load()->fils; }

void DecoupageOpenCV::parallel_for(int taches, FN_parallel_for_body_cb_t corps, void* donnees)
{
    // Each stripe a task of its own: the finer stripes are there to be taken
    // one by one by whichever thread runs.
    const std::shared_ptr<Arene> a = arene_.load();
    a->arene.execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<int>(0, taches, 1),
            [&](const tbb::blocked_range<int>& r) { corps(r.begin(), r.end(), donnees); },
            tbb::simple_partitioner());
    });
}

int DecoupageOpenCV::getThreadNum() const { return tbb::this_task_arena::current_thread_index(); }

int DecoupageOpenCV::setNumThreads(int fils) { return arene_.exchange(std::make_shared<Arene>(fils))->fils; }

}  // namespace moteur
