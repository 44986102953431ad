// How the scene is seen: the projection for a client size, where the school's plane lies in eye
// space, and which of the school's wrapped copies a view can show. Plain arithmetic, no GL.
#pragma once

#include "SceneConstants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tavren {

// The school's square in drawing units (1000 x 1000 simulation units).
inline constexpr float SchoolAreaUnits =
    static_cast<float>(SchoolAreaWidth / SimulationUnitsPerDrawingUnit);
static_assert(SchoolAreaWidth == SchoolAreaHeight, "the copies of the area are laid out square");

// Views narrower than 4 : 3 keep the width a 4 : 3 view has and see more above and below.
inline constexpr double NarrowestFullWidthAspect = 4.0 / 3.0;

// The background strip's depth in front of the eye; nothing behind it is seen.
inline constexpr float BackdropDepth = 13.0f;

struct ViewAngles {
    // Width / height, a height of 0 counted as 1.
    double Aspect = 1;
    // The vertical field of view in degrees, as the projection takes it.
    double FovY = FieldOfViewDegrees;
    // Half the view's width and height at one unit in front of the eye.
    double HalfWidth = 0;
    double HalfHeight = 0;
};

inline ViewAngles ViewAnglesFor(int32_t width, int32_t height) {
    ViewAngles view;
    view.Aspect = static_cast<double>(width) / static_cast<double>(height == 0 ? 1 : height);
    view.HalfHeight = std::tan(FieldOfViewDegrees / 2 * std::numbers::pi / 180);
    if (view.Aspect < NarrowestFullWidthAspect && view.Aspect > 0) {
        view.HalfHeight *= NarrowestFullWidthAspect / view.Aspect;
        view.FovY = 2 * std::atan(view.HalfHeight) * 180 / std::numbers::pi;
    }
    view.HalfWidth = view.HalfHeight * view.Aspect;
    return view;
}

struct EyePoint {
    float X = 0;
    float Y = 0;
    float Z = 0;
};

// A point (x, y) of the school's plane, in drawing units, in eye space.
inline EyePoint SchoolPointInEye(float x, float y) {
    const float tilt = SchoolTiltDegrees * std::numbers::pi_v<float> / 180;
    return {CameraOffset.X + x, CameraOffset.Y + y * std::cos(tilt),
            CameraOffset.Z + y * std::sin(tilt)};
}

// How far a drawn fish reaches from its place, in drawing units, in any direction.
inline constexpr float FishReach = 0.55f;

// The school's area wraps around: a fish that swims out at one edge comes in at the other.
// Seen from the tilted plane, those edges lie inside wide and tall views, so the area is drawn
// again where it continues: a fish crossing an edge swims on out of sight instead of vanishing,
// and the whole width of a wide view is swum in. The price: in the back of a wide view the same
// fish can be seen twice, 10 units apart.
struct SchoolCopy {
    int32_t Across = 0;
    int32_t Back = 0;
};

class SchoolView {
public:
    // No view known: the area alone, all of it, without copies.
    SchoolView() = default;

    explicit SchoolView(const ViewAngles& view) : View(view), Bounded(true) {
        for (int32_t back = -1; back <= 1; ++back) {
            for (int32_t across = -4; across <= 4; ++across) {
                if ((across != 0 || back != 0) && MayShowCopy({across, back})) {
                    Copies.push_back({across, back});
                }
            }
        }
    }

    // The copies besides the area itself that can come into view.
    const std::vector<SchoolCopy>& VisibleCopies() const { return Copies; }

    // Whether a fish at (x, y) of the plane can show in the view: it reaches in front of the
    // background and into the view's pyramid (always, where no view is known).
    bool Shows(float x, float y) const {
        return !Bounded || Outside(SchoolPointInEye(x, y)) <= FishReach;
    }

    // Where a copy's fish is drawn, given the fish's place in the area.
    static float CopyX(const SchoolCopy& copy, float x) {
        return x + copy.Across * SchoolAreaUnits;
    }
    static float CopyY(const SchoolCopy& copy, float y) { return y + copy.Back * SchoolAreaUnits; }

private:
    // How far p lies beyond each plane that bounds the seen space: the four sides of the view's
    // pyramid, the near plane and the background (negative inside).
    std::array<double, 6> Beyond(const EyePoint& p) const {
        const double depth = -p.Z;
        const double side = 1 / std::sqrt(1 + View.HalfWidth * View.HalfWidth);
        const double up = 1 / std::sqrt(1 + View.HalfHeight * View.HalfHeight);
        return {(p.X - depth * View.HalfWidth) * side,
                (-p.X - depth * View.HalfWidth) * side,
                (p.Y - depth * View.HalfHeight) * up,
                (-p.Y - depth * View.HalfHeight) * up,
                NearPlane - depth,
                depth - static_cast<double>(BackdropDepth)};
    }

    float Outside(const EyePoint& p) const {
        const std::array<double, 6> beyond = Beyond(p);
        return static_cast<float>(*std::max_element(beyond.begin(), beyond.end()));
    }

    // The square is convex: it is wholly out of view when its four corners all lie beyond one
    // and the same plane.
    bool MayShowCopy(const SchoolCopy& copy) const {
        std::array<bool, 6> allBeyond;
        allBeyond.fill(true);
        for (const float x : {0.0f, SchoolAreaUnits}) {
            for (const float y : {0.0f, SchoolAreaUnits}) {
                const std::array<double, 6> beyond =
                    Beyond(SchoolPointInEye(CopyX(copy, x), CopyY(copy, y)));
                for (size_t plane = 0; plane < beyond.size(); ++plane) {
                    allBeyond[plane] = allBeyond[plane] && beyond[plane] > FishReach;
                }
            }
        }
        return std::none_of(allBeyond.begin(), allBeyond.end(), [](bool b) { return b; });
    }

    ViewAngles View;
    bool Bounded = false;
    std::vector<SchoolCopy> Copies;
};

} // namespace tavren
