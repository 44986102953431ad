// How many samples a pixel of the renderer's own windows gets. The number is fixed when a
// window's pixel format or visual is chosen, before its context exists, so a platform first
// makes a small context of its own to see what the GL is, then asks for the windows' format.
#pragma once

#include "SoftwareRasteriser.h"

#include <cstdint>
#include <string_view>

namespace tavren {

// The samples a window asks for: up to `asked` where the GL of the probe (its GL_RENDERER)
// draws in hardware and offers multisampled formats; one where it draws with the processor,
// which would pay for the samples with its frame rate, where it offers none, and where no
// probe context could be made (an empty renderer string).
inline int32_t WindowSamples(int32_t asked, std::string_view renderer, bool offersMultisampling) {
    if (asked <= 1 || renderer.empty() || !offersMultisampling || IsSoftwareRasteriser(renderer)) {
        return 1;
    }
    return asked;
}

} // namespace tavren
