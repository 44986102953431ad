/*
 * Builds a model's two texture loaders: a material name that is a regular file is loaded as given,
 * any other from the data folder; caustic frames always come from the data folder.
 */
#include "DataFolder.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace tavren {

ModelTextureLoader DataFolderTextures(std::string dataFolder, TextureLoaderFunction load) {
    auto materialTexture = [dataFolder, load](const std::string& name, TextureName& texture) {
        const std::string asNamed = NativePath(name);
        // A failed check reports here instead of throwing, and then counts as no file.
        std::error_code error;
        load(std::filesystem::is_regular_file(asNamed, error) ? asNamed
                                                              : NativePath(dataFolder + name),
             texture);
    };
    auto causticFrame = [dataFolder, load](const std::string& name, TextureName& texture) {
        load(NativePath(dataFolder + name), texture);
    };
    return {std::move(materialTexture), std::move(causticFrame)};
}

} // namespace tavren
