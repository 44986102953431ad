// What a person watching the scene for a while would notice: a fish hidden by the sea floor,
// a fish that appears or vanishes inside the view, a hard edge where the sand meets the water.
// Each is looked for over many frames, seeds and shapes of view, drawn offscreen.
#include "Boids/Scene.h"
#include "Boids/platform/egl/HeadlessRenderer.h"
#include "tools/PngFile.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavren {
namespace {

namespace fs = std::filesystem;

const fs::path OutputFolder = TAVREN_TEST_OUTPUT;
const fs::path CompleteDataFolder = TAVREN_DATA_FOLDER;

struct ViewShape {
    const char* Name;
    int32_t Width;
    int32_t Height;
};

// Small targets: what is looked for is where things are, not their detail.
constexpr ViewShape Shapes[] = {
    {"4x3", 288, 216},  {"16x9", 384, 216}, {"21x9", 504, 216},
    {"32x9", 768, 216}, {"9x16", 216, 384},
};

// One scene of the shipped data, drawing some of its parts, with a clock stepped a sixtieth of
// a second per frame.
class PartialScene {
public:
    PartialScene(SceneParts parts, uint64_t seed, int32_t fishSetting = 40) : Clock(1.0 / 60) {
        SceneInputs inputs;
        inputs.DataFolder = CompleteDataFolder.string() + "/";
        inputs.FishSetting = fishSetting;
        inputs.Clock = &Clock;
        inputs.Random = std::make_unique<MersenneRandom>(seed);
        inputs.Parts = parts;
        Scene = std::make_unique<RendererScene>(std::move(inputs));
    }
    ~PartialScene() { Scene->FreeScene(); }

    void SetUp(const ViewShape& shape) {
        Scene->ResizeScene(shape.Width, shape.Height);
        Scene->SetUpScene(HeadlessRenderer::GlProcedures());
    }

    // Draws the next frame into the target.
    void Draw() {
        Scene->DrawScene();
        glFinish();
        Clock.Step();
    }

    // Moves the school on by one step without drawing it.
    void StepSchool() {
        Scene->School()->Update();
        Clock.Step();
    }

private:
    SteppedClock Clock;
    std::unique_ptr<RendererScene> Scene;
};

// The target's depths, top row first as its colours are read, into depths (its storage kept
// from frame to frame).
void ReadDepths(const ViewShape& shape, std::vector<float>& depths) {
    static std::vector<float> bottomUp;
    bottomUp.resize(static_cast<size_t>(shape.Width) * shape.Height);
    depths.resize(bottomUp.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shape.Width, shape.Height, GL_DEPTH_COMPONENT, GL_FLOAT, bottomUp.data());
    for (int32_t row = 0; row < shape.Height; ++row) {
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(row) * shape.Width, shape.Width,
                    depths.begin() + static_cast<ptrdiff_t>(shape.Height - 1 - row) * shape.Width);
    }
}

// The pixels something was drawn into nearer than `behind` (the cleared depth when empty).
std::vector<bool> DrawnPixels(const ViewShape& shape, const std::vector<float>& behind = {}) {
    static std::vector<float> depths;
    ReadDepths(shape, depths);
    std::vector<bool> drawn(depths.size());
    for (size_t pixel = 0; pixel < depths.size(); ++pixel) {
        drawn[pixel] = depths[pixel] < (behind.empty() ? 1.0f : behind[pixel]);
    }
    return drawn;
}

// The drawn fish of the school alone, in the school's first frames, against the same frames
// with the sea floor: a fish pixel that the floor changes is a piece of fish hidden by sand.
TEST(Look, NoFishIsHiddenByTheSeaFloor) {
    for (const ViewShape& shape : Shapes) {
        for (const uint64_t seed : {11u, 3u, 7u, 2026u}) {
            HeadlessRenderer renderer(shape.Width, shape.Height);
            PartialScene fish(SceneParts::School, seed);
            PartialScene fishAndFloor(SceneParts::School | SceneParts::Floor, seed);
            fish.SetUp(shape);
            fishAndFloor.SetUp(shape);
            size_t hidden = 0;
            for (int frame = 1; frame <= 300; ++frame) {
                if (frame % 15 != 0) {
                    fish.StepSchool();
                    fishAndFloor.StepSchool();
                    continue;
                }
                fish.Draw();
                const std::vector<uint8_t> alone = renderer.ReadPixels();
                const std::vector<bool> drawn = DrawnPixels(shape);
                fishAndFloor.Draw();
                const std::vector<uint8_t> withFloor = renderer.ReadPixels();
                size_t hiddenHere = 0;
                for (size_t pixel = 0; pixel < drawn.size(); ++pixel) {
                    const bool changed = !std::equal(&alone[pixel * 4], &alone[pixel * 4 + 3],
                                                     &withFloor[pixel * 4]);
                    hiddenHere += drawn[pixel] && changed ? 1 : 0;
                }
                if (hiddenHere != 0 && hidden == 0) {
                    const std::string name =
                        std::string("hidden-") + shape.Name + "-" + std::to_string(seed);
                    WritePng(OutputFolder / (name + "-fish.png"), shape.Width, shape.Height, alone);
                    WritePng(OutputFolder / (name + "-floor.png"), shape.Width, shape.Height,
                             withFloor);
                }
                hidden += hiddenHere;
            }
            EXPECT_EQ(hidden, 0u) << shape.Name << ", seed " << seed;
        }
    }
}

// The 8-connected pieces of a mask, each as its pixels' indices.
std::vector<std::vector<size_t>> Pieces(const std::vector<bool>& mask, int32_t width) {
    std::vector<std::vector<size_t>> pieces;
    std::vector<bool> seen(mask.size());
    const int32_t height = static_cast<int32_t>(mask.size() / width);
    for (size_t start = 0; start < mask.size(); ++start) {
        if (!mask[start] || seen[start]) {
            continue;
        }
        std::vector<size_t> piece{start};
        seen[start] = true;
        for (size_t next = 0; next < piece.size(); ++next) {
            const int32_t x = static_cast<int32_t>(piece[next] % width);
            const int32_t y = static_cast<int32_t>(piece[next] / width);
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t nx = x + dx;
                    const int32_t ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                        continue;
                    }
                    const size_t neighbour = static_cast<size_t>(ny) * width + nx;
                    if (mask[neighbour] && !seen[neighbour]) {
                        seen[neighbour] = true;
                        piece.push_back(neighbour);
                    }
                }
            }
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Pieces of fish in `now` that lie away from the view's border and have nothing of `before`
// within a few pixels: fish that appeared from nowhere (or, the frames swapped, vanished). The
// smallest fish in view covers some twenty pixels of these targets; pieces of a few pixels are
// the tips of thin fins, which come and go between pixels from frame to frame.
int NewPieces(const std::vector<bool>& before, const std::vector<bool>& now, int32_t width) {
    constexpr int32_t Reach = 4;
    constexpr size_t SmallestFishPiece = 8;
    const int32_t height = static_cast<int32_t>(now.size() / width);
    // Where there was fish within Reach pixels: `before` widened across, then down.
    std::vector<uint8_t> across(before.size());
    std::vector<uint8_t> near(before.size());
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            bool any = false;
            for (int32_t dx = std::max(0, x - Reach); dx <= std::min(width - 1, x + Reach) && !any;
                 ++dx) {
                any = before[static_cast<size_t>(y) * width + dx];
            }
            across[static_cast<size_t>(y) * width + x] = any;
        }
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            bool any = false;
            for (int32_t dy = std::max(0, y - Reach); dy <= std::min(height - 1, y + Reach) && !any;
                 ++dy) {
                any = across[static_cast<size_t>(dy) * width + x] != 0;
            }
            near[static_cast<size_t>(y) * width + x] = any;
        }
    }
    int count = 0;
    for (const std::vector<size_t>& piece : Pieces(now, width)) {
        if (piece.size() < SmallestFishPiece) {
            continue;
        }
        const bool explained = std::any_of(piece.begin(), piece.end(), [&](size_t pixel) {
            const int32_t x = static_cast<int32_t>(pixel % width);
            const int32_t y = static_cast<int32_t>(pixel / width);
            return near[pixel] != 0 || x == 0 || y == 0 || x == width - 1 || y == height - 1;
        });
        count += explained ? 0 : 1;
    }
    return count;
}

// Frame after frame, every piece of fish away from the view's border was near fish in the
// frame before and stays near fish in the frame after. The fish are drawn with the background
// strip, behind which the school's far copies pass out of sight; a fish is what lies in front
// of it.
TEST(Look, NoFishAppearsOrVanishesInsideTheView) {
    // Seed 11 at 16 : 9 had a fish vanish in the open water between frames 56 and 57.
    const struct {
        ViewShape Shape;
        std::vector<uint64_t> Seeds;
    } runs[] = {
        {Shapes[0], {11}}, {Shapes[1], {11, 5}}, {Shapes[2], {11, 5}},
        {Shapes[3], {5}},  {Shapes[4], {11}},
    };
    for (const auto& [shape, seeds] : runs) {
        for (const uint64_t seed : seeds) {
            HeadlessRenderer renderer(shape.Width, shape.Height);
            PartialScene strip(SceneParts::Background, seed);
            strip.SetUp(shape);
            strip.Draw();
            std::vector<float> behind;
            ReadDepths(shape, behind);
            PartialScene fish(SceneParts::School | SceneParts::Background, seed);
            fish.SetUp(shape);
            fish.Draw();
            std::vector<bool> before = DrawnPixels(shape, behind);
            int appeared = 0;
            int vanished = 0;
            for (int frame = 2; frame <= 300; ++frame) {
                fish.Draw();
                const std::vector<bool> now = DrawnPixels(shape, behind);
                const int newHere = NewPieces(before, now, shape.Width);
                const int goneHere = NewPieces(now, before, shape.Width);
                if ((newHere != 0 || goneHere != 0) && appeared + vanished == 0) {
                    ADD_FAILURE() << shape.Name << ", seed " << seed << ": first at frame "
                                  << frame;
                    WritePng(OutputFolder / (std::string("popping-") + shape.Name + "-" +
                                             std::to_string(seed) + ".png"),
                             shape.Width, shape.Height, renderer.ReadPixels());
                }
                appeared += newHere;
                vanished += goneHere;
                before = now;
            }
            EXPECT_EQ(appeared, 0) << shape.Name << ", seed " << seed;
            EXPECT_EQ(vanished, 0) << shape.Name << ", seed " << seed;
        }
    }
}

// Per column, the largest change of colour over four pixels down the band where the sand
// meets the water; the band's median and the largest over all columns, in 8-bit levels of the
// channel that changes most.
struct HorizonStep {
    int Median = 0;
    int Largest = 0;
};

HorizonStep MeasureHorizon(const std::vector<uint8_t>& rgba, int32_t width, int32_t height) {
    std::vector<int> steps;
    // Rows from under a third of the way down to just above the middle: the strip's bottom edge,
    // the far sand and, where they rose above it before, the far dunes.
    const int32_t top = height * 3 / 10;
    const int32_t bottom = height * 48 / 100;
    for (int32_t x = 0; x < width; ++x) {
        int largest = 0;
        for (int32_t y = top; y + 4 < bottom; ++y) {
            const uint8_t* above = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            const uint8_t* below = &rgba[(static_cast<size_t>(y + 4) * width + x) * 4];
            for (int channel = 0; channel < 3; ++channel) {
                largest = std::max(largest, std::abs(above[channel] - below[channel]));
            }
        }
        steps.push_back(largest);
    }
    std::sort(steps.begin(), steps.end());
    return {steps[steps.size() / 2], steps.back()};
}

// The scene without fish: over the band around the horizon the colour changes only gradually.
// Prints the figures.
TEST(Look, TheSandMeetsTheWaterWithoutAnEdge) {
    for (const ViewShape shape : {ViewShape{"16x9", 1920, 1080}, ViewShape{"21x9", 2560, 1080}}) {
        HeadlessRenderer renderer(shape.Width, shape.Height);
        PartialScene scene(SceneParts::All, 11, -1);
        scene.SetUp(shape);
        // Without fish the first frame draws the strip before any texture is switched on.
        scene.Draw();
        scene.Draw();
        const std::vector<uint8_t> pixels = renderer.ReadPixels();
        WritePng(OutputFolder / (std::string("horizon-") + shape.Name + ".png"), shape.Width,
                 shape.Height, pixels);
        const HorizonStep step = MeasureHorizon(pixels, shape.Width, shape.Height);
        std::printf("horizon at %dx%d: median step %d, largest %d (8-bit levels over 4 rows)\n",
                    shape.Width, shape.Height, step.Median, step.Largest);
        EXPECT_LE(step.Median, 10) << shape.Name;
        EXPECT_LE(step.Largest, 20) << shape.Name;
    }
}

} // namespace
} // namespace tavren
