// The data folder that holds the models, the pictures and the settings file, and the
// spelling of paths on this platform.
#pragma once

#include "TextureName.h"

#include <string>
#include <string_view>

namespace tavren {

// What the data folder's place depends on, as the program's environment gives it (empty for a
// variable that is not set).
struct DataFolderEnvironment {
    std::string TavrenData;  // TAVREN_DATA
    std::string XdgDataHome; // XDG_DATA_HOME
    std::string Home;        // HOME
};

// The environment of this process. Only the programs' entries and the tools read it; they hand
// the folder on as a value.
DataFolderEnvironment ReadDataFolderEnvironment();

// The data folder with a separator at its end, so that a file name can follow it directly:
// the folder named by TAVREN_DATA when that is set, otherwise C:\Tavren_Data\ on Windows and
// $XDG_DATA_HOME/Tavren_Data/ (by default ~/.local/share/Tavren_Data/) on Linux.
std::string DataFolderPrefix(const DataFolderEnvironment& environment);

// A folder as a prefix: with a separator at its end.
std::string FolderPrefix(std::string folder);

// A path as the renderer writes it (Windows style) in this platform's spelling: on Linux each
// backslash becomes a slash, so "C:\Tavren_Data\" + ".\Tavren202.bmp" names a file in the
// data folder. Unchanged on Windows.
std::string NativePath(std::string_view path);

// The models' textures from a data folder (a prefix, see DataFolderPrefix) through load: a
// material's texture file as named when that file exists, else the same name in the data
// folder; the caustic frames from the data folder.
ModelTextureLoader DataFolderTextures(std::string dataFolder, TextureLoaderFunction load);

} // namespace tavren
