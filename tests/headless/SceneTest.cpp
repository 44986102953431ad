// The whole scene offscreen, from a complete data folder: what is drawn, in what numbers and
// colours, and what happens when a file is missing.
#include "Boids/Scene.h"
#include "Boids/MessageSink.h"
#include "Boids/SceneConstants.h"
#include "Boids/platform/egl/HeadlessRenderer.h"
#include "saver/BitmapFile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ToolRun.h"
#include "tools/PngFile.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavren {
namespace {

namespace fs = std::filesystem;

const fs::path OutputFolder = TAVREN_TEST_OUTPUT;
const fs::path CompleteDataFolder = TAVREN_DATA_FOLDER;

class RecordingSink final : public MessageSink {
public:
    void ShowMessage(const std::string& text, const std::string& caption) override {
        Messages.push_back(caption + ": " + text);
    }
    std::vector<std::string> Messages;
};

struct Rgb {
    int R, G, B;
};

// A copy of the complete data folder, and the scene made from it with a stepped clock and a
// seed when the first frame is drawn.
class SceneTest : public testing::Test {
protected:
    static constexpr int Width = 640;
    static constexpr int Height = 360;

    void SetUp() override {
        fs::copy(CompleteDataFolder, Folder.Path());
        SetRendererMessages(&Sink);
    }

    void TearDown() override {
        Scene.reset();
        SetRendererMessages(nullptr);
    }

    std::string DataFolder() const { return Folder.Path().string() + "/"; }

    // Draws `frames` frames (0: only the set-up) and keeps the last one.
    void Render(int frames) {
        if (!Renderer) {
            Renderer.emplace(Width, Height);
            SceneInputs inputs;
            inputs.DataFolder = DataFolder();
            inputs.FishSetting = FishSetting;
            inputs.Clock = &Clock;
            inputs.Random = std::make_unique<MersenneRandom>(20261211);
            Scene.emplace(std::move(inputs));
        }
        Renderer->RenderFrames(*Scene, frames);
        Pixels = Renderer->ReadPixels();
        for (int frame = 0; frame < frames; ++frame) {
            Clock.Step();
        }
    }

    // The pixel where a point of the background's plane (eye depth 13) is seen.
    Rgb BackgroundPixel(float eyeX, float eyeY) const {
        const double halfHeight = 13 * std::tan(22.5 * M_PI / 180);
        const double halfWidth = halfHeight * Width / Height;
        const int column = static_cast<int>((eyeX / halfWidth + 1) / 2 * Width);
        const int row = static_cast<int>((1 - eyeY / halfHeight) / 2 * Height);
        return PixelAt(column, row);
    }

    Rgb PixelAt(int column, int row) const {
        const uint8_t* pixel = &Pixels[(static_cast<size_t>(row) * Width + column) * 4];
        return {pixel[0], pixel[1], pixel[2]};
    }

    void Save(const std::string& name) const {
        WritePng(OutputFolder / (name + ".png"), Width, Height, Pixels);
    }

    test::ScratchFolder Folder;
    RecordingSink Sink;
    int32_t FishSetting = DefaultFishSetting;
    SteppedClock Clock{1.0 / 60};
    std::optional<HeadlessRenderer> Renderer;
    std::optional<RendererScene> Scene;
    std::vector<uint8_t> Pixels;
};

TEST_F(SceneTest, TheSettingsFileGivesNumPlusOneFish) {
    std::ofstream(Folder / "Tavren.ini") << "[Section]\r\nNum=0x10\r\n";
    FishSetting = ReadFishSetting(DataFolder() + SettingsFile);
    EXPECT_EQ(FishSetting, 16);
    Render(0);
    ASSERT_NE(Scene->School(), nullptr);
    EXPECT_EQ(Scene->School()->Fish().size(), 17u);
    EXPECT_TRUE(Sink.Messages.empty());
}

TEST_F(SceneTest, ShowsFishBackgroundAndFloor) {
    Render(30);
    Save("scene");
    EXPECT_TRUE(Sink.Messages.empty());
    // Beside the strip, in this 16 : 9 view, its calm water goes on: deep, fogged blue.
    const Rgb corner = PixelAt(0, 0);
    EXPECT_LT(corner.R, 40);
    EXPECT_GT(corner.B, 100);
    // The floor fills the bottom of the frame: grey-blue sand, lit by caustics.
    int floorPixels = 0;
    for (int column = 0; column < Width; column += 8) {
        const Rgb pixel = PixelAt(column, Height - 2);
        floorPixels += pixel.R > 60 && std::abs(pixel.R - pixel.G) < 40 && pixel.B >= pixel.R;
    }
    EXPECT_GT(floorPixels, Width / 8 * 3 / 4);
}

// The clear colour (0.3, 0.3, 1) as read back.
bool IsClearColour(const uint8_t* pixel) {
    return pixel[0] == 77 && pixel[1] == 77 && pixel[2] == 255;
}

TEST_F(SceneTest, NoViewFrom5To4To32To9ShowsTheClearColour) {
    FishSetting = -1;
    Render(0);
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1280, 1024}, {1920, 1200}, {1920, 1080}, {2560, 1080}, {3840, 1080}}) {
        HeadlessRenderer wide(width, height);
        SteppedClock clock(1.0 / 60);
        SceneInputs inputs;
        inputs.DataFolder = DataFolder();
        inputs.FishSetting = -1;
        inputs.Clock = &clock;
        RendererScene scene(std::move(inputs));
        wide.RenderFrames(scene, 1);
        const std::vector<uint8_t> pixels = wide.ReadPixels();
        size_t clear = 0;
        for (size_t pixel = 0; pixel < pixels.size(); pixel += 4) {
            clear += IsClearColour(&pixels[pixel]) ? 1 : 0;
        }
        EXPECT_EQ(clear, 0u) << width << "x" << height;
        if (width == 3840) {
            WritePng(OutputFolder / "scene-3840x1080.png", width, height, pixels);
        }
    }
}

TEST_F(SceneTest, AFishModelThatFailsWhilePlayingIsReportedOnceAndTheRestDrawsOn) {
    // The root bone's last rotation key comes before the one ahead of it. The start frame, 7,
    // lies between the first two keys, so the model loads; past frame 16 it cannot be posed.
    std::string fish = test::ReadFileText(Folder / "Tavren.pp1");
    const std::string root = "\"Middle\"\r\n\"\"\r\n";
    const std::string lastKey = "30.000000 0.000000 -0.069813 0.000000";
    const size_t key = fish.find(lastKey, fish.find(root));
    ASSERT_NE(key, std::string::npos);
    fish.replace(key, 2, "12");
    Folder.Write("Tavren.pp1", fish);
    FishSetting = 2;

    Render(1);
    ASSERT_NE(Scene->School(), nullptr);
    ASSERT_TRUE(Scene->School()->Players()[0]);
    EXPECT_TRUE(Sink.Messages.empty());
    // A second of frames at 60 a second: 24 animation frames, past frame 16.
    for (int frame = 0; frame < 60; ++frame) {
        Render(1);
    }
    Save("scene-after-a-fish-model-failed");
    ASSERT_EQ(Sink.Messages.size(), 1u);
    EXPECT_NE(Sink.Messages[0].find("Assertion failure (Boids\\Model.cpp"), std::string::npos)
        << Sink.Messages[0];
    EXPECT_FALSE(Scene->School()->Players()[0]);
    ASSERT_NE(Scene->Terrain(), nullptr);
    // The sea floor is still drawn, and the matrix stack is as the frame found it.
    const Rgb floor = PixelAt(Width / 2, Height - 2);
    EXPECT_GT(floor.R, 60);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

TEST_F(SceneTest, AnEmptyFishModelIsDrawnAsNothing) {
    Folder.Write("Tavren.pp1", "");
    Render(3);
    EXPECT_TRUE(Sink.Messages.empty());
    ASSERT_NE(Scene->School(), nullptr);
    EXPECT_EQ(Scene->School()->Fish().size(), 41u);
    FishSetting = -1;
}

TEST_F(SceneTest, AMissingBackgroundGivesOneMessageAndAPlainQuad) {
    fs::remove(Folder / "Tavren200.bmp");
    FishSetting = -1;
    Render(3);
    Save("scene-without-background");
    ASSERT_EQ(Sink.Messages.size(), 1u);
    EXPECT_EQ(Sink.Messages[0], "BMP Unit: Error opening " + DataFolder() + "Tavren200.bmp");
    EXPECT_EQ(Scene->Background(), 0u);
    // White under the fog of depth 13: 0.76 white and 0.24 of the fog's (0, 0, 0.8).
    const Rgb plain = BackgroundPixel(0, 4.5f);
    EXPECT_NEAR(plain.R, 194, 6);
    EXPECT_NEAR(plain.G, 194, 6);
    EXPECT_NEAR(plain.B, 243, 6);
}

TEST_F(SceneTest, TheBackgroundIsShownMirrored) {
    // A strip whose left eighth is red and the rest green.
    RgbPicture strip{1024, 160, {}};
    for (int row = 0; row < 160; ++row) {
        for (int column = 0; column < 1024; ++column) {
            const bool left = column < 128;
            strip.Pixels.insert(strip.Pixels.end(), {static_cast<uint8_t>(left ? 255 : 0),
                                                     static_cast<uint8_t>(left ? 0 : 255), 0});
        }
    }
    WriteBitmapFile((Folder / "Tavren200.bmp").string(), strip);
    FishSetting = -1;
    Render(3);
    Save("scene-mirrored-background");
    const Rgb right = BackgroundPixel(7.5f, 4.5f);
    const Rgb left = BackgroundPixel(-7.5f, 4.5f);
    EXPECT_GT(right.R, 150);
    EXPECT_LT(right.G, 60);
    EXPECT_GT(left.G, 150);
    EXPECT_LT(left.R, 60);
}

TEST_F(SceneTest, TheCausticsMoveEveryFrameAndRepeatAfter32) {
    FishSetting = -1; // no fish: only the caustics change between frames
    std::vector<std::vector<uint8_t>> frames;
    Render(1);
    for (int frame = 0; frame < 33; ++frame) {
        Render(1);
        frames.push_back(Pixels);
    }
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[0], frames[16]);
    EXPECT_EQ(frames[0], frames[32]);
}

TEST_F(SceneTest, TheFarFloorFadesToTheFogColour) {
    FishSetting = -1;
    Render(3);
    // Down the middle of the frame, from the nearest floor to the farthest, the sand takes
    // on more and more of the fog's deep blue: red falls against blue.
    auto blueness = [&](int firstRow, int lastRow) {
        double red = 0;
        double blue = 0;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = Width / 4; column < Width * 3 / 4; ++column) {
                const Rgb pixel = PixelAt(column, row);
                red += pixel.R;
                blue += pixel.B;
            }
        }
        return blue / red;
    };
    // The bottom rows are the nearest sand; the rows just below the dip of the dune in the
    // middle are the farthest.
    const double near = blueness(Height - 40, Height - 1);
    const double far = blueness(Height * 37 / 100, Height * 40 / 100);
    EXPECT_GT(far, near * 1.1);
}

TEST(RenderCommand, TheSameCommandGivesTheSamePicture) {
    const std::vector<std::string> common = {"render", "--data", CompleteDataFolder.string(),
                                             "--size", "96x54",  "--frames",
                                             "20",     "--fps",  "30",
                                             "--seed", "5",      "--out"};
    const fs::path first = OutputFolder / "render-first.png";
    const fs::path second = OutputFolder / "render-second.png";
    for (const fs::path& out : {first, second}) {
        std::vector<std::string> arguments = common;
        arguments.push_back(out.string());
        ASSERT_EQ(test::RunTool(arguments).ExitCode, 0);
    }
    const RgbaPicture a = ReadPng(first);
    EXPECT_EQ(a.Width, 96);
    EXPECT_EQ(a.Height, 54);
    EXPECT_EQ(a.Pixels, ReadPng(second).Pixels);
}

TEST(RenderCommand, ChecksEveryFrameForGlErrors) {
    const fs::path out = OutputFolder / "render-checked.png";
    const test::ToolRun run =
        test::RunTool({"render", "--data", CompleteDataFolder.string(), "--fish", "3", "--size",
                       "32x32", "--frames", "5", "--fps", "30", "--check", "--out", out.string()});
    ASSERT_EQ(run.ExitCode, 0);
    const std::string& printed = run.Output;
    EXPECT_NE(printed.find("resident memory after frame 5: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("GL errors: 0"), std::string::npos) << printed;
}

TEST(RenderCommand, RefusesABadCommandLineWithStatusTwo) {
    const fs::path out = OutputFolder / "never-written.png";
    fs::remove(out);
    for (std::vector<std::string> arguments :
         std::vector<std::vector<std::string>>{{"render", "--size", "64"},
                                               {"render", "--frames", "0"},
                                               {"render", "--fps", "0"},
                                               {"render", "--seed", "x"},
                                               {"render", "--frames", "2", "--frames", "3"},
                                               {"render", "--fish", "-1"},
                                               {"paint"}}) {
        arguments.insert(arguments.end(), {"--out", out.string()});
        EXPECT_EQ(test::RunTool(arguments).ExitCode, 2) << arguments[1];
    }
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
} // namespace tavren
