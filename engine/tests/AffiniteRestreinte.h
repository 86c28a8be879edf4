#pragma once

#include <sched.h>

// Keeps the calling thread, and the threads it starts, on its first `nombre`
// allowed CPUs while it lives: the engine then believes it has `nombre`
// cores, as under `taskset`.
class AffiniteRestreinte {
public:
    explicit AffiniteRestreinte(int nombre)
    {
        sched_getaffinity(0, sizeof avant_, &avant_);
        cpu_set_t reduit;
        CPU_ZERO(&reduit);
        for (int cpu = 0, pris = 0; cpu < CPU_SETSIZE && pris < nombre; ++cpu) {
            if (CPU_ISSET(cpu, &avant_)) {
                CPU_SET(cpu, &reduit);
                ++pris;
            }
        }
        sched_setaffinity(0, sizeof reduit, &reduit);
    }
    ~AffiniteRestreinte() { sched_setaffinity(0, sizeof avant_, &avant_); }
    AffiniteRestreinte(const AffiniteRestreinte&) = delete;
    AffiniteRestreinte& operator=(const AffiniteRestreinte&) = delete;

private:
    cpu_set_t avant_;
};
