// The renderer on its own window through SDL2: a borderless window in SDL's desktop full screen
// (the display mode stays) over the display the layout gives it, a plain black window over each
// display it covers, an OpenGL context with vsync, SDL's events and the X server's pointer.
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

// The run's event for an SDL event, if it has one for the run.
std::optional<RendererEvent> TranslateSdlEvent(const SDL_Event& event);

// SDL's video must be initialised while one lives.
class SdlPlatform final : public RendererPlatform, public RendererCursor {
public:
    SdlPlatform() = default;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // SDL's displays; the first is the primary one.
    std::vector<Monitor> Monitors() override;
    bool Open(const WindowRequest& request, const MonitorLayout& layout,
              RendererEventSink& events) override;
    void Close() override;
    // The quit a stop signal asks for first; otherwise one SDL event, and the title set again
    // when its time has come.
    bool PollEvent() override;
    void SwapBuffers() override;
    ClockSource& Clock() override { return Monotonic; }
    // Cut short by a stop signal.
    void Wait(double seconds) override;
    GlProcLoader GlProcedures() const override;

    // The X server's pointer where SDL runs on X11 (SDL caches its own state and may miss
    // pointer warps); elsewhere (Wayland) the pointer's move since the window first saw it.
    ScreenPoint CursorPosition() override;
    void ShowCursor(bool show) override;

private:
    void Deliver(const RendererEvent& event);
    void ResetTitleWhenDue();
    // The clock's time in whole milliseconds.
    uint64_t Milliseconds();

    RendererEventSink* Events = nullptr;
    std::string Title;
    uint64_t TitleResetMilliseconds = 0;
    uint64_t NextTitleReset = 0;
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    std::vector<SDL_Window*> Covers;
    std::vector<ScreenRect> DisplayAreas;
    MonotonicClock Monotonic;
    std::optional<ScreenPoint> FirstCursor;
    ScreenPoint LastCursor;
};

} // namespace tavren
