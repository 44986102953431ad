/*
 * Turns a list of monitors into views: it keeps monitors with positive width and height, puts the
 * primary's area first, then adds every other area not yet listed.
 */
#include "MonitorLayout.h"

#include <algorithm>

namespace tavren {

namespace {

bool HasArea(const ScreenRect& rect) {
    return rect.Width > 0 && rect.Height > 0;
}

} // namespace

MonitorLayout LayOutMonitors(const std::vector<Monitor>& monitors) {
    std::vector<Monitor> usable;
    std::copy_if(monitors.begin(), monitors.end(), std::back_inserter(usable),
                 [](const Monitor& monitor) { return HasArea(monitor.Area); });
    if (usable.empty()) {
        return {};
    }
    const auto primary = std::find_if(usable.begin(), usable.end(),
                                      [](const Monitor& monitor) { return monitor.Primary; });
    // The primary's area goes in first, so the loop meets it again and skips it as a copy. Without
    // a primary, the first usable monitor takes its place.
    MonitorLayout layout{{primary != usable.end() ? primary->Area : usable.front().Area}};
    for (const Monitor& monitor : usable) {
        if (std::find(layout.Views.begin(), layout.Views.end(), monitor.Area) ==
            layout.Views.end()) {
            layout.Views.push_back(monitor.Area);
        }
    }
    return layout;
}

} // namespace tavren
