// The Linux renderer's command line, in the manner of XScreenSaver's hacks, and where it finds
// its data folder and settings file. Pure decisions: the entry reads the environment and the
// file system and hands them in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataFolder.h"

namespace tavren {

// Where the renderer draws.
enum class HackTarget {
    OwnWindow, // --window (the default): a full-screen window of its own
    Root,      // --root: XSCREENSAVER_WINDOW's window, or the (virtual) root window
    WindowId,  // --window-id N: the window N
};

inline constexpr int32_t MaxHackFish = 1000;

struct HackOptions {
    HackTarget Target = HackTarget::OwnWindow;
    // The window of --window-id.
    unsigned long WindowId = 0;
    // --fish N: the fish setting, in place of "Num" of the settings file.
    std::optional<int32_t> Fish;
    // --fps: frames per second shown in a corner.
    bool ShowFps = false;
    // --help: the usage on standard output, and nothing else.
    bool Help = false;
    // --version: the name and version on standard output, and nothing else.
    bool Version = false;
};

// Options or, for a command line that cannot be used, a one-line error.
struct HackCommandLine {
    HackOptions Options;
    std::string Error;
};

// The arguments after the program's name. Each option may be written with one dash or two
// (XScreenSaver writes "-root"), and a value either as the next argument or after "=".
HackCommandLine ParseHackOptions(const std::vector<std::string>& arguments);

// The usage text, several lines ending in a line break.
std::string HackUsage(std::string_view programName);

// "NAME VERSION" and a line break: the answer to --version.
std::string HackVersion(std::string_view programName);

// What decides which of SDL's video drivers may open a window of the program's own.
struct DisplayEnvironment {
    std::string SdlVideoDriver; // SDL_VIDEODRIVER
    std::string WaylandDisplay; // WAYLAND_DISPLAY
    std::string WaylandSocket;  // WAYLAND_SOCKET
    std::string XdgRuntimeDir;  // XDG_RUNTIME_DIR
};

// The drivers for SDL_HINT_VIDEODRIVER, or empty to leave the choice to SDL (and to
// SDL_VIDEODRIVER). A Wayland display is reached through WAYLAND_SOCKET, an absolute
// WAYLAND_DISPLAY or a socket in XDG_RUNTIME_DIR; where none of them is there, Wayland is left
// out, and so are SDL's drivers that show nothing.
std::string SdlVideoDrivers(const DisplayEnvironment& environment);

// A window number as X prints them: decimal, or hexadecimal after "0x". Empty when it is not
// one, or is 0.
std::optional<unsigned long> ParseWindowId(std::string_view text);

// The data folder with a separator at its end, in this order: the folder named by TAVREN_DATA;
// the user's $XDG_DATA_HOME/Tavren_Data when it holds the data files; the installed folder when
// it holds them; and otherwise the user's folder, so that what is missing is named there.
// `holdsData` tells whether a folder (a prefix) holds the data files.
std::string FindDataFolder(const DataFolderEnvironment& environment,
                           const std::string& installedFolder,
                           const std::function<bool(const std::string&)>& holdsData);

// The settings file: Tavren.ini in the folder named by TAVREN_DATA, or in the user's data
// folder, wherever the data was found.
std::string SettingsFilePath(const DataFolderEnvironment& environment);

// The installed data folder (a prefix) beside the program: PREFIX/share/tavren/ for a program
// in PREFIX/libexec/xscreensaver/ or in PREFIX/bin/; empty for a program anywhere else.
std::string InstalledDataFolder(const std::string& programPath);

// The files a data folder must hold to be used: the two models.
inline constexpr const char* DataFolderModels[] = {"Tavren.pp1", "Tavren.pp2"};

} // namespace tavren
