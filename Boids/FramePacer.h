// Holds the frame rate at no more than a given number of frames per second by waiting, evenly:
// each frame is due one period after the one before it was due. A frame that comes late is not
// made up for, so a machine that cannot keep the rate draws frames back to back as before.
#pragma once

namespace tavren {

// The renderer's frame rate: the school takes one step per frame, so this is its speed on every
// display, whatever the display's refresh rate.
inline constexpr double PacedFramesPerSecond = 60.0;

class FramePacer {
public:
    explicit FramePacer(double framesPerSecond = PacedFramesPerSecond)
        : Period(1.0 / framesPerSecond) {}

    // Called when a frame has been shown, with the time now in seconds of a monotonic clock:
    // how long to wait before the next frame starts (0 when it is due or late).
    double WaitAfterFrame(double now) {
        if (!Started) {
            Started = true;
            Due = now;
            return 0;
        }
        const double next = Due + Period;
        if (now >= next) {
            Due = now;
            return 0;
        }
        Due = next;
        return next - now;
    }

private:
    double Period;
    double Due = 0;
    bool Started = false;
};

} // namespace tavren
