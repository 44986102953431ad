/*
 * Answers the clock source's three queries from Windows: the performance counter's tick rate, its
 * current tick, and timeGetTime's millisecond count.
 */
#include "PerformanceCounterClock.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <mmsystem.h>

namespace tavren {

bool PerformanceCounterClock::CounterFrequency(int64_t& frequency) {
    LARGE_INTEGER value{};
    // On failure the caller's frequency is left as it was, so the result must be checked before
    // the value is used.
    if (!QueryPerformanceFrequency(&value)) {
        return false;
    }
    frequency = value.QuadPart;
    return true;
}

int64_t PerformanceCounterClock::CounterReading() {
    LARGE_INTEGER value{};
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

uint32_t PerformanceCounterClock::MillisecondTime() {
    return timeGetTime();
}

} // namespace tavren
