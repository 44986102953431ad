// What GLX tells of an X window's visual, for the tests that look at another program's window.
#pragma once

#include <string>

namespace tavren::e2e {

// The samples a pixel of the window's visual has (0 without multisampling); -1 when the window
// or its visual cannot be read.
int VisualSamples(const std::string& displayName, unsigned long window);

} // namespace tavren::e2e
