/*
 * Checks that DrawFlock places, turns, scales and shades each fish in the modelview and colour
 * state it leaves for the model player. A RecordingPlayer replaces the school's first player and
 * copies the modelview matrix and current colour at every Draw call, so the test sees exactly what
 * each fish was drawn with. The expected values come from the fish positions in a 1000 by 1000
 * school. A final read of the matrix shows that DrawFlock restores what it pushed.
 */
#include "Boids/FlockDrawing.h"
#include "Boids/SceneConstants.h"
#include "Boids/platform/egl/HeadlessRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <vector>

namespace tavren {
namespace {

// The GL state read back at one Draw call.
struct Snapshot {
    std::array<float, 16> ModelView{};
    std::array<float, 4> Colour{};
};

// Notes the transform and colour each fish is drawn with.
class RecordingPlayer final : public SchoolModelPlayer {
public:
    // Keeps a reference, so the vector must outlive the player.
    explicit RecordingPlayer(std::vector<Snapshot>& renders) : Renders(renders) {}
    void Draw() override {
        Snapshot snapshot;
        // GL returns the matrix column by column: indices 12 to 14 hold the translation and 0 and
        // 1 hold the turned, scaled model x axis.
        glGetFloatv(GL_MODELVIEW_MATRIX, snapshot.ModelView.data());
        glGetFloatv(GL_CURRENT_COLOR, snapshot.Colour.data());
        Renders.push_back(snapshot);
    }

private:
    std::vector<Snapshot>& Renders;
};

// The colour is set to white, so the colour read back shows only the shading DrawFlock applies.
std::unique_ptr<TBoid> FishAt(double x, double y, double heading, int32_t modelIndex = 0) {
    FishTraits traits = SceneFish;
    traits.ModelIndex = modelIndex;
    traits.Color = {1, 1, 1};
    return std::make_unique<TBoid>(
        TBoidGene{.Heading = heading, .Speed = 0.5, .X = x, .Y = y, .Traits = traits});
}

TEST(FlockDrawTest, EachFishAtItsPlaceTurnedByItsHeadingAndGreyByItsDepth) {
    const HeadlessRenderer renderer(16, 16);
    std::vector<Snapshot> renders;
    TFlock school(2, 1000, 1000, std::make_unique<SequenceRandom>(std::vector<double>{}));
    school.Players()[0] = std::make_unique<RecordingPlayer>(renders);
    school.AppendBoid(FishAt(500, 250, 0));
    school.AppendBoid(FishAt(100, 500, std::numbers::pi / 2));
    school.AppendBoid(FishAt(900, 1000, std::numbers::pi));
    school.AppendBoid(FishAt(300, 300, 0, 1)); // an empty slot: not drawn

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    DrawFlock(school);
    // Only Players()[0] was replaced, so the fish with model index 1 yields no snapshot.
    ASSERT_EQ(renders.size(), 3u);

    struct Expected {
        float X, Y, Grey, Cos, Sin; // the model's x axis after the turn by heading - 90 degrees
    };
    // For the first fish at (500, 250) with heading 0: 500 and 250 become 5 and 2.5, and the turn
    // by minus 90 degrees points the x axis along (0, -1). Its grey is 1 - 250 / 1000 = 0.75; the
    // fish at y 1000 comes out black.
    const Expected expected[] = {{5, 2.5f, 0.75f, 0, -1}, {1, 5, 0.5f, 1, 0}, {9, 10, 0, 0, 1}};
    for (size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const Snapshot& render = renders[index];
        const Expected& e = expected[index];
        EXPECT_NEAR(render.ModelView[12], e.X, 1e-5);
        EXPECT_NEAR(render.ModelView[13], e.Y, 1e-5);
        EXPECT_NEAR(render.ModelView[14], 0, 1e-6);
        // The model is scaled by 0.005 on every axis, so the first column is 0.005 times the
        // turned axis.
        EXPECT_NEAR(render.ModelView[0], 0.005f * e.Cos, 1e-6);
        EXPECT_NEAR(render.ModelView[1], 0.005f * e.Sin, 1e-6);
        EXPECT_NEAR(render.ModelView[10], 0.005f, 1e-7);
        EXPECT_NEAR(render.Colour[0], e.Grey, 1e-6);
        EXPECT_NEAR(render.Colour[2], e.Grey, 1e-6);
    }
    // Every push had its pop.
    std::array<float, 16> after{};
    // Back to identity: a diagonal of 1 and no translation.
    glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
    EXPECT_EQ(after[0], 1);
    EXPECT_EQ(after[12], 0);
}

} // namespace
} // namespace tavren
