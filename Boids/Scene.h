// What the renderer shows: the scene's OpenGL state, its projection and one frame: the school
// in its tilted plane, the background strip behind it and the sea floor under caustic light,
// all in a blue fog. Needs a current OpenGL context.
#pragma once

#include "Animate.h"
#include "Boid.h"
#include "ExtOpenGL.h"
#include "RendererShell.h"
#include "SceneView.h"
#include "Settings.h"
#include "TextureName.h"
#include "Timer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavren {

// Where a frame's time goes, summed over the frames drawn while a profile is installed. The
// drawing waits for the GPU at each boundary, so the parts add up to the frame.
struct SceneProfile {
    double SimulationSeconds = 0;
    double FishDrawingSeconds = 0;
    double TerrainDrawingSeconds = 0;
    double RestSeconds = 0;
    int64_t Frames = 0;
};

// What a frame draws; tests and tools leave parts out to see what each part covers.
enum class SceneParts : uint32_t {
    School = 1,
    Background = 2,
    Floor = 4,
    All = School | Background | Floor,
};

constexpr bool Includes(SceneParts parts, SceneParts part) {
    return (static_cast<uint32_t>(parts) & static_cast<uint32_t>(part)) != 0;
}

constexpr SceneParts operator|(SceneParts a, SceneParts b) {
    return static_cast<SceneParts>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

// Everything the scene is built from; the programs' entries and the tools read the settings
// and the data folder and hand them over here.
struct SceneInputs {
    // The folder of the models, pictures and settings, with a separator at its end.
    std::string DataFolder;
    // "Num": the school has SchoolSizeForSetting(FishSetting) fish.
    int32_t FishSetting = DefaultFishSetting;
    // The platform's clock, which the players read; it must outlive the scene.
    ClockSource* Clock = nullptr;
    // The school's generator; one seeded from the clock when empty.
    std::unique_ptr<UniformRandom> Random;
    // Where to sum the frames' times (not owned), or nullptr.
    SceneProfile* Profile = nullptr;
    // What turns a picture file into a texture; LoadTexture when empty.
    TextureLoaderFunction LoadPicture;
    // How the models are sent to the GL.
    ModelDrawingPath DrawingPath = ModelDrawingPath::Arrays;
    // What each frame draws.
    SceneParts Parts = SceneParts::All;
};

// The scene: set up once, then drawn frame after frame; the shell calls it through SceneHooks.
class RendererScene final : public SceneHooks {
public:
    // Throws std::invalid_argument when the inputs name no clock.
    explicit RendererScene(SceneInputs inputs);
    ~RendererScene() override;
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // Called whenever the client size is set. A height of 0 is treated as 1. Views narrower
    // than 4 : 3 keep the width of a 4 : 3 view and open upward and downward instead.
    void ResizeScene(int32_t width, int32_t height) override;
    // Another monitor's view, seen as a one-monitor run of its size sees the scene; the
    // viewport and projection are set when it is drawn.
    void ResizeView(size_t view, int32_t width, int32_t height) override;
    // Called once, with the context current, after the first ResizeScene: finds what the
    // context offers through glProcedures, then sets up. A model that cannot be read is
    // reported and left out; the rest of the scene is drawn.
    void SetUpScene(GlProcLoader glProcedures) override;
    // Called once per frame; the shell swaps the buffers afterwards. The school steps, the
    // fish are drawn moving their animation on as the first view draws them, and the sea
    // floor shows the next caustic frame.
    void DrawScene() override;
    // The frame once more in another view: the school where it is, the fish and the floor in
    // the poses they have, the caustic frame the first view showed. The floor's animation
    // moves on after the last view.
    void DrawView(size_t view) override;
    // Frees the school, then the terrain player.
    void FreeScene() override;

    // Installs profile (not owned), or none for nullptr.
    void SetProfile(SceneProfile* profile) { Inputs.Profile = profile; }

    // Set up by SetUpScene; empty when their model could not be read.
    TFlock* School() const { return SceneSchool.get(); }
    TAnimate* Terrain() const { return SceneTerrain.get(); }
    TextureName Background() const { return BackgroundTexture; }
    // What the context offers, as SetUpScene found it.
    const GlCapabilities& Capabilities() const { return Gl; }

private:
    // A view's size and what of the school's wrapped area it shows.
    struct ViewSize {
        int32_t Width = 0;
        int32_t Height = 0;
        SchoolView School;
    };

    // Sets the viewport and the projection of a view.
    void ApplyView(const ViewSize& view) const;
    // The frame as view `view` sees it (the first steps the school and moves the fish on);
    // after the last view the floor's animation moves on.
    void DrawSeenFrom(size_t view);
    void DrawBackground() const;

    SceneInputs Inputs;
    GlCapabilities Gl;
    // The first is the primary monitor's view.
    std::vector<ViewSize> Views{1};
    std::unique_ptr<TFlock> SceneSchool;
    std::unique_ptr<TAnimate> SceneTerrain;
    TextureName BackgroundTexture = 0;
};

} // namespace tavren
