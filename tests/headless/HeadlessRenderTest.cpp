/*
 * Exercises the offscreen renderer and the shell loop that drives it. One test checks the viewport
 * and perspective set up for a window of zero height, and another checks that an empty target is
 * refused. ShellLoopTest runs RendererShell on a HeadlessPlatform with queued user events, then
 * compares the last frame with frames drawn one at a time from an identically seeded scene. It
 * also checks that the loop stops on the frame the scripted input should end it.
 */
#include "Boids/RendererShell.h"
#include "Boids/Scene.h"
#include "Boids/platform/egl/HeadlessPlatform.h"
#include "Boids/platform/egl/HeadlessRenderer.h"
#include "tools/PngFile.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavren {
namespace {

const std::string DataFolder = std::string(TAVREN_DATA_FOLDER) + "/";

TEST(HeadlessRenderer, ZeroHeightGivesAOnePixelViewportAndTheWidthAsAspect) {
    HeadlessRenderer renderer(800, 8);
    SteppedClock clock(1.0 / 60);
    RendererScene scene(SceneInputs{.Clock = &clock});
    // A height of 0 is clamped to 1, so the aspect ratio becomes 800 / 1.
    scene.ResizeScene(800, 0);

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 1);

    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // The focal length is the cotangent of half the 45 degree field of view, about 2.414. The x
    // entry divides it by the aspect ratio of 800.
    const double focal = 1.0 / std::tan(22.5 * M_PI / 180.0);
    EXPECT_NEAR(projection[5], focal, 1e-5);
    EXPECT_NEAR(projection[0], focal / 800.0, 1e-7);
    // Near plane 1, far plane 100.
    EXPECT_NEAR(projection[10], -101.0 / 99.0, 1e-5);
    // For near plane n and far plane f, entry 10 is -(f + n) / (f - n) and entry 14 is -2fn / (f -
    // n).
    EXPECT_NEAR(projection[14], -200.0 / 99.0, 1e-5);
}

TEST(HeadlessRenderer, RefusesAnEmptyTarget) {
    // A width of zero is refused even though the height is not zero.
    EXPECT_THROW(HeadlessRenderer(0, 10), HeadlessError);
}

SceneInputs SeededInputs(SteppedClock& clock, int32_t fish) {
    SceneInputs inputs;
    inputs.DataFolder = DataFolder;
    inputs.FishSetting = fish;
    inputs.Clock = &clock;
    // A fixed seed makes two scenes built from these inputs start with the same school, which the
    // pixel comparison below depends on.
    inputs.Random = std::make_unique<MersenneRandom>(20261212);
    return inputs;
}

// The shell's own loop, offscreen: what it draws is what the frames drawn one by one show, and
// it ends as the scripted user makes it end.
class ShellLoopTest : public testing::Test {
protected:
    // Runs the shell's loop on target with the script that `script` adds; returns the frames
    // drawn and keeps the last one.
    template <typename Script>
    int64_t RunLoop(HeadlessRenderer& target, int32_t fish, int64_t frameLimit, Script&& script) {
        SteppedClock clock(1.0 / 60);
        RendererScene scene(SeededInputs(clock, fish));
        HeadlessPlatform platform(target, frameLimit, clock);
        // The script queues its key, cursor and close events before the shell starts.
        script(platform);
        RendererShell shell(platform, scene, {.Cursor = &platform});
        shell.RunRenderer();
        // However the loop ended, the cursor is shown again and the window is closed.
        EXPECT_TRUE(platform.CursorShown());
        EXPECT_FALSE(platform.IsOpen());
        // Keeps the last frame the loop drew, for comparison by the caller.
        Pixels = target.ReadPixels();
        return platform.Frames();
    }

    std::vector<uint8_t> Pixels;
};

TEST_F(ShellLoopTest, DrawsWhatTheFramesDrawnOneByOneShow) {
    const struct {
        int32_t Width;
        int32_t Height;
        int32_t Fish;
        int Frames;
    } cases[] = {
        {160, 120, 5, 24},  {333, 211, -1, 3},  {320, 180, 0, 7},
        {256, 256, 100, 5}, {1280, 720, 40, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + ", fish setting " +
                     std::to_string(c.Fish));
        HeadlessRenderer looped(c.Width, c.Height);
        EXPECT_EQ(RunLoop(looped, c.Fish, c.Frames, [](HeadlessPlatform&) {}), c.Frames);

        HeadlessRenderer single(c.Width, c.Height);
        SteppedClock clock(1.0 / 60);
        RendererScene scene(SeededInputs(clock, c.Fish));
        // The reference draws the same number of frames, one per call, and steps the clock after
        // each one.
        single.RenderFrames(scene, 0);
        for (int frame = 0; frame < c.Frames; ++frame) {
            single.RenderFrames(scene, 1);
            clock.Step();
        }
        // The two images must be equal byte for byte.
        EXPECT_TRUE(Pixels == single.ReadPixels());
    }
}

TEST_F(ShellLoopTest, EndsOnTheUsersMoves) {
    struct Case {
        const char* What;
        void (*Script)(HeadlessPlatform&);
        int64_t Frames;
    };
    // With a frame limit of 12, any case that reports 12 frames did not end early. A 31 pixel move
    // on both axes ends the loop at frame 5, while 31 across and 30 down does not. An Escape
    // released at the same point it was pressed does not end the loop.
    const Case cases[] = {
        {"nothing: the close request after 12 frames", [](HeadlessPlatform&) {}, 12},
        {"Escape down before frame 4",
         [](HeadlessPlatform& p) { p.PressKeyAfter(3, RendererKey::Escape); }, 4},
        {"Escape pressed and let go",
         [](HeadlessPlatform& p) {
             p.PressKeyAfter(2, RendererKey::Escape);
             p.ReleaseKeyAfter(2, RendererKey::Escape);
         },
         12},
        {"31 pixels both ways",
         [](HeadlessPlatform& p) {
             p.MoveCursorAfter(0, {500, 400});
             p.MoveCursorAfter(5, {469, 431});
         },
         5},
        {"31 pixels one way only",
         [](HeadlessPlatform& p) {
             p.MoveCursorAfter(0, {500, 400});
             p.MoveCursorAfter(5, {531, 430});
         },
         12},
        {"a close request", [](HeadlessPlatform& p) { p.CloseAfter(7); }, 7},
    };
    // One target serves every case; each RunLoop builds its own clock, scene and platform.
    HeadlessRenderer target(160, 120);
    for (const Case& c : cases) {
        EXPECT_EQ(RunLoop(target, -1, 12, c.Script), c.Frames) << c.What;
    }
}

} // namespace
} // namespace tavren
