// The arrays a model is drawn from against the corners the corner-by-corner drawing sends: the
// same positions, texture coordinates and last normal, corner for corner.
#include "ModelTestSupport.h"
#include "tests/support/RealData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tavren {
namespace {

using test::ChainModelText;
using test::RealModel;
using test::WriteModelFile;

// One corner as ForEachCorner sends it: the posed position and the vertex's texture coordinates.
struct Corner {
    TPoint Position;
    float U, V;
};

// Compares bit patterns, so a 0.0 against a -0.0, or differing NaNs, count as a mismatch where ==
// would not.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every mesh of the model, sent both ways, must agree to the bit.
void ExpectArraysSendTheCorners(TModel& model) {
    const std::vector<MeshArrays>& arrays = model.Arrays();
    // Three floats per vertex for all meshes in order; a mesh's vertex v starts at float 3 ×
    // (FirstVertex + v).
    const std::vector<float>& pose = model.PoseVertices();
    ASSERT_EQ(arrays.size(), model.Meshes.size());
    for (size_t mesh = 0; mesh < model.Meshes.size(); ++mesh) {
        SCOPED_TRACE("mesh " + std::to_string(mesh));
        std::vector<Corner> sent;
        const TNormal* lastNormal = nullptr;
        const TVec* lastVertex = nullptr;
        model.ForEachCorner(model.Meshes[mesh],
                            [&](const TNormal* normal, const TVec& vertex, const TPoint& at) {
                                sent.push_back({at, vertex.U, vertex.V});
                                // A null normal keeps the previous one, so this ends as the last
                                // non-null normal sent, which HasLastNormal and LastNormal must
                                // match.
                                lastNormal = normal != nullptr ? normal : lastNormal;
                                lastVertex = &vertex;
                            });
        const MeshArrays& mine = arrays[mesh];
        ASSERT_EQ(mine.Corners.size(), sent.size());
        for (size_t corner = 0; corner < sent.size(); ++corner) {
            // Corners holds indices into the mesh's own vertices, bounded by LowestVertex and
            // HighestVertex.
            const uint32_t vertex = mine.Corners[corner];
            ASSERT_LT(vertex, model.Meshes[mesh].Vertices.size());
            EXPECT_GE(vertex, mine.LowestVertex);
            EXPECT_LE(vertex, mine.HighestVertex);
            // ShortCorners may be empty; when filled it must hold the same indices as Corners.
            if (!mine.ShortCorners.empty()) {
                EXPECT_EQ(mine.ShortCorners[corner], vertex);
            }
            // For example, vertex 2 of the mesh with FirstVertex 4 starts at float 18.
            const float* at = &pose[3 * (mine.FirstVertex + vertex)];
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_TRUE(SameBits(at[axis], sent[corner].Position[axis]))
                    << "corner " << corner << " axis " << axis;
            }
            EXPECT_TRUE(SameBits(mine.TexCoords[2 * vertex], sent[corner].U)) << corner;
            EXPECT_TRUE(SameBits(mine.TexCoords[2 * vertex + 1], sent[corner].V)) << corner;
        }
        ASSERT_EQ(mine.HasLastNormal, lastNormal != nullptr);
        if (lastNormal != nullptr) {
            EXPECT_EQ(mine.LastNormal.X, lastNormal->X);
            EXPECT_EQ(mine.LastNormal.Y, lastNormal->Y);
            EXPECT_EQ(mine.LastNormal.Z, lastNormal->Z);
        }
        if (lastVertex != nullptr) {
            // LastVertex must index the very vertex object the last corner came from, not only an
            // equal one.
            EXPECT_EQ(&model.Meshes[mesh].Vertices[mine.LastVertex], lastVertex);
        }
    }
}

// Three meshes; the test breaks the second and the third after loading (the loader takes no
// triangle naming a vertex the mesh lacks).
constexpr char MeshesText[] =
    "Frames: 30\r\nFrame: 1\r\nMeshes: 3\r\n"
    "\"whole\" 0 -1\r\n4\r\n"
    "0 0 0 0 0.25 0.5 -1\r\n0 1 0 0 0.75 0 -1\r\n0 0 1 0 0 1 -1\r\n0 1 1 2 1 1 -1\r\n"
    "2\r\n0 1 0\r\n1 0 0\r\n2\r\n0 0 1 2 0 1 0 1\r\n0 3 2 1 1 0 1 1\r\n"
    "\"holed\" 0 -1\r\n3\r\n"
    "0 5 5 5 0 0 -1\r\n0 6 5 5 1 0 -1\r\n0 5 6 5 0 1 -1\r\n"
    "1\r\n0 0 1\r\n3\r\n0 0 1 2 5 5 5 1\r\n0 0 1 2 0 0 0 1\r\n0 2 1 0 9 9 9 1\r\n"
    "\"empty\" 0 -1\r\n1\r\n0 1 2 3 0 0 -1\r\n0\r\n1\r\n0 0 0 0 0 0 0 1\r\n\r\n"
    "Materials: 0\r\n\r\nBones: 0\r\n";

// A whole mesh; one with a triangle naming a vertex it lacks and no normal it has; one with
// no drawable triangle.
void LoadBrokenMeshes(TModel& model) {
    ASSERT_TRUE(model.LoadFromFile(WriteModelFile("meshes.txt", MeshesText).string()));
    // "holed" has three vertices, so index 7 in its second triangle names a vertex it lacks.
    model.Meshes[1].Triangles[1].VertexIndices[2] = 7;
    // The only triangle of "empty" gets index -1, so that mesh has no drawable triangle.
    model.Meshes[2].Triangles[0].VertexIndices[1] = -1;
}

TEST(MeshArrays, SendWhatTheCornersSendForWholeHoledAndEmptyMeshes) {
    TModel model(ModelTexturing::SingleTexture, test::NoTextures());
    LoadBrokenMeshes(model);
    ExpectArraysSendTheCorners(model);
    const std::vector<MeshArrays>& arrays = model.Arrays();
    // Three triangles less the one left out leave two, giving 2 × 3 = 6 corners.
    EXPECT_EQ(arrays[1].Corners.size(), 6u); // the triangle naming vertex 7 is left out
    EXPECT_FALSE(arrays[1].HasLastNormal);   // its drawn triangles name normals 5 and 9 of 1
    EXPECT_TRUE(arrays[2].Corners.empty());
    // FirstVertex counts the vertices of earlier meshes: 4 for "whole", then 4 + 3 = 7.
    EXPECT_EQ(arrays[1].FirstVertex, 4u);
    EXPECT_EQ(arrays[2].FirstVertex, 7u);
}

TEST(MeshArrays, AreMadeAgainWhenAMeshChanges) {
    TModel model(ModelTexturing::SingleTexture, test::NoTextures());
    LoadBrokenMeshes(model);
    // Two triangles give six corners. After pop_back the next Arrays() must show three, so the
    // arrays are rebuilt, not kept from the first call.
    ASSERT_EQ(model.Arrays()[0].Corners.size(), 6u);
    model.Meshes[0].Triangles.pop_back();
    ExpectArraysSendTheCorners(model);
    EXPECT_EQ(model.Arrays()[0].Corners.size(), 3u);
}

TEST(MeshArrays, FollowThePoseOfTheBones) {
    TModel model(ModelTexturing::SingleTexture, test::NoTextures());
    ASSERT_TRUE(model.LoadFromFile(WriteModelFile("chain.txt", ChainModelText()).string()));
    // The steps add up on one model, and 100 passes the last frame, so the arrays are checked
    // after a wrap as well.
    for (const float step : {0.0f, 2.5f, 3.25f, 100.0f}) {
        SCOPED_TRACE(step);
        model.Advance(step);
        ExpectArraysSendTheCorners(model);
    }
}

TEST(MeshArrays, SendWhatTheCornersSendForTheRealModels) {
    TAVREN_SKIP_WITHOUT_REAL_DATA();
    for (const char* name : {"scorched3d_seagull.txt", "scorched3d_sub.txt"}) {
        SCOPED_TRACE(name);
        TModel model(ModelTexturing::SingleTexture, test::NoTextures());
        ASSERT_TRUE(model.LoadFromFile(RealModel(name).string()));
        // These steps also add up, so each pose after the first starts from the one before.
        for (const float step : {0.0f, 1.7f, 6.1f}) {
            model.Advance(step);
            ExpectArraysSendTheCorners(model);
        }
    }
}

} // namespace
} // namespace tavren
