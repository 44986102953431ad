/*
 * Tests the command-line parsing and environment helpers of the standalone hack build.
 * ParseHackOptions returns options plus an error string that is empty on success, and HackUsage
 * builds the help text. SdlVideoDrivers picks a driver list from display variables.
 * FindDataFolder, SettingsFilePath and InstalledDataFolder derive folders from environment values
 * and the program path, and FindDataFolder asks a callback whether each candidate holds the data.
 */
#include "Boids/HackOptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tavren {
namespace {

// The expected parse result. Version defaults to false, so most cases omit it, and Fish stays
// empty when no count is given.
struct OptionsCase {
    const char* Name;
    std::vector<std::string> Arguments;
    HackTarget Target;
    unsigned long WindowId;
    std::optional<int32_t> Fish;
    bool ShowFps;
    bool Help;
    bool Version = false;
};

class HackOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(HackOptionsTest, Parses) {
    const OptionsCase& c = GetParam();
    const HackCommandLine parsed = ParseHackOptions(c.Arguments);
    // The error is asserted first, so a failed parse stops before comparing every field.
    ASSERT_EQ(parsed.Error, "");
    EXPECT_EQ(parsed.Options.Target, c.Target);
    EXPECT_EQ(parsed.Options.WindowId, c.WindowId);
    EXPECT_EQ(parsed.Options.Fish, c.Fish);
    EXPECT_EQ(parsed.Options.ShowFps, c.ShowFps);
    EXPECT_EQ(parsed.Options.Help, c.Help);
    EXPECT_EQ(parsed.Options.Version, c.Version);
}

// Single and double dashes both work, and the last target option wins, so --root then --window
// gives the own window. A window id takes decimal or 0x/0X hex, in the next argument or after an
// equals sign. Fish counts run from 0 to 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, HackOptionsTest,
    testing::Values(
        OptionsCase{"None", {}, HackTarget::OwnWindow, 0, std::nullopt, false, false},
        OptionsCase{"Root", {"--root"}, HackTarget::Root, 0, std::nullopt, false, false},
        OptionsCase{"RootOneDash", {"-root"}, HackTarget::Root, 0, std::nullopt, false, false},
        OptionsCase{
            "Window", {"--root", "--window"}, HackTarget::OwnWindow, 0, std::nullopt, false, false},
        OptionsCase{"WindowIdDecimal",
                    {"--window-id", "4194311"},
                    HackTarget::WindowId,
                    4194311,
                    std::nullopt,
                    false,
                    false},
        OptionsCase{"WindowIdHex",
                    {"-window-id", "0x400007"},
                    HackTarget::WindowId,
                    0x400007,
                    std::nullopt,
                    false,
                    false},
        OptionsCase{"WindowIdEquals",
                    {"--window-id=0X1A"},
                    HackTarget::WindowId,
                    0x1A,
                    std::nullopt,
                    false,
                    false},
        OptionsCase{"FishZero", {"--fish", "0"}, HackTarget::OwnWindow, 0, 0, false, false},
        OptionsCase{"FishMost", {"--fish=1000"}, HackTarget::OwnWindow, 0, 1000, false, false},
        OptionsCase{
            "Everything", {"-root", "-fish", "40", "-fps"}, HackTarget::Root, 0, 40, true, false},
        OptionsCase{"Help", {"--help"}, HackTarget::OwnWindow, 0, std::nullopt, false, true},
        OptionsCase{"HelpShort", {"-h"}, HackTarget::OwnWindow, 0, std::nullopt, false, true},
        OptionsCase{
            "Version", {"-version"}, HackTarget::OwnWindow, 0, std::nullopt, false, false, true}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return info.param.Name; });

struct BadCase {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* Error;
};

class HackOptionsErrorTest : public testing::TestWithParam<BadCase> {};

TEST_P(HackOptionsErrorTest, GivesOneLine) {
    const BadCase& c = GetParam();
    // Each error is one line naming the offending argument or value as typed.
    EXPECT_EQ(ParseHackOptions(c.Arguments).Error, c.Error);
}

// Worked bounds: 1001 and -1 lie just outside 0..1000. Trailing characters, as in 12x, reject the
// whole count. A window id of 0 and an unparsable hex id are both refused, and flags reject any
// attached value.
INSTANTIATE_TEST_SUITE_P(
    Cases, HackOptionsErrorTest,
    testing::Values(BadCase{"Unknown", {"--bogus"}, "unknown option: --bogus"},
                    BadCase{"NotAnOption", {"root"}, "unknown option: root"},
                    BadCase{"LoneDash", {"-"}, "unknown option: -"},
                    BadCase{"FishMissing", {"--fish"}, "option --fish needs a value"},
                    BadCase{"FishTooMany", {"--fish", "1001"}, "bad fish count (0 to 1000): 1001"},
                    BadCase{"FishNegative", {"--fish", "-1"}, "bad fish count (0 to 1000): -1"},
                    BadCase{"FishWord", {"--fish", "many"}, "bad fish count (0 to 1000): many"},
                    BadCase{"FishTrailing", {"--fish=12x"}, "bad fish count (0 to 1000): 12x"},
                    BadCase{"WindowIdMissing", {"--window-id"}, "option --window-id needs a value"},
                    BadCase{"WindowIdZero", {"--window-id", "0"}, "bad window id: 0"},
                    BadCase{"WindowIdWord", {"--window-id", "0xZZ"}, "bad window id: 0xZZ"},
                    BadCase{"ValueOnFlag", {"--fps=1"}, "option --fps=1 takes no value"},
                    BadCase{
                        "ValueOnVersion", {"--version=2"}, "option --version=2 takes no value"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.Name; });

TEST(HackUsageTest, NamesEveryOption) {
    const std::string usage = HackUsage("tavren");
    // rfind from position 0 checks the prefix: the usage text must start with usage: and the given
    // program name, and it must end with a newline.
    EXPECT_EQ(usage.rfind("usage: tavren ", 0), 0u);
    for (const char* option :
         {"--window", "--root", "--window-id", "--fish", "--fps", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(usage.back(), '\n');
}

struct DriversCase {
    const char* Name;
    DisplayEnvironment Environment;
    const char* Drivers;
};

class SdlVideoDriversTest : public testing::TestWithParam<DriversCase> {};

// Without a way to a Wayland display, libwayland would complain about XDG_RUNTIME_DIR on
// standard error before the program could say that no display opens.
TEST_P(SdlVideoDriversTest, LeavesOutWaylandOnlyWhereItCannotBeReached) {
    EXPECT_EQ(SdlVideoDrivers(GetParam().Environment), GetParam().Drivers);
}

// The environment fields are the asked-for driver, the display name, a socket and the runtime
// folder. Only when none of them can reach Wayland, as with nothing set or only a relative display
// name, is the list narrowed to x11,KMSDRM. A runtime folder, an absolute display path, a socket
// or an asked-for driver each give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlVideoDriversTest,
    testing::Values(DriversCase{"NothingSet", {}, "x11,KMSDRM"},
                    DriversCase{"DisplayNameOnly", {"", "wayland-1", "", ""}, "x11,KMSDRM"},
                    DriversCase{"RuntimeFolder", {"", "", "", "/run/user/1000"}, ""},
                    DriversCase{
                        "DisplayAndRuntimeFolder", {"", "wayland-1", "", "/run/user/1"}, ""},
                    DriversCase{"AbsoluteDisplay", {"", "/run/user/1/wayland-0", "", ""}, ""},
                    DriversCase{"Socket", {"", "", "5", ""}, ""},
                    DriversCase{"DriverAsked", {"wayland", "", "", ""}, ""}),
    [](const testing::TestParamInfo<DriversCase>& info) { return info.param.Name; });

struct SearchCase {
    const char* Name;
    DataFolderEnvironment Environment;
    std::set<std::string> FoldersWithData;
    const char* Installed;
    const char* Expected;
};

class FindDataFolderTest : public testing::TestWithParam<SearchCase> {};

TEST_P(FindDataFolderTest, TakesTheFirstThatHoldsTheData) {
    const SearchCase& c = GetParam();
    // The callback answers from FoldersWithData, so no real folder is checked.
    EXPECT_EQ(FindDataFolder(
                  c.Environment, c.Installed,
                  [&](const std::string& folder) { return c.FoldersWithData.contains(folder); }),
              c.Expected);
}

const DataFolderEnvironment UserOnly{"", "", "/home/u"};

// Search order: a set Tavren data folder is taken even when it holds nothing. Next comes the user
// folder, under the XDG data home or under home's .local/share, then the installed folder, with a
// slash added unless it already ends in one. When nothing holds data, or nothing is installed, the
// user folder is returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindDataFolderTest,
    testing::Values(
        SearchCase{"TavrenDataEvenIfEmpty", {"/d", "", "/home/u"}, {}, "/usr/share/tavren", "/d/"},
        SearchCase{"UserFolder",
                   UserOnly,
                   {"/home/u/.local/share/Tavren_Data/", "/usr/share/tavren/"},
                   "/usr/share/tavren",
                   "/home/u/.local/share/Tavren_Data/"},
        SearchCase{"XdgDataHome",
                   {"", "/x", "/home/u"},
                   {"/x/Tavren_Data/"},
                   "/usr/share/tavren/",
                   "/x/Tavren_Data/"},
        SearchCase{"Installed",
                   UserOnly,
                   {"/usr/share/tavren/"},
                   "/usr/share/tavren",
                   "/usr/share/tavren/"},
        SearchCase{"NothingAnywhere",
                   UserOnly,
                   {},
                   "/usr/share/tavren",
                   "/home/u/.local/share/Tavren_Data/"},
        SearchCase{"NotInstalled", UserOnly, {}, "", "/home/u/.local/share/Tavren_Data/"}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.Name; });

TEST(SettingsFilePathTest, IsInTheUsersFolderOrTavrenData) {
    // The settings file is Tavren.ini in the same folder the data-folder rules pick, with a set
    // Tavren data folder taking precedence.
    EXPECT_EQ(SettingsFilePath({"", "", "/home/u"}), "/home/u/.local/share/Tavren_Data/Tavren.ini");
    EXPECT_EQ(SettingsFilePath({"", "/x", "/home/u"}), "/x/Tavren_Data/Tavren.ini");
    EXPECT_EQ(SettingsFilePath({"/d", "/x", "/home/u"}), "/d/Tavren.ini");
}

TEST(InstalledDataFolderTest, IsBesideTheProgram) {
    // A program under libexec/xscreensaver or bin maps to share/tavren under the same root. Any
    // other path, including a bare name, gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/libexec/xscreensaver/tavren", "/usr/share/tavren/"},
        {"/usr/local/libexec/xscreensaver/tavren", "/usr/local/share/tavren/"},
        {"/opt/t/bin/tavren", "/opt/t/share/tavren/"},
        {"/home/u/build/Tavren.pex", ""},
        {"tavren", ""},
    };
    for (const auto& [program, expected] : cases) {
        EXPECT_EQ(InstalledDataFolder(program), expected) << program;
    }
}

} // namespace
} // namespace tavren
