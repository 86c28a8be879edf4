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
// stripes are finer, and the threads that run take the stripes of one put
// aside.
//
// A network look is some hundred and fifty loops of a millisecond each, one
// after the other. The thread that asks for a loop takes stripes too, then
// waits for the last ones without leaving its core: put to sleep there, it
// would queue behind a busy program for its core at every layer, and the
// look took a fifth longer beside eight busy loops. The other threads sleep
// between loops and are woken for each.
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

    // The threads and the loop they share. A change of the number of
    // threads puts a new team in place: loops running in the former one end
    // there.
    class Equipe;
    std::atomic<std::shared_ptr<Equipe>> equipe_;
};

}  // namespace moteur
