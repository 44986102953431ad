// The little vector maths the model builders and the software renderer share.
#pragma once

#include <cmath>

namespace tavren::artwork {

// Vec2 and Vec3 are plain aggregates with zeroed members, so an empty brace list gives the origin.
struct Vec2 {
    float X = 0.0f;
    float Y = 0.0f;
};

struct Vec3 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.X + b.X, a.Y + b.Y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.X - b.X, a.Y - b.Y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.X * s, a.Y * s};
}
// Unclamped: t = 0 gives a and t = 1 gives b, while a = (0, 0), b = (2, 0), t = 1.5 extrapolates
// to (3, 0).
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.X * s, a.Y * s, a.Z * s};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float Dot(Vec3 a, Vec3 b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
// Right-handed: Cross({1, 0, 0}, {0, 1, 0}) gives {0, 0, 1}.
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
inline float Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
// A zero-length vector comes back as straight up, (0, 1, 0), instead of a division by zero.
inline Vec3 Normalised(Vec3 a) {
    const float length = Length(a);
    return length > 0.0f ? a * (1.0f / length) : Vec3{0.0f, 1.0f, 0.0f};
}

constexpr float Pi = 3.14159265358979f;

} // namespace tavren::artwork
