// --fps: the frames per second of the last whole second, drawn in the lower left corner of the
// frame before it is shown, in a small block font of its own.
#pragma once

#include <cstdint>

namespace tavren {

class FpsOverlay {
public:
    // Counts a frame at `seconds` (a monotonic clock) and draws the figure over a frame of
    // width x height with the frame's context current.
    void Draw(double seconds, int32_t width, int32_t height);

private:
    double SecondStart = -1;
    int Frames = 0;
    int Shown = 0;
};

} // namespace tavren
