/*
 * Helpers the model tests share: paths to real model files under the real data folder, writing
 * model text into the one scratch folder kept for the whole run, and texture loaders that either
 * ignore every request or record it. ChainModelText is a small model with CRLF line endings and 30
 * frames. Its root bone turns a quarter turn (1.570796) between rotation keys at frames 1 and 11,
 * and a child bone sits one unit along X. Its three vertices belong to the root, the child and no
 * bone (-1). Tests edit substrings of this text, so changing it can break them.
 */
#include "ModelTestSupport.h"

#include "tests/support/RealData.h"
#include "tests/support/ScratchFolder.h"

namespace tavren::test {

std::filesystem::path RealModel(std::string_view name) {
    return RealDataFolder() / "ms3d_ascii" / name;
}

std::filesystem::path WriteModelFile(std::string_view name, std::string_view text) {
    // Each call with the same name overwrites that file in the shared run folder.
    return RunScratchFolder().Write(name, text);
}

TextureLoaderFunction NoTextures() {
    return [](const std::string&, TextureName&) {};
}

TextureLoaderFunction RecordingTextureLoader::Function() {
    // The lambda captures this, so the recorder must outlive every model given the function. Each
    // call records the name and assigns Next before incrementing it, so the first file gets Next's
    // starting value.
    return [this](const std::string& fileName, TextureName& texture) {
        Files.push_back(fileName);
        texture = Next++;
    };
}

std::string ChainModelText() {
    return "// MilkShape 3D ASCII\r\n"
           "\r\n"
           "Frames: 30\r\n"
           "Frame: 1\r\n"
           "\r\n"
           "Meshes: 1\r\n"
           "\"body\" 1 0\r\n"
           "3\r\n"
           "1 1.000000 0.000000 0.000000 0.250000 0.750000 0\r\n"
           "1 2.000000 0.000000 0.000000 0.500000 0.500000 1\r\n"
           "1 0.000000 0.000000 3.000000 1.000000 0.000000 -1\r\n"
           "1\r\n"
           "0.000000 0.000000 1.000000\r\n"
           "1\r\n"
           "1 0 1 2 0 0 0 1\r\n"
           "\r\n"
           "Materials: 1\r\n"
           "\"skin\"\r\n"
           "0.200000 0.200000 0.200000 1.000000\r\n"
           "0.800000 0.800000 0.800000 1.000000\r\n"
           "0.000000 0.000000 0.000000 1.000000\r\n"
           "0.000000 0.000000 0.000000 1.000000\r\n"
           "0.000000\r\n"
           "1.000000\r\n"
           "\"\"\r\n"
           "\"\"\r\n"
           "\r\n"
           "Bones: 2\r\n"
           "\"root\"\r\n"
           "\"\"\r\n"
           "8 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\r\n"
           "1\r\n"
           "1.000000 0.000000 0.000000 0.000000\r\n"
           "2\r\n"
           "1.000000 0.000000 0.000000 0.000000\r\n"
           "11.000000 0.000000 0.000000 1.570796\r\n"
           "\"child\"\r\n"
           "\"root\"\r\n"
           "8 1.000000 0.000000 0.000000 0.000000 0.000000 0.000000\r\n"
           "1\r\n"
           "1.000000 0.000000 0.000000 0.000000\r\n"
           "1\r\n"
           "1.000000 0.000000 0.000000 0.000000\r\n";
}

} // namespace tavren::test
