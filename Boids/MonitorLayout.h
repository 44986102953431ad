// The screen as the renderer sees it: monitors on one virtual screen, and which of them the
// renderer's window covers and which are blacked out.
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
    ScreenRect Renderer;
    // The other monitors, each covered by a plain black window while the renderer runs.
    std::vector<ScreenRect> Covers;

    bool operator==(const MonitorLayout&) const = default;
};

// The renderer takes the primary monitor (the first one when none is marked primary); every
// other monitor with an area of its own gets a cover. Monitors without area and copies of the
// renderer's rectangle (mirrored displays) get none. Without any monitor the layout is empty.
MonitorLayout LayOutMonitors(const std::vector<Monitor>& monitors);

} // namespace tavren
