// The renderer's clock on Windows: the high-resolution performance counter, and timeGetTime's
// milliseconds where there is no counter.
#pragma once

#include "../../Timer.h"

namespace tavren {

class PerformanceCounterClock final : public ClockSource {
public:
    bool CounterFrequency(int64_t& frequency) override;
    int64_t CounterReading() override;
    uint32_t MillisecondTime() override;
};

} // namespace tavren
