/*
 * Finds the program's data folder on POSIX systems from three environment variables. A non-empty
 * TAVREN_DATA names the folder itself; otherwise it is Tavren_Data/ under XDG_DATA_HOME, or under
 * HOME/.local/share when that is empty too. Every folder prefix comes back with a trailing slash.
 */
#include "../../DataFolder.h"

#include <algorithm>
#include <cstdlib>

namespace tavren {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, the same as one set to nothing.
    return value != nullptr ? value : "";
}

} // namespace

DataFolderEnvironment ReadDataFolderEnvironment() {
    return {Environment("TAVREN_DATA"), Environment("XDG_DATA_HOME"), Environment("HOME")};
}

std::string DataFolderPrefix(const DataFolderEnvironment& environment) {
    if (!environment.TavrenData.empty()) {
        return FolderPrefix(environment.TavrenData);
    }
    const std::string dataHome = environment.XdgDataHome.empty()
                                     ? environment.Home + "/.local/share"
                                     : environment.XdgDataHome;
    return FolderPrefix(dataHome) + "Tavren_Data/";
}

std::string FolderPrefix(std::string folder) {
    // For example, "/data" becomes "/data/", "/data/" stays as it is, and "" becomes "/".
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string NativePath(std::string_view path) {
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

} // namespace tavren
