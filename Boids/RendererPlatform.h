// What the renderer asks of a window system, in whole steps: the monitors, opening a window per
// view with one OpenGL context, closing them, taking events, choosing the view drawn, showing a
// frame, the clock and a wait on it, and the cursor. Each platform (Win32, SDL, an X window it is
// given, the offscreen target) fills this contract in one object that its main owns; the shell
// drives it.
#pragma once

#include "MonitorLayout.h"
#include "Timer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavren {

// The entry point of the given name in the current OpenGL context, or nullptr.
using GlProcedure = void (*)();
using GlProcLoader = GlProcedure (*)(const char* name);

struct ScreenPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// The keys the renderer reads. Platforms translate nothing else.
enum class RendererKey : uint8_t { Escape };
inline constexpr size_t RendererKeyCount = 1;

// What happened to the renderer's window, in the terms of the run.
struct RendererEvent {
    enum class Kind : uint8_t { CloseRequested, Resized, KeyDown, KeyUp };

    Kind What = Kind::CloseRequested;
    // Resized: the client area in pixels, of the view's window (0: the primary monitor's).
    int32_t Width = 0;
    int32_t Height = 0;
    // KeyDown, KeyUp.
    RendererKey Key = RendererKey::Escape;
    size_t View = 0;

    static constexpr RendererEvent CloseRequested() { return {}; }
    static constexpr RendererEvent Resized(int32_t width, int32_t height, size_t view = 0) {
        return {Kind::Resized, width, height, RendererKey::Escape, view};
    }
    static constexpr RendererEvent KeyDown(RendererKey key) { return {Kind::KeyDown, 0, 0, key}; }
    static constexpr RendererEvent KeyUp(RendererKey key) { return {Kind::KeyUp, 0, 0, key}; }

    bool operator==(const RendererEvent&) const = default;
};

// Where a platform hands its events, from the moment its window opens until it is closed: the
// shell.
class RendererEventSink {
public:
    virtual ~RendererEventSink() = default;
    virtual void OnRendererEvent(const RendererEvent& event) = 0;
};

// The drawing surface a window asks for.
struct SurfaceRequest {
    // Colour bits per pixel (32: eight each for red, green and blue), no alpha.
    int32_t ColourBits = 32;
    int32_t DepthBits = 16;
    // Samples per pixel at most; 1 is no multisampling. A platform that makes its own windows
    // gives them more than one only where the GL draws in hardware and offers them
    // (WindowSamples in Multisampling.h); a window it is given, and the offscreen target, keep
    // theirs.
    int32_t Samples = 1;
};

// What the renderer's window is to be, apart from where it goes.
struct WindowRequest {
    std::string Title;
    // How often the title is set again to the same value; 0 for never.
    int32_t TitleResetMilliseconds = 0;
    SurfaceRequest Surface;
};

class RendererPlatform {
public:
    virtual ~RendererPlatform() = default;

    // The monitors the run may cover.
    virtual std::vector<Monitor> Monitors() = 0;
    // Opens a window over each of layout.Views with the surface asked for, all drawn by one
    // OpenGL context (so that textures and buffers serve every view), and makes the context
    // current on this thread on the first view's window. From here until Close the platform's
    // events go to `events`, from any of its windows. False when a step failed; the steps made
    // are then undone.
    virtual bool Open(const WindowRequest& request, const MonitorLayout& layout,
                      RendererEventSink& events) = 0;
    // Releases the context and closes what Open made.
    virtual void Close() = 0;
    // Makes the window of view `view` (in the layout's order) the one the context draws into
    // and SwapBuffers shows. Only the first view's window waits for the display's refresh.
    virtual void SelectView(size_t view) = 0;
    // Takes the next queued event and hands what it means to the sink. False when there was
    // none.
    virtual bool PollEvent() = 0;
    // Shows the frame just drawn in the selected view.
    virtual void SwapBuffers() = 0;
    // The platform's clock: the frame pacing's, and the one the mains hand to the scene.
    virtual ClockSource& Clock() = 0;
    // Returns after `seconds` of the clock.
    virtual void Wait(double seconds) = 0;
    // Finds the entry points of the current context.
    virtual GlProcLoader GlProcedures() const = 0;
};

// The cursor of a run that the user ends by moving it.
class RendererCursor {
public:
    virtual ~RendererCursor() = default;
    virtual ScreenPoint CursorPosition() = 0;
    virtual void ShowCursor(bool show) = 0;
};

} // namespace tavren
