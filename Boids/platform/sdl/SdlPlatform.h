// The renderer on its own windows through SDL2, one per monitor, all drawn by one OpenGL
// context: on X11 each a borderless window at its monitor's exact place and size, made full
// screen there by the window manager where one runs (EWMH); elsewhere (Wayland) SDL's desktop
// full screen on the monitor's display. The display mode stays. SDL's events and the X
// server's pointer.
#pragma once

#include "../../RendererPlatform.h"
#include "../posix/MonotonicClock.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavren {

// The SDL key that the renderer reads, if the key is one.
std::optional<RendererKey> RendererKeyOf(SDL_Keycode key);

// The run's event for an SDL event, if it has one for the run: `view` is the view whose window
// the event names. A monitor connected or disconnected ends the run, as a change of the
// display does for a screensaver on Windows.
std::optional<RendererEvent> TranslateSdlEvent(const SDL_Event& event, size_t view = 0);

// SDL's video must be initialised while one lives.
class SdlPlatform final : public RendererPlatform, public RendererCursor {
public:
    SdlPlatform() = default;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override { Close(); }

    // SDL's displays, the first the primary one; on an X server whose monitors SDL does not
    // tell apart (Xinerama without RandR), Xinerama's screens.
    std::vector<Monitor> Monitors() override;
    // A small GL context of its own first, to see whether samples pay (Multisampling.h); then
    // the windows, with fewer samples where the GL refuses them, and their one context.
    bool Open(const WindowRequest& request, const MonitorLayout& layout,
              RendererEventSink& events) override;
    void Close() override;
    void SelectView(size_t view) override;
    // The quit a stop signal asks for first; otherwise one SDL event, and the title set again
    // when its time has come.
    bool PollEvent() override;
    void SwapBuffers() override;
    ClockSource& Clock() override { return Monotonic; }
    // Cut short by a stop signal.
    void Wait(double seconds) override;
    GlProcLoader GlProcedures() const override;

    // The X server's pointer where SDL runs on X11 (SDL caches its own state and may miss
    // pointer warps); elsewhere (Wayland) the pointer's move since the first window first saw
    // it.
    ScreenPoint CursorPosition() override;
    void ShowCursor(bool show) override;

    // The samples per pixel the windows got.
    int32_t Samples() const { return WindowSamplesGot; }

private:
    void Deliver(const RendererEvent& event);
    void ResetTitleWhenDue();
    // The clock's time in whole milliseconds.
    uint64_t Milliseconds();
    // The samples worth asking for, told by a context of its own.
    int32_t ProbeSamples(const SurfaceRequest& surface);
    // The windows over the layout's views with the surface asked for last, not shown yet;
    // false when one could not be made (those made are closed).
    bool CreateViewWindows(const MonitorLayout& layout);
    void DestroyViewWindows();
    // A view's window over its monitor, full screen there as the window system allows.
    SDL_Window* CreateViewWindow(const ScreenRect& area);

    RendererEventSink* Events = nullptr;
    std::string Title;
    uint64_t TitleResetMilliseconds = 0;
    uint64_t NextTitleReset = 0;
    // One window per view, the primary's first.
    std::vector<SDL_Window*> Views;
    size_t Selected = 0;
    SDL_GLContext Context = nullptr;
    int32_t WindowSamplesGot = 1;
    std::vector<ScreenRect> DisplayAreas;
    MonotonicClock Monotonic;
    std::optional<ScreenPoint> FirstCursor;
    ScreenPoint LastCursor;
};

} // namespace tavren
