// The caustic light's frames: how many there are and the bitmap each is read from. The
// screensaver writes these files, the sea floor's material reads them, and the build counts the
// pictures it carries from CausticFrameCount here.
#pragma once

#include <string>

namespace tavren {

inline constexpr int CausticFrameCount = 32;

// "Tavren100" for frame 0 up to "Tavren131" for the last frame.
inline std::string CausticFrameStem(int frame) {
    return "Tavren" + std::to_string(100 + frame);
}

inline std::string CausticFrameFileName(int frame) {
    return CausticFrameStem(frame) + ".bmp";
}

} // namespace tavren
