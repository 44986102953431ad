// A fresh folder of the running test's own under the temporary folder, removed afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavren::test {

class ScratchFolder {
public:
    // Named after the running test (and `purpose`, when two are needed at once).
    explicit ScratchFolder(std::string_view purpose = "");
    struct WholeRun {};
    // One for the whole test program, named by `purpose` alone.
    ScratchFolder(WholeRun, std::string_view purpose);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return Folder; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return Folder / name;
    }

    // Writes the bytes or the text as `name` inside the folder (making its folders) and returns
    // the file's full path.
    std::string Write(const std::filesystem::path& name, const std::vector<uint8_t>& bytes) const;
    std::string Write(const std::filesystem::path& name, std::string_view text) const;

private:
    void Make(std::string name);

    std::filesystem::path Folder;
};

// A folder that lasts as long as the test program, for files that helpers write on behalf of
// many tests.
const ScratchFolder& RunScratchFolder();

// The whole of a file, as bytes or as text; empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
std::string ReadFileText(const std::filesystem::path& path);

} // namespace tavren::test
