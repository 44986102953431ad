// The screen as the renderer sees it: monitors on one virtual screen, and the views of the scene
// that the renderer shows on them.
#pragma once

#include <cstdint>
#include <vector>

namespace tavren {

// A rectangle of the virtual screen; monitors other than the first may lie at negative
// coordinates.
struct ScreenRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    bool operator==(const ScreenRect&) const = default;
};

struct Monitor {
    ScreenRect Area;
    bool Primary = false;
};

struct MonitorLayout {
    // One view of the scene per monitor, each in a window of its own over the monitor's area.
    // The first is the primary monitor's: it is drawn first, and the run's frames are paced by
    // it.
    std::vector<ScreenRect> Views;

    bool operator==(const MonitorLayout&) const = default;
};

// The primary monitor (the first one when none is marked primary) gets the first view; every
// other monitor with an area of its own gets one after it, in the order listed. Monitors
// without area and copies of an area already shown (mirrored displays) get none. Without any
// monitor the layout is empty.
MonitorLayout LayOutMonitors(const std::vector<Monitor>& monitors);

} // namespace tavren
