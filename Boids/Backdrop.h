// The background strip behind the school: a 16 x 5 picture at depth 13, and around it
// continuations that carry the picture's calm edges outwards and its top upwards, so that views
// wider than about 1.49 : 1 (up to 7 : 1) and views taller than 4 : 3 (down to 9 : 16 and
// beyond) show water and not the clear colour. Below the strip the sea floor fills the view. At
// 4 : 3 the continuations lie wholly outside the view.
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

// Texture coordinates inside the picture's calm edges: a column a few texels in from the side
// edge, clear of the texture's wrapping, and the middle of the top row.
inline constexpr float BackdropEdgeS = 1.0f / 128;
inline constexpr float BackdropTopT = 1.0f - 0.5f / 160;
// How far the continuations reach, in the strip's units: 40 to each side and 30 above the
// middle, more than a 7 : 1 or a 9 : 16 view shows at that depth.
inline constexpr float BackdropReachX = 40.0f;
inline constexpr float BackdropReachY = 30.0f;

// The picture first, then the continuations: to the sides, each side's calm column; above, the
// top row drawn upward, its columns where the picture has them. The picture's s = 0 edge lies
// at x = +8: it is shown mirrored.
inline constexpr std::array<BackdropQuad, 6> BackdropQuads = {{
    {{{8, -1, 0, 0}, {8, 4, 0, 1}, {-8, 4, 1, 1}, {-8, -1, 1, 0}}},
    {{{BackdropReachX, -1, BackdropEdgeS, 0},
      {BackdropReachX, 4, BackdropEdgeS, 1},
      {8, 4, BackdropEdgeS, 1},
      {8, -1, BackdropEdgeS, 0}}},
    {{{-8, -1, 1 - BackdropEdgeS, 0},
      {-8, 4, 1 - BackdropEdgeS, 1},
      {-BackdropReachX, 4, 1 - BackdropEdgeS, 1},
      {-BackdropReachX, -1, 1 - BackdropEdgeS, 0}}},
    {{{8, 4, 0, BackdropTopT},
      {8, BackdropReachY, 0, BackdropTopT},
      {-8, BackdropReachY, 1, BackdropTopT},
      {-8, 4, 1, BackdropTopT}}},
    {{{BackdropReachX, 4, BackdropEdgeS, BackdropTopT},
      {BackdropReachX, BackdropReachY, BackdropEdgeS, BackdropTopT},
      {8, BackdropReachY, BackdropEdgeS, BackdropTopT},
      {8, 4, BackdropEdgeS, BackdropTopT}}},
    {{{-8, 4, 1 - BackdropEdgeS, BackdropTopT},
      {-8, BackdropReachY, 1 - BackdropEdgeS, BackdropTopT},
      {-BackdropReachX, BackdropReachY, 1 - BackdropEdgeS, BackdropTopT},
      {-BackdropReachX, 4, 1 - BackdropEdgeS, BackdropTopT}}},
}};

} // namespace tavren
