/*
 * Turns a hand-drawn table of body rows into a smooth fish outline and builds each fin as a patch
 * anchored to that outline. BodyAt interpolates every profile column at a position s; BodyAtZ
 * converts model z to s first. BackY and BellyY read the outline so that the dorsal, anal and side
 * fins sit on the back or belly wherever the outline goes. FinPoint picks one formula per fin and
 * hands the side fin to SideFinSkinPoint.
 */
#include "FishShape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavren::artwork {

namespace {

// S must rise strictly from row to row, since the interpolation divides by the gap between
// neighbouring rows.
struct ProfileRow {
    float S, Top, Bottom, HalfWidth, Centre;
};

// Hand-drawn outline of a deep-bodied fish; between rows the profile runs as a monotone cubic.
constexpr std::array<ProfileRow, 13> Profile{{
    {0.000f, 0.0f, 0.0f, 0.0f, -3.0f},
    {0.015f, 3.4f, 3.0f, 2.6f, -3.0f},
    {0.050f, 7.2f, 6.6f, 5.0f, -2.6f},
    {0.100f, 10.6f, 10.6f, 7.4f, -2.0f},
    {0.180f, 14.6f, 15.4f, 9.6f, -1.5f},
    {0.280f, 17.4f, 19.2f, 11.0f, -1.1f},
    {0.400f, 18.4f, 20.8f, 11.2f, -1.0f},
    {0.520f, 17.0f, 19.2f, 10.2f, -1.0f},
    {0.640f, 13.6f, 14.8f, 8.0f, -0.6f},
    {0.760f, 9.2f, 9.6f, 5.3f, -0.2f},
    {0.860f, 6.0f, 6.1f, 3.4f, 0.0f},
    {0.940f, 4.7f, 4.7f, 2.7f, 0.2f},
    {1.000f, 4.3f, 4.3f, 2.4f, 0.3f},
}};

// Fritsch-Carlson slopes keep the outline free of bumps between the hand-placed rows.
float MonotoneCubic(float s, float ProfileRow::*field) {
    const size_t count = Profile.size();
    s = std::clamp(s, 0.0f, 1.0f);
    size_t i = 0;
    // The search stops at count - 2 so that row i + 1 always exists; for s = 0.45 it ends at i =
    // 6, the segment from 0.40 to 0.52.
    while (i + 2 < count && s > Profile[i + 1].S) {
        ++i;
    }
    auto secant = [&](size_t k) {
        return (Profile[k + 1].*field - Profile[k].*field) / (Profile[k + 1].S - Profile[k].S);
    };
    auto slope = [&](size_t k) {
        if (k == 0) {
            return secant(0);
        }
        // The first and last rows have only one neighbour, so they take the one-sided secant.
        if (k == count - 1) {
            return secant(count - 2);
        }
        const float left = secant(k - 1);
        const float right = secant(k);
        // A sign change or a flat secant makes the row a flat peak or valley, so the curve cannot
        // overshoot it.
        if (left * right <= 0.0f) {
            return 0.0f;
        }
        // The harmonic mean of the two secants keeps the slope no steeper than twice the gentler
        // one.
        return 2.0f / (1.0f / left + 1.0f / right);
    };
    const float h = Profile[i + 1].S - Profile[i].S;
    const float t = (s - Profile[i].S) / h;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Cubic Hermite blend: t = 0 gives row i's value and t = 1 gives row i + 1's.
    return (2 * t3 - 3 * t2 + 1) * Profile[i].*field + (t3 - 2 * t2 + t) * h * slope(i) +
           (-2 * t3 + 3 * t2) * Profile[i + 1].*field + (t3 - t2) * h * slope(i + 1);
}

float BackY(float z) {
    const BodySection section = BodyAtZ(z);
    return section.Centre + section.Top;
}

float BellyY(float z) {
    const BodySection section = BodyAtZ(z);
    return section.Centre - section.Bottom;
}

// Rounds a fin's corner: 0 at the ends of a, 1 in between.
float Taper(float a, float width) {
    // With width 0.3, a = 0.15 gives 0.5 and a = 0.5 gives 1.
    return std::min({1.0f, a / width, (1.0f - a) / width});
}

} // namespace

BodySection BodyAt(float s) {
    BodySection section;
    // Z runs linearly from -70 at s = 0 to 62 at s = 1. It is not clamped, even though the profile
    // values are.
    section.Z = NoseZ + (BodyEndZ - NoseZ) * s;
    section.Centre = MonotoneCubic(s, &ProfileRow::Centre);
    section.Top = MonotoneCubic(s, &ProfileRow::Top);
    section.Bottom = MonotoneCubic(s, &ProfileRow::Bottom);
    section.HalfWidth = MonotoneCubic(s, &ProfileRow::HalfWidth);
    return section;
}

BodySection BodyAtZ(float z) {
    return BodyAt((z - NoseZ) / (BodyEndZ - NoseZ));
}

Vec2 FinPoint(Fin fin, float a, float b) {
    switch (fin) {
    case Fin::Dorsal: {
        // The root spans z -27 to 25 and sits 2 below the back, so it overlaps the body. The
        // height falls from 10.8 at a = 0 to 2 at a = 1.
        const float rootZ = -27.0f + 52.0f * a;
        const Vec2 root{rootZ, BackY(rootZ) - 2.0f};
        const float height = 2.0f + 8.8f * std::pow(1.0f - a, 0.8f);
        const Vec2 edge{rootZ + 5.0f + 5.0f * a, BackY(rootZ) + height};
        return Lerp(root, edge, b) + Vec2{0.0f, 1.2f * std::sin(Pi * b) * (1.0f - a)};
    }
    case Fin::Tail: {
        const Vec2 root{56.0f, -3.4f + 7.2f * a};
        // A Gaussian centred on a = 0.47 pulls the edge 17 units toward the root and forks the
        // tail. At a = 0.47 the edge lies at z ≈ 78.4.
        const float notch = 17.0f * std::exp(-std::pow((a - 0.47f) / 0.17f, 2.0f));
        const Vec2 edge{94.0f + 3.0f * a - notch, -23.5f + 51.0f * a};
        return Lerp(root, edge, b) + Vec2{0.0f, 2.5f * std::sin(Pi * b) * (2.0f * a - 1.0f)};
    }
    case Fin::Anal: {
        const float rootZ = 23.0f + 19.0f * a;
        const Vec2 root{rootZ, BellyY(rootZ) + 1.8f};
        const float depth = 2.0f + 6.5f * std::pow(1.0f - a, 0.6f);
        const Vec2 edge{rootZ + 6.0f + 2.0f * a, BellyY(rootZ) - depth};
        return Lerp(root, edge, b);
    }
    case Fin::Side:
        return SideFinSkinPoint(a, b);
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

namespace {

float SideFinLength(float a) {
    // About 20.4 at a = 0, peaking at 27 at a = 0.375, down to 11 at a = 1.
    return 11.0f + 16.0f * std::sin(Pi * (0.2f + 0.8f * a));
}

} // namespace

Vec3 SideFinPoint(float a, float b, float side) {
    const float rootZ = -36.0f + 11.0f * a;
    const BodySection section = BodyAtZ(rootZ);
    const float rootY = section.Centre - 0.55f * section.Bottom;
    // side mirrors x. The root lies inside the side surface, 55% of the way from the centre down
    // to the belly.
    const Vec3 root{side * 0.72f * section.HalfWidth, rootY, rootZ};
    const Vec3 out = Normalised({side * 1.0f, -0.42f, 0.30f});
    const float reach = b * SideFinLength(a) * (0.85f + 0.15f * Taper(a, 0.3f));
    // The 7b² term curls the tip back toward the tail.
    return root + out * reach + Vec3{0.0f, 0.0f, 7.0f * b * b};
}

Vec2 SideFinSkinPoint(float a, float b) {
    const float rootZ = -36.0f + 11.0f * a;
    const Vec2 root{rootZ, BellyY(rootZ) + 2.5f};
    const float reach = b * SideFinLength(a) * (0.85f + 0.15f * Taper(a, 0.3f));
    // The tip runs down and back from a root 2.5 above the belly line, with 5b² more drift toward
    // the tail.
    return root + Vec2{0.50f, -0.86f} * reach + Vec2{5.0f * b * b, 0.0f};
}

int FinRayCount(Fin fin) {
    switch (fin) {
    case Fin::Dorsal:
        return 13;
    case Fin::Tail:
        return 19;
    case Fin::Anal:
        return 9;
    case Fin::Side:
        return 11;
    }
    // Fallback for a value outside the enumerators.
    return 10;
}

} // namespace tavren::artwork
