// Which monitor the renderer's window covers and which are blacked out.
#pragma once

#include "RendererShell.h"

#include <vector>

namespace tavren {

struct Monitor {
    ScreenRect Area;
    bool Primary = false;
};

struct MonitorLayout {
    ScreenRect Renderer;
    // The other monitors, each covered by a plain black window while the renderer runs.
    std::vector<ScreenRect> Covers;
};

// The renderer takes the primary monitor (the first one when none is marked primary); every
// other monitor with an area of its own gets a cover. Monitors without area and copies of the
// renderer's rectangle (mirrored displays) get none. Without any monitor, the renderer takes
// `whole`, the screen as the system reports it.
MonitorLayout LayOutMonitors(const std::vector<Monitor>& monitors, const ScreenRect& whole);

} // namespace tavren
