// The renderer on Linux. On its own (--window, the default): one borderless OpenGL window
// through SDL2, covering the screen without changing the display mode. As an XScreenSaver hack
// (--root, --window-id): drawing on the X window it is given (XHackPlatform).
#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "../../DataFolder.h"
#include "../../ExtOpenGL.h"
#include "../../HackOptions.h"
#include "../../Scene.h"
#include "../../Settings.h"
#include "FpsOverlay.h"
#include "SdlKeys.h"
#include "SdlMessageSink.h"
#include "StopSignal.h"
#include "XHackPlatform.h"

#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace tavren {

namespace {

constexpr char WindowTitle[] = "Tavren_Quorin";
constexpr Uint64 TitleTimerPeriodMs = 1000;

} // namespace

SDL_Window* RendererWindow = nullptr;
SDL_GLContext RenderContext = nullptr;

class SdlRendererPlatform final : public RendererPlatform {
public:
    SdlRendererPlatform(RendererShell*& shell, std::function<void(int32_t, int32_t)> overlay)
        : Shell(shell), Overlay(std::move(overlay)) {}

    bool RegisterRendererClass() override { return SDL_Init(SDL_INIT_VIDEO) == 0; }

    // The first display; the others are blacked out while the renderer runs.
    ScreenRect RendererWindowRect() override {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(0, &bounds) != 0) {
            return {};
        }
        return {bounds.x, bounds.y, bounds.w, bounds.h};
    }

    bool CreateRendererWindow(const ScreenRect& rect) override {
        // The visual is fixed when an X window is made, so the pixel format is asked for here:
        // 8 bits for each of red, green and blue (32-bit colour), no alpha, 16-bit depth.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        RendererWindow =
            SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_UNDEFINED_DISPLAY(0),
                             SDL_WINDOWPOS_UNDEFINED_DISPLAY(0), rect.Width, rect.Height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN);
        if (RendererWindow == nullptr) {
            return false;
        }
        CoverOtherDisplays();
        return true;
    }

    bool GetRendererDC() override { return true; }
    bool SetRendererPixelFormat(int32_t) override { return true; }

    bool CreateRenderContext() override {
        RenderContext = SDL_GL_CreateContext(RendererWindow);
        if (RenderContext == nullptr || SDL_GL_MakeCurrent(RendererWindow, RenderContext) != 0) {
            return false;
        }
        SDL_GL_SetSwapInterval(1);
        return true;
    }

    void StartTitleTimer() override {
        TitleTimerRunning = true;
        NextTitleTick = SDL_GetTicks64() + TitleTimerPeriodMs;
    }

    void ShowRendererWindow() override {
        SDL_ShowWindow(RendererWindow);
        SDL_RaiseWindow(RendererWindow);
        SDL_SetWindowInputFocus(RendererWindow);
    }

    void DeleteRenderContext() override {
        if (RenderContext != nullptr) {
            SDL_GL_MakeCurrent(RendererWindow, nullptr);
            SDL_GL_DeleteContext(RenderContext);
        }
        RenderContext = nullptr;
    }

    void ReleaseRendererDC() override {}

    void DestroyRendererWindow() override {
        for (SDL_Window* cover : Covers) {
            SDL_DestroyWindow(cover);
        }
        Covers.clear();
        if (RendererWindow != nullptr) {
            SDL_DestroyWindow(RendererWindow);
        }
        RendererWindow = nullptr;
        TitleTimerRunning = false;
    }

    void UnregisterRendererClass() override { SDL_Quit(); }

    bool PeekRendererMessage(RendererMessage& message) override {
        if (TakeQuitOrStop(QuitPosted, message)) {
            return true;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (TranslateEvent(event, message)) {
                return true;
            }
        }
        // Like a Win32 timer, the title timer's message comes only when the queue is empty.
        const Uint64 now = SDL_GetTicks64();
        if (TitleTimerRunning && now >= NextTitleTick) {
            NextTitleTick = now + TitleTimerPeriodMs;
            message = {MessageTimer, TitleTimerId, 0};
            return true;
        }
        return false;
    }

    void DispatchRendererMessage(const RendererMessage& message) override {
        if (Shell != nullptr) {
            Shell->RendererWindowProc(message);
        }
    }

    void SwapRendererBuffers() override {
        if (Overlay) {
            int width = 0;
            int height = 0;
            SDL_GL_GetDrawableSize(RendererWindow, &width, &height);
            Overlay(width, height);
        }
        SDL_GL_SwapWindow(RendererWindow);
    }

    ScreenPoint CursorPosition() override {
        int x = 0;
        int y = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
        // SDL caches the global mouse state on X11 and may miss pointer warps; ask the server.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (RendererWindow != nullptr && SDL_GetWindowWMInfo(RendererWindow, &info) &&
            info.subsystem == SDL_SYSWM_X11) {
            Display* display = info.info.x11.display;
            Window root = 0;
            Window child = 0;
            int windowX = 0;
            int windowY = 0;
            unsigned int buttons = 0;
            if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX,
                              &windowY, &buttons)) {
                return {x, y};
            }
        }
#endif
        // Wayland tells a window where the pointer is only while it is over the window, and no
        // one where it is on the screen: where the window first sees it counts as the start.
        if (RendererWindow == nullptr || SDL_GetMouseFocus() != RendererWindow) {
            return LastCursor;
        }
        SDL_GetMouseState(&x, &y);
        if (!FirstCursor) {
            FirstCursor = ScreenPoint{x, y};
        }
        LastCursor = {x - FirstCursor->X, y - FirstCursor->Y};
        return LastCursor;
    }

    void ShowRendererCursor(bool show) override {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
    void PostQuit() override {
        QuitPosted = true;
    }
    void ResetTitle() override {
        SDL_SetWindowTitle(RendererWindow, WindowTitle);
    }

    double PacingSeconds() override {
        return MonotonicSeconds();
    }
    void WaitSeconds(double seconds) override {
        WaitMonotonicSeconds(seconds);
    }

private:
    // A plain black window over each display but the first.
    void CoverOtherDisplays() {
        const int displays = SDL_GetNumVideoDisplays();
        for (int display = 1; display < displays; ++display) {
            SDL_Window* cover =
                SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED_DISPLAY(display),
                                 SDL_WINDOWPOS_UNDEFINED_DISPLAY(display), 0, 0,
                                 SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SKIP_TASKBAR);
            if (cover == nullptr) {
                continue;
            }
            if (SDL_Surface* surface = SDL_GetWindowSurface(cover)) {
                SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
                SDL_UpdateWindowSurface(cover);
            }
            Covers.push_back(cover);
        }
    }

    static bool TranslateEvent(const SDL_Event& event, RendererMessage& message) {
        switch (event.type) {
        case SDL_QUIT:
            message = {MessageClose, 0, 0};
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                message = {MessageClose, 0, 0};
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                message = {MessageSize, 0,
                           PackClientSize(static_cast<uint16_t>(event.window.data1),
                                          static_cast<uint16_t>(event.window.data2))};
                return true;
            }
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const uint32_t key = VirtualKeyOf(event.key.keysym.sym);
            if (key == 0) {
                return false;
            }
            message = {event.type == SDL_KEYDOWN ? MessageKeyDown : MessageKeyUp, key, 0};
            return true;
        }
        default:
            return false;
        }
    }

    RendererShell*& Shell;
    std::function<void(int32_t, int32_t)> Overlay;
    std::vector<SDL_Window*> Covers;
    std::optional<ScreenPoint> FirstCursor;
    ScreenPoint LastCursor;
    bool QuitPosted = false;
    bool TitleTimerRunning = false;
    Uint64 NextTitleTick = 0;
};

namespace {

constexpr char ProgramName[] = "tavren";

bool HoldsData(const std::string& folder) {
    for (const char* model : DataFolderModels) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder + model, error)) {
            return false;
        }
    }
    return true;
}

// The data folder and "Num" (or --fish) of this run.
SceneInputs FindSceneInputs(const HackOptions& options) {
    const DataFolderEnvironment environment = ReadDataFolderEnvironment();
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    SceneInputs inputs;
    inputs.DataFolder = FindDataFolder(environment, InstalledDataFolder(program), HoldsData);
    inputs.FishSetting =
        options.Fish ? *options.Fish : ReadFishSetting(SettingsFilePath(environment));
    return inputs;
}

std::function<void(int32_t, int32_t)> FpsDrawer(const HackOptions& options) {
    if (!options.ShowFps) {
        return {};
    }
    return [overlay = FpsOverlay()](int32_t width, int32_t height) mutable {
        overlay.Draw(MonotonicSeconds(), width, height);
    };
}

void CannotOpenDisplay(const std::string& name) {
    std::cerr << ProgramName << ": cannot open display \"" << name << "\"\n";
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// SDL falls back to a driver that shows nothing when no display opens; that is no use here.
bool SdlHasADisplay() {
    const std::string drivers =
        SdlVideoDrivers({EnvironmentValue("SDL_VIDEODRIVER"), EnvironmentValue("WAYLAND_DISPLAY"),
                         EnvironmentValue("WAYLAND_SOCKET"), EnvironmentValue("XDG_RUNTIME_DIR")});
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    const bool asked = !EnvironmentValue("SDL_VIDEODRIVER").empty();
    const bool shows = asked || (driver != "offscreen" && driver != "dummy");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shows;
}

int RunOwnWindow(const HackOptions& options) {
    // Idle blanking stays the desktop's business; the run does not hold it off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A full-screen window has no frame to decorate; libdecor would only look for its plugins.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    if (!SdlHasADisplay()) {
        const std::string x = EnvironmentValue("DISPLAY");
        const std::string wayland = EnvironmentValue("WAYLAND_DISPLAY");
        CannotOpenDisplay(x.empty() && !wayland.empty() ? wayland : x);
        return 1;
    }
    SdlMessageSink messages;
    SetRendererMessages(&messages);
    SetGlProcLoader([](const char* name) {
        return reinterpret_cast<GlProcedure>(SDL_GL_GetProcAddress(name));
    });
    RendererShell* shellPointer = nullptr;
    SdlRendererPlatform platform(shellPointer, FpsDrawer(options));
    RendererScene scene(FindSceneInputs(options));
    RendererShell shell(platform, scene, FramePacer());
    shellPointer = &shell;
    shell.RunRenderer();
    SetRendererMessages(nullptr);
    return 0;
}

int XErrorsIgnored(Display*, XErrorEvent*) {
    return 0;
}

int RunOnWindow(const HackOptions& options) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        CannotOpenDisplay(XDisplayName(nullptr));
        return 1;
    }
    Window target = options.WindowId;
    if (options.Target == HackTarget::Root) {
        const std::string saverWindow = EnvironmentValue("XSCREENSAVER_WINDOW");
        target = HackRootWindow(display, ParseWindowId(saverWindow).value_or(0));
    }
    // A window that goes away under the run is not an error of the program.
    XSetErrorHandler(XErrorsIgnored);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, target, &attributes) == 0) {
        std::fprintf(stderr, "%s: no window 0x%lx on display \"%s\"\n", ProgramName, target,
                     DisplayString(display));
        XCloseDisplay(display);
        return 1;
    }
    // No window of the program's own may show over the daemon's: messages go to standard error.
    SetGlProcLoader([](const char* name) {
        return reinterpret_cast<GlProcedure>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    });
    RendererShell* shellPointer = nullptr;
    XHackPlatform platform(display, target, shellPointer, FpsDrawer(options));
    RendererScene scene(FindSceneInputs(options));
    RendererShell shell(platform, scene, FramePacer());
    shellPointer = &shell;
    shell.RunRenderer();
    XCloseDisplay(display);
    return 0;
}

} // namespace

int RunRenderer(const std::vector<std::string>& arguments) {
    const HackCommandLine commandLine = ParseHackOptions(arguments);
    if (!commandLine.Error.empty()) {
        std::cerr << ProgramName << ": " << commandLine.Error << "\n" << HackUsage(ProgramName);
        return 1;
    }
    const HackOptions& options = commandLine.Options;
    if (options.Help) {
        std::cout << HackUsage(ProgramName);
        return 0;
    }
    if (options.Version) {
        std::cout << HackVersion(ProgramName);
        return 0;
    }
    InstallStopSignals();
    return options.Target == HackTarget::OwnWindow ? RunOwnWindow(options) : RunOnWindow(options);
}

} // namespace tavren

int main(int argc, char** argv) {
    return tavren::RunRenderer(std::vector<std::string>(argv + 1, argv + argc));
}
