#include "../../DataFolder.h"

#include <cstdlib>

namespace tavren {

DataFolderEnvironment ReadDataFolderEnvironment() {
    const char* named = std::getenv("TAVREN_DATA");
    return {named != nullptr ? named : "", "", ""};
}

std::string DataFolderPrefix(const DataFolderEnvironment& environment) {
    if (environment.TavrenData.empty()) {
        return "C:\\Tavren_Data\\";
    }
    return FolderPrefix(environment.TavrenData);
}

std::string FolderPrefix(std::string folder) {
    // "D:\data" becomes "D:\data\", and "D:/data/" stays as it is.
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) {
        folder += '\\';
    }
    return folder;
}

std::string NativePath(std::string_view path) {
    return std::string(path);
}

} // namespace tavren
