// The array drawing of models against the corner-by-corner drawing that defines the pixels:
// the same scene drawn both ways in one process must give the same bytes, frame after frame.
#include "Boids/ExtOpenGL.h"
#include "Boids/Scene.h"
#include "Boids/platform/egl/HeadlessRenderer.h"
#include "tools/PngFile.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavren {
namespace {

namespace fs = std::filesystem;

const fs::path OutputFolder = TAVREN_TEST_OUTPUT;
const fs::path CompleteDataFolder = TAVREN_DATA_FOLDER;

// A clock that moves on at every reading, so that each fish of a frame is drawn in a pose of
// its own, as under the system clock, yet the same in every run.
class TickingClock final : public ClockSource {
public:
    explicit TickingClock(int64_t ticksPerReading) : TicksPerReading(ticksPerReading) {}
    bool CounterFrequency(int64_t& frequency) override {
        frequency = 1'000'000;
        return true;
    }
    int64_t CounterReading() override { return Ticks += TicksPerReading; }
    uint32_t MillisecondTime() override { return static_cast<uint32_t>(Ticks / 1000); }

private:
    int64_t TicksPerReading;
    int64_t Ticks = 0;
};

using Frames = std::vector<std::vector<uint8_t>>;

struct SceneCase {
    const char* Name;
    uint64_t Seed;
    int32_t FishSetting;
    int32_t Width;
    int32_t Height;
    // Microseconds the clock moves per reading.
    int64_t Tick;
    // The frames compared, in increasing order.
    std::vector<int> Checked;
};

// Draws the case's scene along path and keeps the checked frames.
Frames DrawScene(const SceneCase& sceneCase, ModelDrawingPath path) {
    HeadlessRenderer renderer(sceneCase.Width, sceneCase.Height);
    TickingClock clock(sceneCase.Tick);
    SceneInputs inputs;
    inputs.DataFolder = CompleteDataFolder.string() + "/";
    inputs.FishSetting = sceneCase.FishSetting;
    inputs.Clock = &clock;
    inputs.Random = std::make_unique<MersenneRandom>(sceneCase.Seed);
    inputs.DrawingPath = path;
    RendererScene scene(std::move(inputs));
    renderer.RenderFrames(scene, 0);
    Frames frames;
    int drawn = 0;
    for (const int frame : sceneCase.Checked) {
        renderer.RenderFrames(scene, frame - drawn);
        drawn = frame;
        frames.push_back(renderer.ReadPixels());
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    scene.FreeScene();
    return frames;
}

// The differing bytes of two pictures of the same size; both are saved when there are any.
size_t DifferingBytes(const std::vector<uint8_t>& corners, const std::vector<uint8_t>& arrays,
                      int32_t width, int32_t height, const std::string& name) {
    size_t differing = 0;
    for (size_t byte = 0; byte < corners.size() && byte < arrays.size(); ++byte) {
        differing += corners[byte] != arrays[byte] ? 1 : 0;
    }
    if (differing != 0 || corners.size() != arrays.size()) {
        WritePng(OutputFolder / (name + "-corners.png"), width, height, corners);
        WritePng(OutputFolder / (name + "-arrays.png"), width, height, arrays);
    }
    return corners.size() == arrays.size() ? differing : corners.size() + arrays.size();
}

// The array drawing with its corners in buffer objects (the headless GL offers them) and all
// in our memory, as on a GL without them.
constexpr ModelDrawingPath ArrayPaths[] = {ModelDrawingPath::Arrays,
                                           ModelDrawingPath::ClientArrays};

std::string PathName(ModelDrawingPath path) {
    return path == ModelDrawingPath::Arrays ? "buffers" : "client";
}

std::vector<int> FramesUpTo(int last) {
    std::vector<int> frames;
    for (int frame = 1; frame <= last; ++frame) {
        frames.push_back(frame);
    }
    return frames;
}

TEST(DrawingPath, ArraysDrawTheScenesOfTheCornerDrawingByteForByte) {
    const SceneCase cases[] = {
        // Every frame of a whole caustic cycle and one more, fish in poses of their own.
        {"caustic-cycle", 7, 40, 320, 256, 1700, FramesUpTo(33)},
        {"largest-dialog-school", 99, 100, 640, 480, 4100, {1, 2, 13}},
        {"one-fish", 11, 0, 400, 300, 9000, {1, 5, 30}},
        {"no-fish", 3, -1, 200, 160, 500, {1, 2}},
        // One pose for the whole school, as under the tool's stepped clock.
        {"still-clock", 8, 10, 320, 240, 0, {1, 4}},
        {"thousand-and-one", 20261211, 1000, 480, 384, 250, {1, 3}},
        {"wide", 5, 40, 1280, 720, 16667, {1, 9}},
    };
    for (const SceneCase& sceneCase : cases) {
        SCOPED_TRACE(sceneCase.Name);
        const Frames corners = DrawScene(sceneCase, ModelDrawingPath::Corners);
        ASSERT_EQ(corners.size(), sceneCase.Checked.size());
        for (const ModelDrawingPath path : ArrayPaths) {
            SCOPED_TRACE(PathName(path));
            const Frames arrays = DrawScene(sceneCase, path);
            ASSERT_EQ(arrays.size(), sceneCase.Checked.size());
            for (size_t index = 0; index < corners.size(); ++index) {
                const std::string name = std::string(sceneCase.Name) + "-" + PathName(path) + "-" +
                                         std::to_string(sceneCase.Checked[index]);
                EXPECT_EQ(DifferingBytes(corners[index], arrays[index], sceneCase.Width,
                                         sceneCase.Height, name),
                          0u)
                    << "frame " << sceneCase.Checked[index];
            }
        }
    }
}

// The scene's fish close up, turned every way about every axis, with the scene's state (fog,
// alpha test, depth test) and its real skin: all the fish model's sides, front and back.
Frames DrawFishAllRound(ModelDrawingPath path, int32_t size) {
    HeadlessRenderer renderer(size, size);
    TickingClock clock(3300);
    SceneInputs inputs;
    inputs.DataFolder = CompleteDataFolder.string() + "/";
    inputs.FishSetting = -1;
    inputs.Clock = &clock;
    inputs.Random = std::make_unique<MersenneRandom>(1);
    inputs.DrawingPath = path;
    RendererScene scene(std::move(inputs));
    renderer.RenderFrames(scene, 0);
    Frames frames;
    if (scene.School() == nullptr || !scene.School()->Players()[0]) {
        ADD_FAILURE() << "no fish player";
        return frames;
    }
    SchoolModelPlayer& fish = *scene.School()->Players()[0];
    constexpr int Steps = 12;
    for (int axis = 0; axis < 3; ++axis) {
        for (int step = 0; step < Steps; ++step) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glLoadIdentity();
            glTranslatef(0.0f, 0.0f, -2.5f);
            glRotatef(360.0f * static_cast<float>(step) / Steps, axis == 0 ? 1.0f : 0.0f,
                      axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f);
            glRotatef(23.0f, 1.0f, 1.0f, 0.0f);
            glScalef(0.02f, 0.02f, 0.02f);
            glColor3f(0.9f, 0.9f, 0.9f);
            fish.Render();
            glFinish();
            frames.push_back(renderer.ReadPixels());
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    scene.FreeScene();
    return frames;
}

TEST(DrawingPath, ArraysDrawTheFishFromEverySideByteForByte) {
    constexpr int32_t Size = 256;
    const Frames corners = DrawFishAllRound(ModelDrawingPath::Corners, Size);
    Frames arrays;
    for (const ModelDrawingPath path : ArrayPaths) {
        SCOPED_TRACE(PathName(path));
        arrays = DrawFishAllRound(path, Size);
        ASSERT_EQ(corners.size(), arrays.size());
        for (size_t index = 0; index < corners.size(); ++index) {
            EXPECT_EQ(DifferingBytes(corners[index], arrays[index], Size, Size,
                                     "fish-turn-" + PathName(path) + "-" + std::to_string(index)),
                      0u)
                << "turn " << index;
        }
    }
    // The fish was in the picture: the close-up is not the clear colour alone.
    ASSERT_FALSE(arrays.empty());
    size_t unlike = 0;
    for (size_t byte = 0; byte + 4 <= arrays[0].size(); byte += 4) {
        unlike += arrays[0][byte + 2] != arrays[0][2] ? 1 : 0;
    }
    EXPECT_GT(unlike, 1000u);
}

} // namespace
} // namespace tavren
