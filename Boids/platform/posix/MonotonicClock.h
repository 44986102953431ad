// The renderer's clock on Linux: CLOCK_MONOTONIC, read as a counter of nanoseconds.
#pragma once

#include "../../Timer.h"

namespace tavren {

class MonotonicClock final : public ClockSource {
public:
    bool CounterFrequency(int64_t& frequency) override;
    int64_t CounterReading() override;
    uint32_t MillisecondTime() override;
};

// Sleeps `seconds` on CLOCK_MONOTONIC. A signal that comes meanwhile cuts the sleep short when
// `stopped`, asked then, says so; otherwise the sleep goes on to its end.
void SleepMonotonic(double seconds, bool (*stopped)());

} // namespace tavren
