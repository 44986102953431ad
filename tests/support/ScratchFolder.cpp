/*
 * Makes scratch folders under the system temporary directory and reads files back as bytes or
 * text. A folder's name joins the process id, the running test's suite and name, and an optional
 * purpose; the WholeRun form leaves out the test. Each folder is emptied and recreated when built
 * and removed when destroyed. RunScratchFolder holds one folder as a function-local static, built
 * on first use and removed at exit.
 */
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tavren::test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view purpose) {
    std::string name = "tavren-test-" + std::to_string(::getpid());
    if (const auto* test = testing::UnitTest::GetInstance()->current_test_info()) {
        name += std::string("-") + test->test_suite_name() + "-" + test->name();
    }
    if (!purpose.empty()) {
        name += "-" + std::string(purpose);
    }
    Make(std::move(name));
}

ScratchFolder::ScratchFolder(WholeRun, std::string_view purpose) {
    Make("tavren-test-" + std::to_string(::getpid()) + "-" + std::string(purpose));
}

void ScratchFolder::Make(std::string name) {
    for (char& c : name) {
        // A '/' from a suite or test name would otherwise make nested folders.
        if (c == '/') {
            c = '_';
        }
    }
    Folder = fs::temp_directory_path() / name;
    // Clears whatever an earlier process with the same id left there.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing.
    fs::remove_all(Folder, ignored);
}

std::string ScratchFolder::Write(const fs::path& name, const std::vector<uint8_t>& bytes) const {
    return Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ScratchFolder::Write(const fs::path& name, std::string_view text) const {
    const fs::path path = Folder / name;
    // Names holding subfolders get their parents created first.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

const ScratchFolder& RunScratchFolder() {
    static const ScratchFolder folder(ScratchFolder::WholeRun{}, "run");
    return folder;
}

std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tavren::test
