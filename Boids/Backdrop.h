// The background strip behind the school: a 16 x 5 picture at depth 13, and on each side a
// continuation that carries the picture's calm edge outwards and downwards, so that views wider
// than about 1.49 : 1 (up to 4.4 : 1) show water and not the clear colour. At 4 : 3 and narrower
// the continuations lie wholly outside the view.
#pragma once

#include <array>

namespace tavren {

struct BackdropCorner {
    float X = 0;
    float Y = 0;
    float S = 0;
    float T = 0;
};

using BackdropQuad = std::array<BackdropCorner, 4>;

// Where the strip's frame sits within the scene's frame (the strip is at eye depth 13).
inline constexpr float BackdropOffsetX = 4.5f;
inline constexpr float BackdropOffsetY = 4.0f;
inline constexpr float BackdropOffsetZ = -8.0f;

// Texture coordinates inside the picture's calm edges: a column a few texels in from the edge
// and the middle of the bottom row, clear of the texture's wrapping.
inline constexpr float BackdropEdgeS = 1.0f / 128;
inline constexpr float BackdropEdgeT = 0.5f / 160;
// How far the continuations reach, in the strip's units: 24 to each side and down to 8 below
// the middle, more than a 4.4 : 1 view shows at that depth.
inline constexpr float BackdropReachX = 24.0f;
inline constexpr float BackdropReachY = -8.0f;

// The picture first, then the continuations. The picture's s = 0 edge lies at x = +8: it is
// shown mirrored.
inline constexpr std::array<BackdropQuad, 5> BackdropQuads = {{
    {{{8, -1, 0, 0}, {8, 4, 0, 1}, {-8, 4, 1, 1}, {-8, -1, 1, 0}}},
    {{{BackdropReachX, -1, BackdropEdgeS, BackdropEdgeT},
      {BackdropReachX, 4, BackdropEdgeS, 1},
      {8, 4, BackdropEdgeS, 1},
      {8, -1, BackdropEdgeS, BackdropEdgeT}}},
    {{{-8, -1, 1 - BackdropEdgeS, BackdropEdgeT},
      {-8, 4, 1 - BackdropEdgeS, 1},
      {-BackdropReachX, 4, 1 - BackdropEdgeS, 1},
      {-BackdropReachX, -1, 1 - BackdropEdgeS, BackdropEdgeT}}},
    {{{BackdropReachX, BackdropReachY, BackdropEdgeS, BackdropEdgeT},
      {BackdropReachX, -1, BackdropEdgeS, BackdropEdgeT},
      {8, -1, BackdropEdgeS, BackdropEdgeT},
      {8, BackdropReachY, BackdropEdgeS, BackdropEdgeT}}},
    {{{-8, BackdropReachY, 1 - BackdropEdgeS, BackdropEdgeT},
      {-8, -1, 1 - BackdropEdgeS, BackdropEdgeT},
      {-BackdropReachX, -1, 1 - BackdropEdgeS, BackdropEdgeT},
      {-BackdropReachX, BackdropReachY, 1 - BackdropEdgeS, BackdropEdgeT}}},
}};

} // namespace tavren
