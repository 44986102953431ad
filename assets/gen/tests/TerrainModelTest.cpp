#include "ModelFileReader.h"

#include "SceneSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace tavren::artwork {
namespace {

TEST(TerrainModel, Form) {
    const ModelFile file = ReadModelFile(AssetPath("models/Tavren.pp2"));
    const ModelText& model = file.Model;
    ASSERT_GE(file.Lines.size(), 6u);
    EXPECT_EQ(file.Lines[0], "// MilkShape 3D ASCII");
    EXPECT_EQ(file.Lines[2], "Frames: 30");
    EXPECT_EQ(file.Lines[3], "Frame: 1");
    EXPECT_EQ(file.Lines.back(), "Bones: 0");
    EXPECT_EQ(file.Lines[file.LineAfterLastTriangle], "");
    EXPECT_EQ(model.ElementFlags, 0);
    ASSERT_EQ(model.Materials.size(), 1u);
    EXPECT_EQ(model.Materials[0].Name, "Sand");
    EXPECT_EQ(model.Materials[0].Texture, ".\\Tavren202.bmp");
    EXPECT_TRUE(model.Bones.empty());
    ASSERT_EQ(model.Meshes.size(), 1u);
    const ModelMesh& mesh = model.Meshes[0];
    EXPECT_EQ(mesh.Name, "terrain");
    EXPECT_EQ(mesh.Flags, 0);
    EXPECT_EQ(mesh.Material, 0);
    EXPECT_LT(mesh.Vertices.size(), 65536u) << "indices fit 16 bits";
    for (const ModelVertex& v : mesh.Vertices) {
        EXPECT_EQ(v.Bone, -1);
    }
}

// The floor where the scene puts it: below every fish, under the whole lower view, and out to
// where the fog has left nothing of it, with its far edge behind the background strip.
TEST(TerrainModel, LiesUnderTheSchoolAndRunsIntoTheFog) {
    const ModelFile file = ReadModelFile(AssetPath("models/Tavren.pp2"));
    const ModelMesh& mesh = file.Model.Meshes.at(0);
    const Mat4 toEye = FloorToEye();
    float nearest = 1e9f;
    float farthest = 0.0f;
    float highestAboveSchool = -1e9f;
    for (const ModelVertex& v : mesh.Vertices) {
        const Vec3 eye = toEye.TransformPoint(v.Position);
        nearest = std::min(nearest, -eye.Z);
        farthest = std::max(farthest, -eye.Z);
        highestAboveSchool = std::max(highestAboveSchool, HeightAboveSchool(eye));
    }
    // A triangle lies within its corners, so corners below the plane keep it all below.
    EXPECT_LT(highestAboveSchool, -(FishHalfThickness + 0.1f));

    // The bottom edge of a 9 : 16 view that keeps the 4 : 3 width meets the school's plane 3.5
    // in front of the eye; the floor reaches nearer.
    EXPECT_LT(nearest, 3.0f);
    // Fogged to nothing: under the scene's fog (density 0.04, squared) less than 2 % of the
    // sand's own colour is left at the far edge.
    EXPECT_LT(std::exp(-std::pow(0.04f * farthest, 2.0f)), 0.02f);

    // Every corner of the farthest row lies behind the strip (16 x 5 at depth 13, from 1 to 6
    // above the eye, carried on sideways), so the sand ends where the strip begins.
    for (const ModelVertex& v : mesh.Vertices) {
        const Vec3 eye = toEye.TransformPoint(v.Position);
        if (-eye.Z > farthest - 0.01f) {
            const float onStrip = eye.Y * 13.0f / -eye.Z;
            EXPECT_GT(onStrip, 1.0f) << eye.X;
            EXPECT_LT(onStrip, 6.0f) << eye.X;
        }
    }
    for (const Vec3& n : mesh.Normals) {
        EXPECT_NEAR(Length(n), 1.0f, 1e-3f);
        EXPECT_GT(toEye.TransformDirection(n).Y, 0.0f) << "the floor faces upward";
    }
}

// At every depth from where the floor starts to where it ends, it is wider than a 5 : 1 view
// (32 : 9 is 3.6 : 1).
TEST(TerrainModel, FillsTheWidestViews) {
    const ModelFile file = ReadModelFile(AssetPath("models/Tavren.pp2"));
    const ModelMesh& mesh = file.Model.Meshes.at(0);
    const Mat4 toEye = FloorToEye();
    const float halfViewPerDepth = std::tan(22.5f * Pi / 180.0f) * 5.0f;
    // The floor's rows, by their depth in tenths: the widest reach to each side.
    std::map<long, std::pair<float, float>> rows;
    for (const ModelVertex& v : mesh.Vertices) {
        const Vec3 eye = toEye.TransformPoint(v.Position);
        auto [row, added] = rows.try_emplace(std::lround(-eye.Z * 10), 1e9f, -1e9f);
        row->second.first = std::min(row->second.first, eye.X / -eye.Z);
        row->second.second = std::max(row->second.second, eye.X / -eye.Z);
    }
    ASSERT_GT(rows.size(), 10u);
    for (const auto& [depth, reach] : rows) {
        EXPECT_LT(reach.first, -halfViewPerDepth) << depth;
        EXPECT_GT(reach.second, halfViewPerDepth) << depth;
    }
}

} // namespace
} // namespace tavren::artwork
