// The scene on several monitors, offscreen: one target per monitor, the shell's own loop, the
// virtual clock.
#include "Boids/Model.h"
#include "Boids/RendererShell.h"
#include "Boids/Scene.h"
#include "Boids/platform/egl/HeadlessPlatform.h"
#include "Boids/platform/egl/HeadlessRenderer.h"
#include "tools/PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavren {
namespace {

const std::string DataFolder = std::string(TAVREN_DATA_FOLDER) + "/";

struct ViewSize {
    int32_t Width;
    int32_t Height;
};

// Every view's pixels, frame after frame, as the shell's loop draws them.
using Frames = std::vector<std::vector<uint8_t>>;

// The scene, with each view's picture kept once it is drawn.
class RecordedScene final : public SceneHooks {
public:
    RecordedScene(SceneInputs inputs, HeadlessRenderer& target, size_t views)
        : Scene(std::move(inputs)), Target(target), Pictures(views) {}

    void ResizeScene(int32_t width, int32_t height) override { Scene.ResizeScene(width, height); }
    void ResizeView(size_t view, int32_t width, int32_t height) override {
        Scene.ResizeView(view, width, height);
    }
    void SetUpScene(GlProcLoader glProcedures) override { Scene.SetUpScene(glProcedures); }
    void DrawScene() override {
        Scene.DrawScene();
        Pictures[0].push_back(Target.ReadPixels(0));
    }
    void DrawView(size_t view) override {
        Scene.DrawView(view);
        Pictures[view].push_back(Target.ReadPixels(view));
    }
    void FreeScene() override {}

    RendererScene Scene;
    HeadlessRenderer& Target;
    std::vector<Frames> Pictures;
};

struct MonitorRun {
    std::vector<Frames> Pictures;
    // The school after the run, and the sea floor's caustic frame.
    std::vector<double> FishPlaces;
    int32_t CausticFrame = -1;
};

// `frames` frames of the scene on monitors of the given sizes, the first the primary.
MonitorRun RunOnMonitors(const std::vector<ViewSize>& sizes, int64_t frames, SceneParts parts) {
    HeadlessRenderer target(sizes.front().Width, sizes.front().Height);
    for (size_t view = 1; view < sizes.size(); ++view) {
        target.AddTarget(sizes[view].Width, sizes[view].Height);
    }
    SteppedClock clock(1.0 / 60);
    SceneInputs inputs{.DataFolder = DataFolder,
                       .FishSetting = 40,
                       .Clock = &clock,
                       .Random = std::make_unique<MersenneRandom>(11),
                       .Parts = parts};
    RecordedScene scene(std::move(inputs), target, sizes.size());
    HeadlessPlatform platform(target, frames, clock);
    RendererShell shell(platform, scene, {.Cursor = &platform});
    shell.RunRenderer();
    EXPECT_EQ(platform.Frames(), frames);

    MonitorRun run{scene.Pictures};
    for (const std::unique_ptr<TBoid>& fish : scene.Scene.School()->Fish()) {
        run.FishPlaces.insert(run.FishPlaces.end(),
                              {fish->GetX(), fish->GetY(), fish->GetHeading()});
    }
    run.CausticFrame = scene.Scene.Terrain()->AnimModel->Materials.at(0).CausticFrame;
    return run;
}

// Pixels whose colour differs between two pictures of one size.
size_t DifferentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t different = 0;
    for (size_t pixel = 0; pixel + 3 < a.size() && pixel + 3 < b.size(); pixel += 4) {
        different +=
            a[pixel] != b[pixel] || a[pixel + 1] != b[pixel + 1] || a[pixel + 2] != b[pixel + 2];
    }
    return different;
}

constexpr ViewSize Primary{320, 240};
constexpr ViewSize Wide{480, 150};
constexpr ViewSize Tall{150, 270};
// More than a whole cycle of the caustic frames.
constexpr int64_t FrameCount = 40;

TEST(MonitorViewsTest, TheFirstViewDrawsTheBytesOfAOneMonitorRunFrameAfterFrame) {
    const MonitorRun alone = RunOnMonitors({Primary}, FrameCount, SceneParts::All);
    const MonitorRun three = RunOnMonitors({Primary, Wide, Tall}, FrameCount, SceneParts::All);

    ASSERT_EQ(three.Pictures[0].size(), alone.Pictures[0].size());
    for (size_t frame = 0; frame < alone.Pictures[0].size(); ++frame) {
        EXPECT_TRUE(three.Pictures[0][frame] == alone.Pictures[0][frame]) << "frame " << frame + 1;
    }
    // One school, stepped once a frame; the caustic frames step once a frame.
    EXPECT_EQ(three.FishPlaces, alone.FishPlaces);
    EXPECT_EQ(three.CausticFrame, alone.CausticFrame);
    EXPECT_EQ(three.CausticFrame, FrameCount % CausticFrameCount);
}

TEST(MonitorViewsTest, EveryOtherViewIsTheSceneAsAOneMonitorRunOfItsSizeDrawsIt) {
    // The sea floor alone: the other views show the caustic frame and the pose the first
    // showed, byte for byte.
    const MonitorRun still = RunOnMonitors({Primary, Wide, Tall}, FrameCount, SceneParts::Floor);
    for (const auto& [view, size] : {std::pair{1, Wide}, std::pair{2, Tall}}) {
        const MonitorRun alone = RunOnMonitors({size}, FrameCount, SceneParts::Floor);
        for (size_t frame = 0; frame < alone.Pictures[0].size(); ++frame) {
            EXPECT_TRUE(still.Pictures[view][frame] == alone.Pictures[0][frame])
                << "view " << view + 1 << ", frame " << frame + 1;
        }
    }

    // With the fish: the fish are drawn in the pose the model has once the first view has
    // moved it on, which the first fish of the first view shows a step of the animation
    // earlier; everything else is the same.
    const MonitorRun whole = RunOnMonitors({Primary, Wide}, FrameCount, SceneParts::All);
    const MonitorRun alone = RunOnMonitors({Wide}, FrameCount, SceneParts::All);
    const size_t pixels = static_cast<size_t>(Wide.Width) * Wide.Height;
    for (size_t frame = 0; frame < alone.Pictures[0].size(); ++frame) {
        EXPECT_LT(DifferentPixels(whole.Pictures[1][frame], alone.Pictures[0][frame]), pixels / 200)
            << "frame " << frame + 1;
    }
    WritePng(std::string(TAVREN_TEST_OUTPUT) + "/monitor-views-primary.png", Primary.Width,
             Primary.Height, whole.Pictures[0].back());
    WritePng(std::string(TAVREN_TEST_OUTPUT) + "/monitor-views-second.png", Wide.Width, Wide.Height,
             whole.Pictures[1].back());
}

} // namespace
} // namespace tavren
