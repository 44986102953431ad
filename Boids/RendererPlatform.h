// What the renderer asks of a window system, in whole steps: the monitors, opening the window
// (or windows) with an OpenGL context, closing them, taking events, showing a frame, the clock
// and a wait on it, and the cursor. Each platform (Win32, SDL, an X window it is given, the
// offscreen target) fills this contract in one object that its main owns; the shell drives it.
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
    // Resized: the client area in pixels.
    int32_t Width = 0;
    int32_t Height = 0;
    // KeyDown, KeyUp.
    RendererKey Key = RendererKey::Escape;

    static constexpr RendererEvent CloseRequested() { return {}; }
    static constexpr RendererEvent Resized(int32_t width, int32_t height) {
        return {Kind::Resized, width, height};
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
    // Samples per pixel; 1 is no multisampling.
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
    // Opens the renderer's window over layout.Renderer with the surface asked for, covers
    // layout.Covers, and makes an OpenGL context current on this thread. From here until Close
    // the platform's events go to `events`. False when a step failed; the steps made are then
    // undone.
    virtual bool Open(const WindowRequest& request, const MonitorLayout& layout,
                      RendererEventSink& events) = 0;
    // Releases the context and closes what Open made.
    virtual void Close() = 0;
    // Takes the next queued event and hands what it means to the sink. False when there was
    // none.
    virtual bool PollEvent() = 0;
    // Shows the frame just drawn.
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
