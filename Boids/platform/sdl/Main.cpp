// The renderer on Linux. On its own (--window, the default): one borderless OpenGL window
// through SDL2, covering the screen without changing the display mode. As an XScreenSaver hack
// (--root, --window-id): drawing on the X window it is given (XHackPlatform).
#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include "../../DataFolder.h"
#include "../../HackOptions.h"
#include "../../RendererShell.h"
#include "../../Scene.h"
#include "../../Settings.h"
#include "../posix/HeapTrim.h"
#include "FpsOverlay.h"
#include "SdlMessageSink.h"
#include "SdlPlatform.h"
#include "StopSignal.h"
#include "XHackPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace tavren {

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

// The data folder and "Num" (or --fish) of this run, and the platform's clock.
SceneInputs FindSceneInputs(const HackOptions& options, ClockSource& clock) {
    const DataFolderEnvironment environment = ReadDataFolderEnvironment();
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    SceneInputs inputs;
    inputs.DataFolder = FindDataFolder(environment, InstalledDataFolder(program), HoldsData);
    inputs.FishSetting =
        options.Fish ? *options.Fish : ReadFishSetting(SettingsFilePath(environment));
    inputs.Clock = &clock;
    return inputs;
}

// Runs the renderer on platform, with the --fps figure over its frames when asked for.
void Run(RendererPlatform& platform, const HackOptions& options, ShellSettings settings) {
    RendererScene scene(FindSceneInputs(options, platform.Clock()));
    FpsScene withFigure(scene, platform.Clock());
    SceneHooks& hooks = options.ShowFps ? static_cast<SceneHooks&>(withFigure) : scene;
    RendererShell shell(platform, hooks, std::move(settings));
    shell.RunRenderer();
}

void CannotOpenDisplay(const std::string& name) {
    std::cerr << ProgramName << ": cannot open display \"" << name << "\"\n";
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// SDL's video, started for a display that shows something (SDL falls back to a driver that
// shows nothing when no display opens; that is no use here). False without one.
bool StartSdlVideo() {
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
    if (asked || (driver != "offscreen" && driver != "dummy")) {
        return true;
    }
    SDL_Quit();
    return false;
}

int RunOwnWindow(const HackOptions& options) {
    // Idle blanking stays the desktop's business; the run does not hold it off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A full-screen window has no frame to decorate; libdecor would only look for its plugins.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    if (!StartSdlVideo()) {
        const std::string x = EnvironmentValue("DISPLAY");
        const std::string wayland = EnvironmentValue("WAYLAND_DISPLAY");
        CannotOpenDisplay(x.empty() && !wayland.empty() ? wayland : x);
        return 1;
    }
    SdlMessageSink messages;
    SetRendererMessages(&messages);
    {
        SdlPlatform platform;
        Run(platform, options, {.Cursor = &platform, .Pacer = FramePacer()});
    }
    SetRendererMessages(nullptr);
    SDL_Quit();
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
    {
        XHackPlatform platform(display, target);
        WindowRequest window = RendererWindowRequest();
        window.TitleResetMilliseconds = 0;
        Run(platform, options, {.Window = window, .Pacer = FramePacer()});
    }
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
    tavren::KeepGrownHeap();
    return tavren::RunRenderer(std::vector<std::string>(argv + 1, argv + argc));
}
