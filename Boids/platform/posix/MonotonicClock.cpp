/*
 * Reads CLOCK_MONOTONIC as a single nanosecond count that backs the renderer's clock and its
 * sleep, so the counter frequency is fixed at one billion per second.
 */
#include "MonotonicClock.h"

#include <cerrno>
#include <time.h>

namespace tavren {

namespace {

constexpr int64_t NanosecondsPerSecond = 1'000'000'000;

int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

} // namespace

bool MonotonicClock::CounterFrequency(int64_t& frequency) {
    frequency = NanosecondsPerSecond;
    return true;
}

int64_t MonotonicClock::CounterReading() {
    return MonotonicNanoseconds();
}

// Truncating to 32 bits makes the millisecond count wrap about every 49.7 days.
uint32_t MonotonicClock::MillisecondTime() {
    return static_cast<uint32_t>(MonotonicNanoseconds() / 1'000'000);
}

void SleepMonotonic(double seconds, bool (*stopped)()) {
    const int64_t until =
        MonotonicNanoseconds() + static_cast<int64_t>(seconds * NanosecondsPerSecond);
    timespec wake{};
    wake.tv_sec = static_cast<time_t>(until / NanosecondsPerSecond);
    wake.tv_nsec = static_cast<long>(until % NanosecondsPerSecond);
    // The deadline is absolute, so a sleep resumed after a signal still ends at the first wake
    // time rather than waiting the full span again.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR &&
           (stopped == nullptr || !stopped())) {
    }
}

} // namespace tavren
