#include "MeshBuilder.h"
#include "Models.h"
#include "Noise.h"
#include "SceneSpace.h"

#include <algorithm>
#include <cmath>

namespace tavren::artwork {

namespace {

// The floor is shaped in eye space, where it is seen, and then carried into the model's own
// space. It runs from just in front of the school out to where the fog has swallowed it, and
// widens with the distance so that the widest views stay filled.
constexpr int Rows = 44;
constexpr int Columns = 48;
constexpr float NearestDepth = 2.5f;
constexpr float FarthestDepth = 62.0f;
// Half the floor's width at a depth d: a little over a 5 : 1 view.
constexpr float HalfWidthAtEye = 2.0f;
constexpr float HalfWidthPerDepth = 2.2f;

// How far apart in eye units the sand (and the caustic light, which shares its coordinates)
// repeats.
constexpr float SandRepeat = 3.2f;

// The floor keeps at least this far below the school's plane wherever it could hide a fish.
constexpr float Clearance = 0.34f;

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The lower of a and b, with the corner between them rounded over about `k`.
float SmoothMin(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

// The floor's height in eye space above (x, -depth). A plain that climbs gently away from the
// viewer, with long low dunes that grow with the distance; far out it rises steeply, fogged to
// the water's colour long before, so that its far edge lies behind the background strip and
// the sand meets the water without an edge.
float FloorHeight(float x, float depth) {
    const float plain = -2.9f + 0.085f * (depth - 5.0f);
    const float climb = 0.0051f * std::pow(std::max(0.0f, depth - 32.0f), 2.0f);
    const float u = x / 40.0f;
    const float w = depth / 40.0f;
    const float swell = std::sin(2.0f * Pi * (3.1f * u + 1.7f * w) + 0.7f) * 0.5f +
                        std::sin(2.0f * Pi * (-2.2f * u + 2.9f * w) + 2.1f) * 0.3f +
                        std::sin(2.0f * Pi * (7.3f * u + 4.1f * w) + 4.0f) * 0.1f;
    const float lumps = PeriodicFractal(u, w, 4, 3, 0.5f, 2026u) - 0.5f;
    const float dunes = swell + 0.8f * lumps;
    const float amplitude =
        (0.18f + 0.7f * SmoothStep(5.0f, 24.0f, depth)) * (1.0f - SmoothStep(36.0f, 50.0f, depth));
    const float height = plain + climb + amplitude * dunes;
    // Near the viewer the school's plane comes down toward the floor: the floor bends away
    // below it.
    const float belowSchool = depth - 7.0f - Clearance * 1.41421356f - 0.12f;
    return SmoothMin(height, belowSchool, 0.35f);
}

float RowDepth(int row) {
    // Rows close together near the viewer, further apart where the floor is small on screen.
    const float t = static_cast<float>(row) / (Rows - 1);
    return NearestDepth * std::pow(FarthestDepth / NearestDepth, t);
}

} // namespace

ModelText BuildTerrainModel() {
    const Mat4 toModel = EyeToFloor();
    const Vec3 up = Normalised(toModel.TransformDirection({0.0f, 1.0f, 0.0f}));
    MeshBuilder mesh;
    for (int row = 0; row < Rows; ++row) {
        const float depth = RowDepth(row);
        const float halfWidth = HalfWidthAtEye + HalfWidthPerDepth * depth;
        for (int column = 0; column < Columns; ++column) {
            const float x = -halfWidth + 2.0f * halfWidth * column / (Columns - 1);
            const Vec3 eye{x, FloorHeight(x, depth), -depth};
            mesh.AddVertex({toModel.TransformPoint(eye), x / SandRepeat, depth / SandRepeat, -1});
        }
    }
    for (int row = 0; row + 1 < Rows; ++row) {
        for (int column = 0; column + 1 < Columns; ++column) {
            const int a = row * Columns + column;
            const int b = a + 1;
            const int c = a + Columns + 1;
            const int d = a + Columns;
            mesh.AddTriangle(a, b, c, up, 0);
            mesh.AddTriangle(a, c, d, up, 0);
        }
    }
    ModelText model;
    model.TotalFrames = 30;
    model.StartFrame = 1;
    model.ElementFlags = 0;
    model.Meshes.push_back(mesh.Build("terrain", 0, 0));
    model.Materials.push_back({"Sand", ".\\Tavren202.bmp"});
    return model;
}

} // namespace tavren::artwork
