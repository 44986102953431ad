#include "SdlPlatform.h"

#include "../../Multisampling.h"
#include "../../OpenGL.h"
#include "StopSignal.h"

#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/extensions/Xinerama.h>
#endif

#include <algorithm>
#include <cstring>

namespace tavren {

namespace {

// Bits for each of red, green and blue from the bits of a pixel: 32 and 24 are eight each.
int ChannelBits(int32_t colourBits) {
    return colourBits >= 24 ? 8 : colourBits / 3;
}

// The GL attributes of the windows made next.
void AskForSurface(const SurfaceRequest& surface, int32_t samples) {
    const int channel = ChannelBits(surface.ColourBits);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, surface.DepthBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)

// The X connection SDL draws the window with, or nullptr.
Display* XDisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

::Window XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return info.info.x11.window;
}

// The window a property of `window` names, or 0.
::Window WindowProperty(Display* display, ::Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        named = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return named;
}

// Whether a window manager that speaks EWMH runs: the root names its check window, which
// names itself.
bool EwmhWindowManagerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window manager = WindowProperty(display, DefaultRootWindow(display), check);
    return manager != 0 && WindowProperty(display, manager, check) == manager;
}

// Xinerama's screens, where it is active.
std::vector<ScreenRect> XineramaScreens(Display* display) {
    std::vector<ScreenRect> screens;
    int count = 0;
    if (display == nullptr || !XineramaIsActive(display)) {
        return screens;
    }
    if (XineramaScreenInfo* info = XineramaQueryScreens(display, &count)) {
        for (int screen = 0; screen < count; ++screen) {
            screens.push_back(
                {info[screen].x_org, info[screen].y_org, info[screen].width, info[screen].height});
        }
        XFree(info);
    }
    return screens;
}

// The window full screen over its monitor: asked of the window manager before the window is
// mapped, which puts it on the monitor it lies on, and above the desktop's panels. Without
// one the window keeps the exact place and size it was made with.
void AskForFullScreen(SDL_Window* window) {
    Display* display = XDisplayOf(window);
    const ::Window xWindow = XWindowOf(window);
    if (display == nullptr || xWindow == 0 || !EwmhWindowManagerRuns(display)) {
        return;
    }
    const Atom state[] = {XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False),
                          XInternAtom(display, "_NET_WM_STATE_ABOVE", False)};
    XChangeProperty(display, xWindow, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(state), 2);
    XFlush(display);
}

#else

using Display = void;
Display* XDisplayOf(SDL_Window*) {
    return nullptr;
}
std::vector<ScreenRect> XineramaScreens(void*) {
    return {};
}
void AskForFullScreen(SDL_Window*) {}

#endif

} // namespace

std::optional<RendererKey> RendererKeyOf(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) {
        return RendererKey::Escape;
    }
    return std::nullopt;
}

std::optional<RendererEvent> TranslateSdlEvent(const SDL_Event& event, size_t view) {
    switch (event.type) {
    case SDL_QUIT:
        return RendererEvent::CloseRequested();
    case SDL_DISPLAYEVENT:
        if (event.display.event == SDL_DISPLAYEVENT_CONNECTED ||
            event.display.event == SDL_DISPLAYEVENT_DISCONNECTED) {
            return RendererEvent::CloseRequested();
        }
        return std::nullopt;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            return RendererEvent::CloseRequested();
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            return RendererEvent::Resized(event.window.data1, event.window.data2, view);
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
    if (displays <= 1 && OnX11()) {
        // SDL 2 reads the monitors from RandR alone; a server with Xinerama only is one
        // display to it. Xinerama tells them apart, through SDL's own connection.
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
        const std::vector<ScreenRect> screens = XineramaScreens(XDisplayOf(probe));
        if (probe != nullptr) {
            SDL_DestroyWindow(probe);
        }
        if (screens.size() > 1) {
            monitors.clear();
            for (const ScreenRect& screen : screens) {
                monitors.push_back({screen, monitors.empty()});
            }
        }
    }
    return monitors;
}

int32_t SdlPlatform::ProbeSamples(const SurfaceRequest& surface) {
    if (surface.Samples <= 1) {
        return 1;
    }
    AskForSurface(surface, 1);
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) {
        return 1;
    }
    std::string renderer;
    bool multisampling = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        if (SDL_GL_MakeCurrent(probe, context) == 0) {
            const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            renderer = name != nullptr ? name : "";
            // Multisampling is core from OpenGL 1.3 on.
            multisampling = SDL_GL_ExtensionSupported("GL_ARB_multisample") ||
                            (version != nullptr && std::strcmp(version, "1.3") >= 0);
            SDL_GL_MakeCurrent(probe, nullptr);
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return WindowSamples(surface.Samples, renderer, multisampling);
}

SDL_Window* SdlPlatform::CreateViewWindow(const ScreenRect& area) {
    const Uint32 shown = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!OnX11()) {
        // The display whose area the view is (the first when none is).
        const auto found = std::find(DisplayAreas.begin(), DisplayAreas.end(), area);
        const int display =
            found != DisplayAreas.end() ? static_cast<int>(found - DisplayAreas.begin()) : 0;
        return SDL_CreateWindow(Title.c_str(), SDL_WINDOWPOS_UNDEFINED_DISPLAY(display),
                                SDL_WINDOWPOS_UNDEFINED_DISPLAY(display), area.Width, area.Height,
                                shown | SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // SDL's desktop full screen on X11 leaves the window to a window manager to size, and
    // knows the monitors only through RandR: the window is made at its monitor's place and
    // size, and asked to be full screen there where a window manager runs.
    SDL_Window* window = SDL_CreateWindow(Title.c_str(), area.X, area.Y, area.Width, area.Height,
                                          shown | SDL_WINDOW_BORDERLESS);
    if (window != nullptr) {
        AskForFullScreen(window);
    }
    return window;
}

bool SdlPlatform::CreateViewWindows(const MonitorLayout& layout) {
    for (const ScreenRect& area : layout.Views) {
        SDL_Window* window = CreateViewWindow(area);
        if (window == nullptr) {
            DestroyViewWindows();
            return false;
        }
        Views.push_back(window);
    }
    return true;
}

void SdlPlatform::DestroyViewWindows() {
    for (SDL_Window* window : Views) {
        SDL_DestroyWindow(window);
    }
    Views.clear();
}

bool SdlPlatform::Open(const WindowRequest& request, const MonitorLayout& layout,
                       RendererEventSink& events) {
    Events = &events;
    Title = request.Title;
    // The visual is fixed when an X window is made, so the surface is asked for first; a GL
    // that has no visual with the samples asked for draws with one.
    int32_t samples = ProbeSamples(request.Surface);
    AskForSurface(request.Surface, samples);
    if (!CreateViewWindows(layout) && samples > 1) {
        samples = 1;
        AskForSurface(request.Surface, samples);
        CreateViewWindows(layout);
    }
    if (Views.empty()) {
        Close();
        return false;
    }
    WindowSamplesGot = samples;
    Context = SDL_GL_CreateContext(Views.front());
    if (Context == nullptr) {
        Close();
        return false;
    }
    // The first view waits for its display's refresh; the others are shown as soon as drawn,
    // so that the frame is paced by one monitor alone.
    for (size_t view = Views.size(); view-- > 0;) {
        if (SDL_GL_MakeCurrent(Views[view], Context) != 0) {
            Close();
            return false;
        }
        SDL_GL_SetSwapInterval(view == 0 ? 1 : 0);
    }
    Selected = 0;
    TitleResetMilliseconds = static_cast<uint64_t>(std::max(request.TitleResetMilliseconds, 0));
    NextTitleReset = Milliseconds() + TitleResetMilliseconds;
    for (size_t view = Views.size(); view-- > 0;) {
        SDL_ShowWindow(Views[view]);
    }
    SDL_RaiseWindow(Views.front());
    SDL_SetWindowInputFocus(Views.front());
    // SDL tells of the displays it found when it started (X11 without RandR); only a change
    // from here on ends the run.
    SDL_FlushEvent(SDL_DISPLAYEVENT);
    return true;
}

void SdlPlatform::Close() {
    if (Context != nullptr) {
        SDL_GL_MakeCurrent(Views.empty() ? nullptr : Views.front(), nullptr);
        SDL_GL_DeleteContext(Context);
    }
    Context = nullptr;
    DestroyViewWindows();
    TitleResetMilliseconds = 0;
    Events = nullptr;
}

void SdlPlatform::SelectView(size_t view) {
    if (view < Views.size() && Context != nullptr) {
        SDL_GL_MakeCurrent(Views[view], Context);
        Selected = view;
    }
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
    size_t view = 0;
    if (event.type == SDL_WINDOWEVENT) {
        const auto found =
            std::find(Views.begin(), Views.end(), SDL_GetWindowFromID(event.window.windowID));
        view = found != Views.end() ? static_cast<size_t>(found - Views.begin()) : 0;
    }
    if (const std::optional<RendererEvent> translated = TranslateSdlEvent(event, view)) {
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
        for (SDL_Window* window : Views) {
            SDL_SetWindowTitle(window, Title.c_str());
        }
    }
}

uint64_t SdlPlatform::Milliseconds() {
    return static_cast<uint64_t>(Monotonic.CounterReading() / 1'000'000);
}

void SdlPlatform::SwapBuffers() {
    if (Selected < Views.size()) {
        SDL_GL_SwapWindow(Views[Selected]);
    }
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
    SDL_Window* const first = Views.empty() ? nullptr : Views.front();
    if (Display* display = XDisplayOf(first)) {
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
    // where it is on the screen: where the first view's window first sees it counts as the
    // start, and the pointer counts while it is over that window.
    if (first == nullptr || SDL_GetMouseFocus() != first) {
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
