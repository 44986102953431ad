#include "SdlPlatform.h"

#include "StopSignal.h"

#include <SDL2/SDL_syswm.h>

#include <algorithm>

namespace tavren {

namespace {

// Bits for each of red, green and blue from the bits of a pixel: 32 and 24 are eight each.
int ChannelBits(int32_t colourBits) {
    return colourBits >= 24 ? 8 : colourBits / 3;
}

} // namespace

std::optional<RendererKey> RendererKeyOf(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) {
        return RendererKey::Escape;
    }
    return std::nullopt;
}

std::optional<RendererEvent> TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return RendererEvent::CloseRequested();
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            return RendererEvent::CloseRequested();
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            return RendererEvent::Resized(event.window.data1, event.window.data2);
        }
        return std::nullopt;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::optional<RendererKey> key = RendererKeyOf(event.key.keysym.sym);
        if (!key) {
            return std::nullopt;
        }
        return event.type == SDL_KEYDOWN ? RendererEvent::KeyDown(*key)
                                         : RendererEvent::KeyUp(*key);
    }
    default:
        return std::nullopt;
    }
}

std::vector<Monitor> SdlPlatform::Monitors() {
    DisplayAreas.clear();
    std::vector<Monitor> monitors;
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) {
            bounds = {};
        }
        DisplayAreas.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
        monitors.push_back({DisplayAreas.back(), display == 0});
    }
    return monitors;
}

bool SdlPlatform::Open(const WindowRequest& request, const MonitorLayout& layout,
                       RendererEventSink& events) {
    Events = &events;
    Title = request.Title;
    // The visual is fixed when an X window is made, so the surface is asked for first.
    const SurfaceRequest& surface = request.Surface;
    const int channel = ChannelBits(surface.ColourBits);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, surface.DepthBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, surface.Samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, surface.Samples > 1 ? surface.Samples : 0);

    // The display whose area the layout gives the renderer (the first when none matches).
    const auto area = std::find(DisplayAreas.begin(), DisplayAreas.end(), layout.Renderer);
    const int display =
        area != DisplayAreas.end() ? static_cast<int>(area - DisplayAreas.begin()) : 0;
    const ScreenRect& rect = layout.Renderer;
    Window =
        SDL_CreateWindow(Title.c_str(), SDL_WINDOWPOS_UNDEFINED_DISPLAY(display),
                         SDL_WINDOWPOS_UNDEFINED_DISPLAY(display), rect.Width, rect.Height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN);
    if (Window == nullptr) {
        Close();
        return false;
    }
    for (const ScreenRect& coverArea : layout.Covers) {
        SDL_Window* cover = SDL_CreateWindow(
            "", coverArea.X, coverArea.Y, coverArea.Width, coverArea.Height,
            SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SKIP_TASKBAR);
        if (cover == nullptr) {
            continue;
        }
        if (SDL_Surface* pixels = SDL_GetWindowSurface(cover)) {
            SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 0, 0));
            SDL_UpdateWindowSurface(cover);
        }
        Covers.push_back(cover);
    }
    Context = SDL_GL_CreateContext(Window);
    if (Context == nullptr || SDL_GL_MakeCurrent(Window, Context) != 0) {
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    TitleResetMilliseconds = static_cast<uint64_t>(std::max(request.TitleResetMilliseconds, 0));
    NextTitleReset = Milliseconds() + TitleResetMilliseconds;
    SDL_ShowWindow(Window);
    SDL_RaiseWindow(Window);
    SDL_SetWindowInputFocus(Window);
    return true;
}

void SdlPlatform::Close() {
    if (Context != nullptr) {
        SDL_GL_MakeCurrent(Window, nullptr);
        SDL_GL_DeleteContext(Context);
    }
    Context = nullptr;
    for (SDL_Window* cover : Covers) {
        SDL_DestroyWindow(cover);
    }
    Covers.clear();
    if (Window != nullptr) {
        SDL_DestroyWindow(Window);
    }
    Window = nullptr;
    TitleResetMilliseconds = 0;
    Events = nullptr;
}

bool SdlPlatform::PollEvent() {
    MarkFrameLoopRunning();
    if (StopRequested()) {
        Deliver(RendererEvent::CloseRequested());
        return true;
    }
    ResetTitleWhenDue();
    SDL_Event event;
    if (!SDL_PollEvent(&event)) {
        return false;
    }
    if (const std::optional<RendererEvent> translated = TranslateSdlEvent(event)) {
        Deliver(*translated);
    }
    return true;
}

void SdlPlatform::ResetTitleWhenDue() {
    if (TitleResetMilliseconds == 0) {
        return;
    }
    const uint64_t now = Milliseconds();
    if (now >= NextTitleReset) {
        NextTitleReset = now + TitleResetMilliseconds;
        SDL_SetWindowTitle(Window, Title.c_str());
    }
}

uint64_t SdlPlatform::Milliseconds() {
    return static_cast<uint64_t>(Monotonic.CounterReading() / 1'000'000);
}

void SdlPlatform::SwapBuffers() {
    SDL_GL_SwapWindow(Window);
}

void SdlPlatform::Wait(double seconds) {
    SleepMonotonic(seconds, StopRequested);
}

GlProcLoader SdlPlatform::GlProcedures() const {
    return
        [](const char* name) { return reinterpret_cast<GlProcedure>(SDL_GL_GetProcAddress(name)); };
}

ScreenPoint SdlPlatform::CursorPosition() {
    int x = 0;
    int y = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (Window != nullptr && SDL_GetWindowWMInfo(Window, &info) &&
        info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        ::Window root = 0;
        ::Window child = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int buttons = 0;
        if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX,
                          &windowY, &buttons)) {
            return {x, y};
        }
    }
#endif
    // Wayland tells a window where the pointer is only while it is over the window, and no one
    // where it is on the screen: where the window first sees it counts as the start.
    if (Window == nullptr || SDL_GetMouseFocus() != Window) {
        return LastCursor;
    }
    SDL_GetMouseState(&x, &y);
    if (!FirstCursor) {
        FirstCursor = ScreenPoint{x, y};
    }
    LastCursor = {x - FirstCursor->X, y - FirstCursor->Y};
    return LastCursor;
}

void SdlPlatform::ShowCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::Deliver(const RendererEvent& event) {
    if (Events != nullptr) {
        Events->OnRendererEvent(event);
    }
}

} // namespace tavren
