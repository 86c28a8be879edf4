#pragma once

#include <sys/resource.h>

#include <cstdint>

namespace moteur {

// What the kernel has counted of this process so far, for the tests and
// benches that check its page faults, memory or CPU time.
inline rusage usageDuProcessus()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// Page faults, minor and major.
inline long fautesDePages(const rusage& usage = usageDuProcessus()) { return usage.ru_minflt + usage.ru_majflt; }

// The peak resident memory, in bytes.
inline std::int64_t memoireMaximale() { return std::int64_t(usageDuProcessus().ru_maxrss) * 1024; }

// CPU seconds of all threads, user and system.
inline double secondesProcesseur(const rusage& usage = usageDuProcessus())
{
    const auto secondes = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return secondes(usage.ru_utime) + secondes(usage.ru_stime);
}

}  // namespace moteur
