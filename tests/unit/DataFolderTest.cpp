/*
 * Tests how the data folder is chosen from the environment, how backslash paths become native
 * ones, and how texture names are resolved. DataFolderPrefix takes three environment values.
 * DataFolderTextures takes a prefix and a load callback and returns a loader, and the test records
 * the file names that loader's MaterialTexture and CausticFrame calls pass on.
 */
#include "Boids/DataFolder.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavren {
namespace {

// One environment, in the order DataFolderPrefix takes it: the Tavren data folder, the XDG data
// home, then home. As the cases show, an empty value counts as unset.
struct DataFolderCase {
    const char* TavrenData;
    const char* XdgDataHome;
    const char* Home;
    const char* Expected;
};

class DataFolderTest : public testing::TestWithParam<DataFolderCase> {};

TEST_P(DataFolderTest, FollowsTheEnvironment) {
    const DataFolderCase& c = GetParam();
    EXPECT_EQ(DataFolderPrefix({c.TavrenData, c.XdgDataHome, c.Home}), c.Expected);
}

// Precedence by case: a set data folder wins and gains one trailing slash but not a second.
// Otherwise the XDG data home gets Tavren_Data appended. Otherwise the path is
// .local/share/Tavren_Data under home.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    testing::Values(DataFolderCase{"/tmp/data", "/x", "/h", "/tmp/data/"},
                    DataFolderCase{"/tmp/data/", "", "/h", "/tmp/data/"},
                    DataFolderCase{"", "/x/share", "/h", "/x/share/Tavren_Data/"},
                    DataFolderCase{"", "", "/home/u", "/home/u/.local/share/Tavren_Data/"}));

// The joined case keeps the dot segment and only swaps the backslash for a slash.
TEST(NativePathTest, BackslashesSeparateFolders) {
    EXPECT_EQ(NativePath("/d/Tavren_Data/" + std::string(".\\Tavren202.bmp")),
              "/d/Tavren_Data/./Tavren202.bmp");
    EXPECT_EQ(NativePath("data\\a.jpg"), "data/a.jpg");
}

TEST(DataFolderTexturesTest, AMaterialsTextureAsNamedWhenItExistsElseInTheDataFolder) {
    namespace fs = std::filesystem;
    const test::ScratchFolder scratch;
    const fs::path& folder = scratch.Path();
    const std::string here = (folder / "here.bmp").string();
    // The file must exist on disk, so that the loader keeps its name as given.
    std::ofstream(here) << "x";
    std::vector<std::string> loaded;
    // Names that exist are loaded unchanged. The other two are joined to the prefix and made
    // native. The caustic frame here is also looked up in the data folder.
    const ModelTextureLoader textures = DataFolderTextures(
        "/d/Tavren_Data/", [&](const std::string& file, TextureName&) { loaded.push_back(file); });
    TextureName texture = 0;
    for (const std::string& name :
         {here, std::string("Tavren201.bmp"), std::string(".\\Tavren202.bmp")}) {
        textures.MaterialTexture(name, texture);
    }
    textures.CausticFrame("Tavren131.bmp", texture);
    EXPECT_EQ(loaded, (std::vector<std::string>{here, "/d/Tavren_Data/Tavren201.bmp",
                                                "/d/Tavren_Data/./Tavren202.bmp",
                                                "/d/Tavren_Data/Tavren131.bmp"}));
}

} // namespace
} // namespace tavren
