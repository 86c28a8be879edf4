#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

namespace moteur {

// Mappings of large rasters (photo-sized layers, masks, results), kept for
// reuse once given back. A fresh mapping costs a page fault per 4 KiB on first
// touch: without reuse, each click of the wand or the bucket on a 24 Mpx photo
// faults in a new 24 MB mask (6 k faults) before any work. Given-back mappings
// stay in memory up to a bound in bytes; past it the oldest go back to the
// system. Safe to use from any thread.
class ReserveGrandsRasters {
public:
    struct Projection {
        void* octets = nullptr;
        std::size_t taille = 0;  // of the whole mapping, whole pages
    };

    // The process's reserve.
    static ReserveGrandsRasters& commune();

    explicit ReserveGrandsRasters(std::size_t octetsMax) : octetsMax_(octetsMax) {}
    ReserveGrandsRasters(const ReserveGrandsRasters&) = delete;
    ReserveGrandsRasters& operator=(const ReserveGrandsRasters&) = delete;
    ~ReserveGrandsRasters();

    // A mapping of at least `taille` bytes, its first `taille` bytes zero when
    // `vierge`, otherwise of unspecified content: a kept one of about that
    // size, else a fresh one (zero, its pages costing nothing until touched;
    // when none can be mapped, the kept ones are given back first). octets is
    // null when memory is exhausted.
    Projection prendre(std::size_t taille, bool vierge);
    // Gives back a mapping that `prendre` gave.
    void rendre(Projection projection);

    // Bytes of the mappings given back and kept.
    std::size_t octetsGardes() const;
    // Gives every kept mapping back to the system.
    void vider();

private:
    const std::size_t octetsMax_;
    mutable std::mutex verrou_;
    std::deque<Projection> gardees_;  // most recently given back last
    std::size_t octetsGardes_ = 0;
};

}  // namespace moteur
