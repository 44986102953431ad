/*
 * Makes one Wine prefix for a test program as a gtest global environment. SetUp checks each needed
 * file, then either reuses the kept folder or boots a new prefix on its own Xvfb display. Any
 * failure is kept as text in shared state that Prefix() and Error() read.
 */
#include "tests/e2e/WineRun.h"

#include <algorithm>
#include <utility>

namespace tavren::e2e {

namespace {

// This is null until SetUp succeeds and null again after TearDown.
std::unique_ptr<WinePrefix> RunPrefix;
std::string RunError;

} // namespace

WineRun::WineRun(std::vector<std::filesystem::path> neededFiles)
    : NeededFiles(std::move(neededFiles)) {}

void WineRun::SetUp() {
    for (const std::filesystem::path& file : NeededFiles) {
        // An empty path counts as missing, and the first missing file ends SetUp with no prefix.
        if (file.empty() || !std::filesystem::exists(file)) {
            RunError = "'" + file.string() +
                       "' does not exist: build the windows preset first and run under CTest";
            return;
        }
    }
    try {
        const std::filesystem::path kept = EnvironmentValue("TAVREN_E2E_WINE_PREFIX");
        // The kept folder is used only when it already holds "prefix".
        if (!kept.empty() && std::filesystem::is_directory(kept / "prefix")) {
            RunPrefix = std::make_unique<WinePrefix>(kept);
            return;
        }
        // The display lasts only for the prefix's boot.
        const XvfbServer bootDisplay(1024, 768);
        RunPrefix = std::make_unique<WinePrefix>(bootDisplay.DisplayName());
    } catch (const std::exception& error) {
        RunError = std::string("no Wine prefix: ") + error.what();
    }
}

void WineRun::TearDown() {
    RunPrefix.reset();
}

WinePrefix* WineRun::Prefix() {
    return RunPrefix.get();
}

const std::string& WineRun::Error() {
    return RunError;
}

int WineRun::RunAllTests(int argc, char** argv, std::vector<std::filesystem::path> neededFiles) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new WineRun(std::move(neededFiles)));
    return RUN_ALL_TESTS();
}

namespace {

class SkipEverything final : public testing::Environment {
public:
    explicit SkipEverything(std::string reason) : Reason(std::move(reason)) {}
    void SetUp() override { GTEST_SKIP() << Reason; }

private:
    std::string Reason;
};

} // namespace

int WineRun::SkipAllTests(int argc, char** argv, std::string reason) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new SkipEverything(std::move(reason)));
    return RUN_ALL_TESTS();
}

std::string WinePath(const std::filesystem::path& path) {
    // For example, "/tmp/a.exe" becomes "Z:\tmp\a.exe".
    std::string underWine = "Z:" + path.string();
    std::replace(underWine.begin(), underWine.end(), '/', '\\');
    return underWine;
}

} // namespace tavren::e2e
