// When a mouse move ends the show: the renderer and the screensaver's show form both apply it.
#pragma once

#include <cstdint>

namespace tavren {

inline constexpr int64_t CursorExitDistance = 30;

// True when the cursor at (x, y) lies more than CursorExitDistance pixels from where it started,
// horizontally and vertically at once.
constexpr bool CursorLeftTheStart(int64_t startX, int64_t startY, int64_t x, int64_t y) {
    const int64_t dx = x > startX ? x - startX : startX - x;
    const int64_t dy = y > startY ? y - startY : startY - y;
    return dx > CursorExitDistance && dy > CursorExitDistance;
}

} // namespace tavren
