// Whether a GL draws its pixels with the processor, told by its renderer string
// (glGetString(GL_RENDERER)). Such a GL pays for every extra sample in frame rate: the drawing
// keeps to one sample a pixel and plain trilinear filtering there.
#pragma once

#include <array>
#include <string_view>

namespace tavren {

inline bool IsSoftwareRasteriser(std::string_view renderer) {
    // Mesa's llvmpipe, softpipe and old swrast ("Software Rasterizer"), Windows' own OpenGL 1.1
    // ("GDI Generic"), Google's SwiftShader, and Direct3D 12's software device under Mesa.
    constexpr std::array<std::string_view, 7> Names = {"llvmpipe",
                                                       "softpipe",
                                                       "swrast",
                                                       "Software Rasterizer",
                                                       "GDI Generic",
                                                       "SwiftShader",
                                                       "Microsoft Basic Render Driver"};
    for (const std::string_view name : Names) {
        if (renderer.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

} // namespace tavren
