// Where the renderer's scene puts the sea floor and the school, in eye space (x right, y up, the
// viewer looking down -z), so that the floor can be shaped where it is seen.
#pragma once

#include "Raster.h"
#include "Vector.h"

namespace tavren::artwork {

// The camera's move, then the floor's own place, turn and scale, then the quarter turn of the
// model player: a model point to eye space.
inline Mat4 FloorToEye() {
    return Mat4::Translation({-4.5f, -2.0f, -5.0f}) * Mat4::Translation({6.5f, -2.0f, -1.5f}) *
           Mat4::Rotation(-70.0f, {1.0f, 0.0f, 0.0f}) * Mat4::Scaling(0.05f) *
           Mat4::Rotation(90.0f, {1.0f, 0.0f, 0.0f});
}

// The inverse of FloorToEye: an eye point to the floor model's space.
inline Mat4 EyeToFloor() {
    return Mat4::Rotation(-90.0f, {1.0f, 0.0f, 0.0f}) * Mat4::Scaling(20.0f) *
           Mat4::Rotation(70.0f, {1.0f, 0.0f, 0.0f}) * Mat4::Translation({-2.0f, 4.0f, 6.5f});
}

// The school swims in the plane through (0, -2, -5) tilted back by 45 degrees: its points are
// those with y + z = -7. This is how far a point lies above that plane, toward the viewer.
inline float HeightAboveSchool(Vec3 eye) {
    return (eye.Y + eye.Z + 7.0f) * 0.70710678f;
}

// The drawn fish reach this far to either side of the plane, fins and bending included.
inline constexpr float FishHalfThickness = 0.16f;

} // namespace tavren::artwork
