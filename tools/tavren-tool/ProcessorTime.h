// The processor time of this process, for the benchmarks.
#pragma once

#include <time.h>

namespace tavren::tool {

// Seconds of processor time used so far by every thread of this process (the GL driver's too).
inline double ProcessorSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

} // namespace tavren::tool
