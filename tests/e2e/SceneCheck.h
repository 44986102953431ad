// Whether a screenshot shows the renderer's scene, for the tests that see it through another
// program's window (a host window, XScreenSaver's).
#pragma once

#include "tools/PngFile.h"

namespace tavren::e2e {

// Sand across the bottom rows and the deep blue background strip across the top ones.
bool LooksLikeTheScene(const RgbaPicture& picture);

} // namespace tavren::e2e
