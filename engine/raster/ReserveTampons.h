#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace moteur {

// Buffers of one tile's size (256 KiB), kept for reuse. A tile is just above
// malloc's mmap threshold, so without reuse every tile and every copy of one
// made for undo would be a fresh mapping whose pages fault in one by one on
// first touch, which costs more than the drawing itself. Buffers come from
// large mappings of ordinary pages (huge pages stall the first touch while
// the kernel compacts memory); returned buffers stay warm up to a bound,
// beyond which their pages go back to the system (the address range is kept
// and comes back zeroed). Giving pages back costs a system call per buffer,
// tens of milliseconds when a large drawing's tiles go at once (its window
// closed): a thread of the reserve's own does it, and the thread that gave
// them back goes on. Safe to use from any thread.
class ReserveTampons {
public:
    static constexpr std::size_t taille = std::size_t(256) << 10;

    // The process's reserve.
    static ReserveTampons& commune();

    explicit ReserveTampons(std::size_t chaudsMax) : chaudsMax_(chaudsMax) {}
    ~ReserveTampons();
    ReserveTampons(const ReserveTampons&) = delete;
    ReserveTampons& operator=(const ReserveTampons&) = delete;

    // A buffer of `taille` bytes, all zero when `vierge`, otherwise of
    // unspecified content. Never null: throws std::bad_alloc when memory is
    // exhausted.
    void* prendre(bool vierge);
    // Gives back a buffer that `prendre` gave.
    void rendre(void* tampon);

    // Free buffers whose pages are still in memory, and those given back.
    std::size_t chauds() const;
    std::size_t froids() const;
    // Returns once the buffers in excess given back so far have lost their pages.
    void attendreLiberation();

private:
    void agrandir();  // maps a new block of buffers, all cold
    void liberer();   // the releasing thread: gives back the pages of those in excess

    const std::size_t chaudsMax_;
    mutable std::mutex verrou_;
    std::vector<void*> chauds_;  // most recently returned last
    std::vector<void*> froids_;  // zero pages, not in memory
    std::vector<void*> enTrop_;  // past the warm bound, their pages still in memory until released
    std::condition_variable aLiberer_;
    std::condition_variable liberes_;  // told when a lot's pages are given back
    bool libereEnCours_ = false;       // a lot taken from enTrop_ is being released
    bool fin_ = false;
    std::thread liberateur_;  // started at the first buffer in excess
};

}  // namespace moteur
