// OpenGL texture object names as the renderer keeps them, without the GL headers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace tavren {

// A texture object name; 0 means no texture.
using TextureName = std::uint32_t;

// The shape of LoadTexture: loads FileName into a new texture and stores its name in texture,
// which is written only on success.
using TextureLoaderFunction =
    std::function<void(const std::string& fileName, TextureName& texture)>;

// How a model's materials get their textures. The model hands over names as it knows them and
// builds no path: where the files lie is the loader's business.
struct ModelTextureLoader {
    // One loader for both kinds of name (tests and tools that take every name alike).
    template <typename Loader>
    requires std::is_convertible_v<Loader, TextureLoaderFunction> ModelTextureLoader(Loader loader)
        : MaterialTexture(loader), CausticFrame(std::move(loader)) {}
    ModelTextureLoader(TextureLoaderFunction materialTexture, TextureLoaderFunction causticFrame)
        : MaterialTexture(std::move(materialTexture)), CausticFrame(std::move(causticFrame)) {}

    // A material's texture file as the model file writes it (".\\Tavren202.bmp").
    TextureLoaderFunction MaterialTexture;
    // A caustic frame by its file name ("Tavren100.bmp").
    TextureLoaderFunction CausticFrame;
};

} // namespace tavren
