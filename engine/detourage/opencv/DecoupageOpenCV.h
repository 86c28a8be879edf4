#pragma once

#include <atomic>
#include <memory>
#include <opencv2/core/parallel/parallel_backend.hpp>

namespace moteur {

// How OpenCV shares its loops among threads in the subject-lifting module.
// The network's layers cut their work into as many stripes as OpenCV says it
// has threads, and each layer waits for its last stripe: when other programs
// take the cores, a thread put aside holds the whole layer up with its stripe
// (a network look took four times as long beside eight busy loops as quiet,
// not twice). This backend runs the loops on as many threads as OpenCV's own
// does, but tells the layers it has `bandesParFil` times as many: the
// stripes are finer, the threads that run take the stripes of one put aside,
// and the task scheduler is asked for no more threads than there are cores.
class DecoupageOpenCV final : public cv::parallel::ParallelForAPI {
public:
    static constexpr int bandesParFil = 3;

    // OpenCV's backend from the first call on, on as many threads as it had.
    static DecoupageOpenCV& installe();
    ~DecoupageOpenCV() override;

    // The threads the loops run on (what the layers are told is
    // `bandesParFil` times as many).
    int fils() const;

    void parallel_for(int taches, FN_parallel_for_body_cb_t corps, void* donnees) override;
    int getThreadNum() const override;
    int getNumThreads() const override { return fils() * bandesParFil; }
    int setNumThreads(int fils) override;
    const char* getName() const override { return "pravik"; }

private:
    DecoupageOpenCV();

    // The task scheduler's arena and its threads (kept out of this header:
    // the scheduler's headers and Qt's keywords clash). A change of the
    // number of threads puts a new one in place: loops running in the former
    // one end there.
    struct Arene;
    std::atomic<std::shared_ptr<Arene>> arene_;
};

}  // namespace moteur
