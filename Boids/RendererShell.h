// The renderer's spine: opening the window and context, the message-or-frame loop, the exit
// tests and the teardown, written once for every platform. The shell drives a RendererPlatform
// and takes its events; it calls the scene through SceneHooks.
#pragma once

#include "FramePacer.h"
#include "RendererPlatform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace tavren {

// What the shell calls of the scene.
class SceneHooks {
public:
    virtual ~SceneHooks() = default;

    // The size of the first view, the primary monitor's.
    virtual void ResizeScene(int32_t width, int32_t height) = 0;
    // The size of another view (1, 2, ...: the other monitors', in the layout's order). It
    // touches no GL state: the view's own drawing sets it.
    virtual void ResizeView(size_t view, int32_t width, int32_t height) = 0;
    // Called once, with the context current; `glProcedures` finds its entry points.
    virtual void SetUpScene(GlProcLoader glProcedures) = 0;
    // Steps the school and draws the frame in the first view.
    virtual void DrawScene() = 0;
    // Draws the frame DrawScene drew once more, as another view sees it, stepping and moving
    // on nothing: called for each other view in turn after DrawScene, with its window selected.
    virtual void DrawView(size_t view) = 0;
    // Frees the school, then the terrain player; called after the context is gone.
    virtual void FreeScene() = 0;
};

// The renderer's own windows: the title, set again every second, and the surface (4 samples a
// pixel where they pay).
WindowRequest RendererWindowRequest();

// How a run goes, as its main decides it.
struct ShellSettings {
    WindowRequest Window = RendererWindowRequest();
    // The cursor the user moves to end the run. Only a run with one ends on the user's input
    // (Escape, the cursor); a run on another program's window has none and ends when asked.
    RendererCursor* Cursor = nullptr;
    // With a pacer, frames come no faster than it allows; without one, back to back (the
    // offscreen runs of tests and tools).
    std::optional<FramePacer> Pacer;
};

class RendererShell final : public RendererEventSink {
public:
    RendererShell(RendererPlatform& platform, SceneHooks& scene, ShellSettings settings = {})
        : Platform(platform), Scene(scene), Settings(std::move(settings)) {}

    // The whole run. The program exits with code 0 whatever happens here.
    void RunRenderer();
    // Lays out the monitors, opens a window per view and sets up the scene.
    bool OpenRendererWindow();
    void CloseRendererWindow();
    // The window procedure's part: what an event of the platform does to the run.
    void OnRendererEvent(const RendererEvent& event) override;

    // True when the run is over after a frame: Escape held, or the cursor moved more than
    // 30 pixels from its start on both axes.
    bool FrameEndsRun();
    // The frame in every view: the first, then each other with its window selected, each shown
    // once drawn; the first view's window is selected again at the end.
    void DrawFrame();

    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    std::array<bool, RendererKeyCount> KeyIsDown{};
    ScreenPoint StartCursorPos;
    // The views the windows show, one per monitor.
    size_t Views = 0;

private:
    RendererPlatform& Platform;
    SceneHooks& Scene;
    ShellSettings Settings;
    // A close was asked for: the loop ends at its next turn.
    bool QuitPosted = false;
};

} // namespace tavren
