/*
 * Column-major 4x4 matrices (element E[c * 4 + r], translation in E[12..14]) and a software
 * rasteriser built on them. DrawTriangle projects eye-space corners into clip space, clips them
 * against the near plane and splits the result into a fan of triangles. Rasterise turns each
 * triangle into pixels with a depth test, perspective-correct attributes, multiplication by
 * texture and overlay, and optional fog. The depth buffer starts at float max and the image at the
 * clear colour, so draw order only matters where depths tie, and a tie keeps the earlier pixel.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tavren::artwork {

Mat4 Mat4::Translation(Vec3 offset) {
    Mat4 m;
    m.E[12] = offset.X;
    m.E[13] = offset.Y;
    m.E[14] = offset.Z;
    return m;
}

Mat4 Mat4::Scaling(float factor) {
    Mat4 m;
    m.E[0] = m.E[5] = m.E[10] = factor;
    return m;
}

// The rotation matrix for any axis direction, since the axis is normalised first; the angle is in
// degrees. Column 0 holds the image of the x axis: about +z it is (c, s, 0), so a positive angle
// turns x toward y.
Mat4 Mat4::Rotation(float degrees, Vec3 axis) {
    const Vec3 a = Normalised(axis);
    const float radians = degrees * Pi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float k = 1.0f - c;
    Mat4 m;
    m.E = {a.X * a.X * k + c,
           a.Y * a.X * k + a.Z * s,
           a.X * a.Z * k - a.Y * s,
           0,
           a.X * a.Y * k - a.Z * s,
           a.Y * a.Y * k + c,
           a.Y * a.Z * k + a.X * s,
           0,
           a.X * a.Z * k + a.Y * s,
           a.Y * a.Z * k - a.X * s,
           a.Z * a.Z * k + c,
           0,
           0,
           0,
           0,
           1};
    return m;
}

// Angles are in radians, unlike Rotation. The columns equal Rz * Ry * Rx, so x is applied to a
// point first and z last; column 0, (cy cz, cy sz, -sy), is the x axis sent through all three.
Mat4 Mat4::Euler(Vec3 angles) {
    const float cx = std::cos(angles.X);
    const float sx = std::sin(angles.X);
    const float cy = std::cos(angles.Y);
    const float sy = std::sin(angles.Y);
    const float cz = std::cos(angles.Z);
    const float sz = std::sin(angles.Z);
    Mat4 m;
    m.E = {cy * cz,
           cy * sz,
           -sy,
           0,
           sx * sy * cz - cx * sz,
           sx * sy * sz + cx * cz,
           sx * cy,
           0,
           cx * sy * cz + sx * sz,
           cx * sy * sz - sx * cz,
           cx * cy,
           0,
           0,
           0,
           0,
           1};
    return m;
}

// fovY * Pi / 360 is half the angle in radians; 90 degrees gives f = 1. The view looks down -z, w
// comes out as -z, and depth from near to far maps to -1 through 1 after division.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDegrees * Pi / 360.0f);
    Mat4 m;
    m.E = {f / aspect,
           0,
           0,
           0,
           0,
           f,
           0,
           0,
           0,
           0,
           (zFar + zNear) / (zNear - zFar),
           -1,
           0,
           0,
           2.0f * zFar * zNear / (zNear - zFar),
           0};
    return m;
}

// Maps the box [left, right] x [bottom, top] x [-zNear, -zFar] to -1 through 1 on each axis, with
// w left at 1.
Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 m;
    m.E = {2.0f / (right - left),
           0,
           0,
           0,
           0,
           2.0f / (top - bottom),
           0,
           0,
           0,
           0,
           -2.0f / (zFar - zNear),
           0,
           -(right + left) / (right - left),
           -(top + bottom) / (top - bottom),
           -(zFar + zNear) / (zFar - zNear),
           1};
    return m;
}

// The product this * other, so on a point the right-hand matrix acts first.
Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 m;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += E[k * 4 + r] * other.E[c * 4 + k];
            }
            m.E[c * 4 + r] = sum;
        }
    }
    return m;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {E[0] * p.X + E[4] * p.Y + E[8] * p.Z + E[12],
            E[1] * p.X + E[5] * p.Y + E[9] * p.Z + E[13],
            E[2] * p.X + E[6] * p.Y + E[10] * p.Z + E[14]};
}

Vec3 Mat4::TransformDirection(Vec3 d) const {
    return {E[0] * d.X + E[4] * d.Y + E[8] * d.Z, E[1] * d.X + E[5] * d.Y + E[9] * d.Z,
            E[2] * d.X + E[6] * d.Y + E[10] * d.Z};
}

// Treats p as (x, y, z, 1) and keeps w, which perspective division needs.
std::array<float, 4> Mat4::TransformClip(Vec3 p) const {
    std::array<float, 4> out{};
    for (int r = 0; r < 4; ++r) {
        out[r] = E[r] * p.X + E[4 + r] * p.Y + E[8 + r] * p.Z + E[12 + r];
    }
    return out;
}

// Holds only when the 3x3 part is a pure rotation: its transpose is then its inverse, and the new
// translation is -R^T * t.
Mat4 Mat4::RigidInverse() const {
    Mat4 m;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            m.E[c * 4 + r] = E[r * 4 + c];
        }
    }
    const Vec3 offset{E[12], E[13], E[14]};
    const Vec3 back = m.TransformDirection(offset);
    m.E[12] = -back.X;
    m.E[13] = -back.Y;
    m.E[14] = -back.Z;
    return m;
}

Raster::Raster(int width, int height, Colour clear, const Mat4& projection)
    : image(width, height, clear),
      depth(static_cast<size_t>(width) * height, std::numeric_limits<float>::max()),
      projection(projection) {}

void Raster::DrawTriangle(const std::array<RasterVertex, 3>& corners, Colour tint,
                          const Picture* texture, const Picture* overlay) {
    std::vector<ClipPoint> polygon;
    for (const RasterVertex& v : corners) {
        // -Eye.Z is the distance forward along the view axis, kept for fog.
        polygon.push_back({projection.TransformClip(v.Eye), -v.Eye.Z, v.S, v.T, v.Shade});
    }
    // Clip against the near plane (z > -w), where the perspective division would fail.
    std::vector<ClipPoint> clipped;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const ClipPoint& a = polygon[i];
        const ClipPoint& b = polygon[(i + 1) % polygon.size()];
        // z + w is 0 on the near plane and positive in front of it. Clipping against this one
        // plane leaves 0, 3 or 4 corners.
        const float da = a.Clip[2] + a.Clip[3];
        const float db = b.Clip[2] + b.Clip[3];
        if (da >= 0.0f) {
            clipped.push_back(a);
        }
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // t is where z + w crosses zero. Interpolating in clip space before division is
            // linear, so the new corner and its attributes are exact.
            const float t = da / (da - db);
            ClipPoint p;
            for (int k = 0; k < 4; ++k) {
                p.Clip[k] = a.Clip[k] + (b.Clip[k] - a.Clip[k]) * t;
            }
            p.Distance = a.Distance + (b.Distance - a.Distance) * t;
            p.S = a.S + (b.S - a.S) * t;
            p.T = a.T + (b.T - a.T) * t;
            p.Shade = a.Shade + (b.Shade - a.Shade) * t;
            clipped.push_back(p);
        }
    }
    // Fans out from corner 0, so fewer than 3 corners draw nothing and 4 corners give two
    // triangles.
    for (size_t i = 1; i + 1 < clipped.size(); ++i) {
        Rasterise(clipped[0], clipped[i], clipped[i + 1], tint, texture, overlay);
    }
}

void Raster::Rasterise(const ClipPoint& a, const ClipPoint& b, const ClipPoint& c, Colour tint,
                       const Picture* texture, const Picture* overlay) {
    const int width = image.Width();
    const int height = image.Height();
    struct Screen {
        float X, Y, Z, InverseW;
    };
    // Clip space to pixels: x runs from -1 to 1 across the width, and y is flipped so +1 is the
    // top row. z / w is kept for depth and 1 / w for perspective correction.
    auto toScreen = [&](const ClipPoint& p) {
        const float inverse = 1.0f / p.Clip[3];
        return Screen{(p.Clip[0] * inverse * 0.5f + 0.5f) * width,
                      (0.5f - p.Clip[1] * inverse * 0.5f) * height, p.Clip[2] * inverse, inverse};
    };
    const Screen s0 = toScreen(a);
    const Screen s1 = toScreen(b);
    const Screen s2 = toScreen(c);
    // Twice the signed screen area; its sign follows the winding. Dividing the weights by it makes
    // them positive inside for either winding, so neither winding is culled, and degenerate
    // triangles are skipped.
    const float area = (s1.X - s0.X) * (s2.Y - s0.Y) - (s2.X - s0.X) * (s1.Y - s0.Y);
    if (std::fabs(area) < 1e-9f) {
        return;
    }
    // The bounding box is clamped to the image so the loops never index outside it.
    const int left = std::max(0, static_cast<int>(std::floor(std::min({s0.X, s1.X, s2.X}))));
    const int right =
        std::min(width - 1, static_cast<int>(std::ceil(std::max({s0.X, s1.X, s2.X}))));
    const int top = std::max(0, static_cast<int>(std::floor(std::min({s0.Y, s1.Y, s2.Y}))));
    const int bottom =
        std::min(height - 1, static_cast<int>(std::ceil(std::max({s0.Y, s1.Y, s2.Y}))));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            // Barycentric weights at the pixel centre; a weight of exactly 0 counts as inside, so
            // a pixel on an edge is kept.
            float w1 = ((px - s0.X) * (s2.Y - s0.Y) - (s2.X - s0.X) * (py - s0.Y)) / area;
            float w2 = ((s1.X - s0.X) * (py - s0.Y) - (px - s0.X) * (s1.Y - s0.Y)) / area;
            float w0 = 1.0f - w1 - w2;
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                continue;
            }
            const float z = w0 * s0.Z + w1 * s1.Z + w2 * s2.Z;
            const size_t index = static_cast<size_t>(y) * width + x;
            // Depths below -1 lie in front of the near plane. A depth equal to the stored one is
            // rejected, so ties keep the earlier pixel.
            if (z < -1.0f || z >= depth[index]) {
                continue;
            }
            depth[index] = z;
            // Perspective-correct interpolation.
            const float q0 = w0 * s0.InverseW;
            const float q1 = w1 * s1.InverseW;
            const float q2 = w2 * s2.InverseW;
            const float q = 1.0f / (q0 + q1 + q2);
            auto attribute = [&](float ClipPoint::*field) {
                return (q0 * a.*field + q1 * b.*field + q2 * c.*field) * q;
            };
            const float s = attribute(&ClipPoint::S);
            const float t = attribute(&ClipPoint::T);
            Colour colour = tint * attribute(&ClipPoint::Shade);
            if (texture) {
                // T is flipped because picture rows go top first. Wrapped sampling tiles
                // coordinates outside 0 to 1.
                colour = colour * texture->SampleWrapped(s * texture->Width(),
                                                         (1.0f - t) * texture->Height());
            }
            if (overlay) {
                colour = colour * overlay->SampleWrapped(s * overlay->Width(),
                                                         (1.0f - t) * overlay->Height());
            }
            if (fogDensity > 0.0f) {
                const float d = fogDensity * attribute(&ClipPoint::Distance);
                // The fog weight exp(-d^2) is 1 at distance 0, which keeps the shaded colour; at d
                // = 1 it is about 0.37, so the fog colour makes up most of the pixel.
                colour = Mix(fogColour, colour, std::exp(-d * d));
            }
            image.At(x, y) = colour;
        }
    }
}

} // namespace tavren::artwork
