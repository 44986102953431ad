/*
 * Turns the Linux renderer's arguments into HackOptions. From environment values and a folder test
 * handed in, it also decides which SDL video drivers to allow and where the data folder and the
 * settings file lie. ParseHackOptions walks the arguments once and stops at the first error with a
 * one-line message; ParseWindowId and ParseFish check the option values. The path functions build
 * on DataFolderPrefix and FolderPrefix and read neither the environment nor the file system
 * themselves.
 */
#include "HackOptions.h"

#include <charconv>

namespace tavren {

namespace {

// "--name" or "-name" as "name"; empty for an argument that is not an option.
std::string_view OptionName(std::string_view argument) {
    // A lone "-" or a word without a dash is not an option. A bare "--" gives an empty name, which
    // the parser reports as an unknown option.
    if (argument.size() < 2 || argument[0] != '-') {
        return {};
    }
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    return argument;
}

std::optional<int32_t> ParseFish(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number from 0 to MaxHackFish, so "12x", "-1" and "1001" all give no
    // value.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > MaxHackFish) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<unsigned long> ParseWindowId(std::string_view text) {
    int base = 10;
    // "0x1a00005" is read in base 16. A bare "0x" keeps its prefix and then fails at the "x",
    // because the number must use the whole text.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Empty text, trailing characters, a number too large for unsigned long, and window 0 all give
    // no window.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

HackCommandLine ParseHackOptions(const std::vector<std::string>& arguments) {
    HackCommandLine result;
    HackOptions& options = result.Options;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        std::string_view name = OptionName(argument);
        std::optional<std::string> value;
        // The value after "=" is split off first, so "--fish=50" and "--fish 50" end up alike. An
        // argument that is not an option has an empty name and falls through to the unknown-option
        // error.
        if (const size_t equals = name.find('='); equals != std::string_view::npos) {
            value = std::string(name.substr(equals + 1));
            name = name.substr(0, equals);
        }
        const bool takesValue = name == "window-id" || name == "fish";
        if (!takesValue && value) {
            result.Error = "option " + argument + " takes no value";
            return result;
        }
        if (takesValue && !value) {
            // The next argument is taken as the value whatever it is, so "--fish --fps" reads
            // "--fps" as the fish count and fails there.
            if (index + 1 == arguments.size()) {
                result.Error = "option " + argument + " needs a value";
                return result;
            }
            value = arguments[++index];
        }
        // The target options overwrite one another, so the last one given wins.
        if (name == "root") {
            options.Target = HackTarget::Root;
        } else if (name == "window") {
            options.Target = HackTarget::OwnWindow;
        } else if (name == "window-id") {
            const std::optional<unsigned long> window = ParseWindowId(*value);
            if (!window) {
                result.Error = "bad window id: " + *value;
                return result;
            }
            options.Target = HackTarget::WindowId;
            options.WindowId = *window;
        } else if (name == "fish") {
            options.Fish = ParseFish(*value);
            if (!options.Fish) {
                result.Error = "bad fish count (0 to 1000): " + *value;
                return result;
            }
        } else if (name == "fps") {
            options.ShowFps = true;
        } else if (name == "help" || name == "h") {
            options.Help = true;
        } else if (name == "version") {
            options.Version = true;
        } else {
            result.Error = "unknown option: " + argument;
            return result;
        }
    }
    return result;
}

std::string HackUsage(std::string_view programName) {
    std::string usage = "usage: ";
    usage += programName;
    usage += " [--window | --root | --window-id N] [--fish N] [--fps] [--help] [--version]\n"
             "  --window        a full-screen window of its own (the default); Escape or a\n"
             "                  mouse move ends it\n"
             "  --root          draw on the window in XSCREENSAVER_WINDOW, or on the root window\n"
             "  --window-id N   draw on the X window N (decimal, or hexadecimal after 0x)\n"
             "  --fish N        the school's size setting, 0 to 1000 (in place of \"Num\" of\n"
             "                  Tavren.ini)\n"
             "  --fps           show the frames per second in the lower left corner\n"
             "  --help          show this text\n"
             "  --version       show the name and version (" TAVREN_VERSION ")\n"
             "The data folder: TAVREN_DATA, else $XDG_DATA_HOME/Tavren_Data when it holds the\n"
             "models, else the installed share/tavren.\n";
    return usage;
}

std::string HackVersion(std::string_view programName) {
    std::string version(programName);
    version += " " TAVREN_VERSION "\n";
    return version;
}

std::string SdlVideoDrivers(const DisplayEnvironment& environment) {
    // Any one of the three signs counts as a way to reach Wayland. In that case, as when
    // SDL_VIDEODRIVER is set, the choice is left to SDL.
    const bool waylandReachable = !environment.WaylandSocket.empty() ||
                                  environment.WaylandDisplay.starts_with('/') ||
                                  !environment.XdgRuntimeDir.empty();
    if (!environment.SdlVideoDriver.empty() || waylandReachable) {
        return {};
    }
    // Without Wayland, only X11 and KMSDRM are offered.
    return "x11,KMSDRM";
}

std::string FindDataFolder(const DataFolderEnvironment& environment,
                           const std::string& installedFolder,
                           const std::function<bool(const std::string&)>& holdsData) {
    // TAVREN_DATA is used as it stands, without asking holdsData.
    if (!environment.TavrenData.empty()) {
        return FolderPrefix(environment.TavrenData);
    }
    // The user's folder is tried before the installed one. It is also the answer when neither
    // holds the data, so that what is missing is named there.
    const std::string userFolder = DataFolderPrefix(environment);
    if (holdsData(userFolder)) {
        return userFolder;
    }
    if (!installedFolder.empty()) {
        const std::string installed = FolderPrefix(installedFolder);
        if (holdsData(installed)) {
            return installed;
        }
    }
    return userFolder;
}

std::string SettingsFilePath(const DataFolderEnvironment& environment) {
    // DataFolderPrefix already ends in a separator, so the file name follows it directly.
    return DataFolderPrefix(environment) + "Tavren.ini";
}

std::string InstalledDataFolder(const std::string& programPath) {
    // A program path without a slash has no folder to look beside, and gives empty.
    const size_t slash = programPath.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    const std::string_view folder = std::string_view(programPath).substr(0, slash);
    // Example: "/usr/libexec/xscreensaver/tavren" has the folder "/usr/libexec/xscreensaver",
    // which ends with the first place and gives "/usr/share/tavren/". A program in "/opt/tools"
    // gives empty.
    for (const std::string_view place :
         {std::string_view("/libexec/xscreensaver"), std::string_view("/bin")}) {
        if (folder.size() >= place.size() && folder.ends_with(place)) {
            return std::string(folder.substr(0, folder.size() - place.size())) + "/share/tavren/";
        }
    }
    return {};
}

} // namespace tavren
