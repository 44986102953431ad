/*
 * Tests the saver's entry code: command-line parsing, settings number conversion, settings
 * loading, language choice, unpacking the data package into its pieces, and Main in each mode.
 * FakeSaverPlatform appends each system request to one log string, so a test can check the whole
 * sequence of lookups, previews, messages and forms. It answers INI reads from a map and checks
 * that they come from the Tavren.ini file in the data folder. Main tests write a full package into
 * a scratch program folder before each test and inspect the data folder and the returned state
 * afterwards.
 */
#include "saver/Tavren_B.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tavren::saver {
namespace {

namespace fs = std::filesystem;

// The second character picks the mode in either case, after / or -: p is Preview, c is Settings, s
// is Show. An empty line is OpenedDirectly; anything else, including a lone "s" with no second
// character, is InstallOnly.
TEST(CommandLineTest, ModeFromTheSecondCharacter) {
    struct Case {
        const char* CommandLine;
        SaverMode Mode;
    };
    for (const Case& c : {Case{"/p 1234", SaverMode::Preview}, Case{"/P:1234", SaverMode::Preview},
                          Case{"/c", SaverMode::Settings}, Case{"/C:5678", SaverMode::Settings},
                          Case{"-c", SaverMode::Settings}, Case{"/s", SaverMode::Show},
                          Case{"-S", SaverMode::Show}, Case{"", SaverMode::OpenedDirectly},
                          Case{"/a", SaverMode::InstallOnly}, Case{"s", SaverMode::InstallOnly}}) {
        EXPECT_EQ(ModeOf(c.CommandLine), c.Mode) << c.CommandLine;
    }
}

// A quoted program name ends at its closing quote, an unquoted one at the first space, and spaces
// before the arguments are skipped. An unclosed quote leaves no arguments.
TEST(CommandLineTest, ArgumentsAfterTheProgramName) {
    struct Case {
        const char* CommandLine;
        const char* Arguments;
    };
    for (const Case& c :
         {Case{"\"C:\\Saver Folder\\タヴレン.scr\" /s", "/s"},
          Case{"\"C:\\x.scr\"   /p 1234", "/p 1234"}, Case{"C:\\x.scr /c:5678", "/c:5678"},
          Case{"x.scr", ""}, Case{"\"C:\\x.scr\"", ""}, Case{"\"unclosed /s", ""}}) {
        EXPECT_EQ(CommandLineArguments(c.CommandLine), c.Arguments) << c.CommandLine;
    }
}

// Digits are read from the fourth character on, after skipping spaces, and stop at the first
// non-digit. "/p1234" gives 234; no digits or a value past 32 bits gives 0.
TEST(CommandLineTest, PreviewHandleFromTheFourthCharacter) {
    struct Case {
        const char* CommandLine;
        uint32_t Handle;
    };
    for (const Case& c : {Case{"/p 1234", 1234}, Case{"/P:1234", 1234}, Case{"/p1234", 234},
                          Case{"/p    77x9", 77}, Case{"/p abc", 0}, Case{"/p", 0},
                          Case{"/p 4294967295", 4294967295u}, Case{"/p 4294967296", 0}}) {
        EXPECT_EQ(PreviewHandleOf(c.CommandLine), c.Handle) << c.CommandLine;
    }
}

// Decimal and exponent forms are accepted and floored ("-2.5" becomes -3); values outside 16 bits,
// trailing text, a lone "." and "inf" give no number.
TEST(SettingsNumberTest, IntegerPartTowardMinusInfinityIn16Bits) {
    struct Case {
        const char* Value;
        std::optional<int16_t> Number;
    };
    for (const Case& c :
         {Case{"35", 35}, Case{"12.9", 12}, Case{"-3", -3}, Case{"-2.5", -3}, Case{"1e2", 100},
          Case{"32767", 32767}, Case{"-32768", -32768}, Case{"32768", std::nullopt},
          Case{"99999", std::nullopt}, Case{"abc", std::nullopt}, Case{"12abc", std::nullopt},
          Case{".", std::nullopt}, Case{"inf", std::nullopt}}) {
        EXPECT_EQ(SettingsNumber(c.Value), c.Number) << c.Value;
    }
}

// Path is declared after Scratch, so it is initialised from an already built folder.
class TemporaryFolder {
public:
    const test::ScratchFolder Scratch;
    const fs::path Path = Scratch.Path();
};

void WriteFile(const fs::path& path, const std::string& bytes) {
    // Binary mode writes the bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Records what the entry asks of the system; settings values come from a table.
class FakeSaverPlatform final : public SaverPlatform {
public:
    explicit FakeSaverPlatform(fs::path root) : Root(std::move(root)) {}

    // Picks the language of shown messages.
    Language UserLanguage() override { return Speaks; }
    // Logs every lookup; only RunningTitle counts as found, standing in for another running copy.
    bool WindowTitled(const std::string& title) override {
        Log += "find " + title + "; ";
        return title == RunningTitle;
    }
    // Succeeds only for HostWindow.
    bool RunPreview(uint32_t hostWindow) override {
        Log += "preview " + std::to_string(hostWindow) + "; ";
        return hostWindow == HostWindow;
    }
    fs::path DataFolder() override { return Root / "Tavren_Data"; }
    fs::path ProgramFolder() override { return Root / "program"; }
    std::string ReadIniValue(const std::string& section, const std::string& key,
                             const fs::path& file) override {
        EXPECT_EQ(section, "Section");
        EXPECT_EQ(file, DataFolder() / "Tavren.ini");
        const auto value = Values.find(key);
        // A key not in the table reads as an empty string.
        return value != Values.end() ? value->second : "";
    }
    void ShowMessage(const std::string& text) override { Log += "message " + text + "; "; }
    void ShowSettingsDialog() override { Log += "settings; "; }
    int32_t HideCursor() override {
        Log += "hide cursor; ";
        // Main stores this return as the state's CursorCount in Show mode.
        return -1;
    }
    void WriteIniValue(const std::string& section, const std::string& key, const std::string& value,
                       const fs::path&) override {
        Log += "write " + section + " " + key + "=" + value + "; ";
    }
    void LoadShowForm(const SaverState& state) override {
        Log += "show; ";
        ShownWith = state;
    }

    fs::path Root;
    Language Speaks = Language::Japanese;
    std::string RunningTitle;
    uint32_t HostWindow = 1234; // the one handle that is a window
    std::map<std::string, std::string> Values;
    std::string Log;
    // A copy of the state passed to the show form.
    SaverState ShownWith;
};

TEST(LoadSettingsTest, DefaultsConversionsAndTheMusicFileProbe) {
    TemporaryFolder folder;
    const fs::path song = folder.Path / "song.mp3";
    WriteFile(song, "ID3");
    struct Case {
        std::map<std::string, std::string> Values;
        SaverSettings Expected;
    };
    // 300 characters, past the 255-character limit tested below.
    const std::string longPath = (folder.Path / std::string(300, 'a')).string();
    // The cases give defaults of 50 fish, no music and track 0. "12.9" floors to 12, and
    // unreadable fish text gives 0. An out-of-range music kind gives None. A file kind is kept
    // only when its path names an existing file; a missing file, a folder or an over-long path
    // gives None with no name.
    const Case cases[] = {
        {{}, {50, MusicKind::None, 0, ""}},
        {{{"Num", "12.9"}, {"BGM区分", "1"}, {"BGMﾘﾋﾟｰﾄ", "-3"}}, {12, MusicKind::Cd, -3, ""}},
        {{{"Num", "abc"}, {"BGM区分", "99999"}}, {0, MusicKind::None, 0, ""}},
        {{{"BGM区分", "2"}, {"BGMﾌｧｲﾙ", song.string()}}, {50, MusicKind::File, 0, song.string()}},
        {{{"BGM区分", "2"}, {"BGMﾌｧｲﾙ", (folder.Path / "gone.mp3").string()}},
         {50, MusicKind::None, 0, ""}},
        {{{"BGM区分", "2"}, {"BGMﾌｧｲﾙ", folder.Path.string()}}, {50, MusicKind::None, 0, ""}},
        {{{"BGM区分", "2"}, {"BGMﾌｧｲﾙ", song.string() + "\\"}},
         {50, MusicKind::File, 0, song.string() + "\\"}},
        {{{"BGM区分", "2"}, {"BGMﾌｧｲﾙ", longPath}}, {50, MusicKind::None, 0, ""}},
    };
    for (const Case& c : cases) {
        FakeSaverPlatform platform(folder.Path);
        platform.Values = c.Values;
        const SaverSettings settings = LoadSettings(platform);
        EXPECT_EQ(settings.FishCount, c.Expected.FishCount);
        EXPECT_EQ(settings.BGM_Kind, c.Expected.BGM_Kind);
        EXPECT_EQ(settings.BGM_Track, c.Expected.BGM_Track);
        EXPECT_EQ(settings.BGM_File, c.Expected.BGM_File);
    }
}

TEST(LoadSettingsTest, AMusicFilePathIsCutTo255Characters) {
    TemporaryFolder folder;
    // A 255-character path names a file that exists; anything after it is dropped.
    std::string name = (folder.Path / "").string();
    // Pads to exactly 255 characters: a 40-character folder path takes 211 'b's plus ".wav".
    name += std::string(255 - name.size() - 4, 'b') + ".wav";
    ASSERT_EQ(name.size(), 255u);
    WriteFile(name, "RIFF");
    FakeSaverPlatform platform(folder.Path);
    // The four extra characters must be cut off for the path to name the file.
    platform.Values = {{"BGM区分", "2"}, {"BGMﾌｧｲﾙ", name + "zzzz"}};
    const SaverSettings settings = LoadSettings(platform);
    EXPECT_EQ(settings.BGM_File, name);
    EXPECT_EQ(settings.BGM_Kind, MusicKind::File);
}

const std::string Program = "renderer-program";
const std::string Fish = "fish model";
const std::string Floor = "terrain";
// Slices of the 33-byte package: bytes 0–15 are the program, 16–25 the fish model and 26–32 the
// terrain.
const PackagePiece Pieces[] = {
    {"Tavren.pex", 0, 16}, {"Tavren.pp1", 16, 10}, {"Tavren.pp2", 26, 7}};

TEST(LanguageTest, JapaneseForEveryJapaneseWindowsEnglishForTheRest) {
    struct Case {
        uint16_t LanguageId;
        Language Speaks;
    };
    // Only the Japanese ids, 0x0411 and 0x0011 (primary language 0x11), give Japanese.
    for (const Case& c : {Case{0x0411, Language::Japanese}, Case{0x0011, Language::Japanese},
                          Case{0x0409, Language::English}, Case{0x0809, Language::English},
                          Case{0x0407, Language::English}, Case{0x0804, Language::English},
                          Case{0x0000, Language::English}}) {
        EXPECT_EQ(LanguageOf(c.LanguageId), c.Speaks) << std::hex << c.LanguageId;
    }
}

TEST(InstallTest, EachPieceExactlyItsSlice) {
    TemporaryFolder folder;
    WriteFile(folder.Path / "package", Program + Fish + Floor);
    // An existing longer file must be cut down to exactly its slice.
    WriteFile(folder.Path / "Tavren.pp1", std::string(500, 'x')); // longer than its piece
    EXPECT_EQ(InstallDataFolder(folder.Path / "package", folder.Path, Pieces),
              InstallResult::Installed);
    EXPECT_EQ(ReadFile(folder.Path / "Tavren.pex"), Program);
    EXPECT_EQ(ReadFile(folder.Path / "Tavren.pp1"), Fish);
    EXPECT_EQ(ReadFile(folder.Path / "Tavren.pp2"), Floor);
    // The package and the three pieces, with no temporary files left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path), fs::directory_iterator()), 4);
}

TEST(InstallTest, AShortPackageInstallsNothing) {
    TemporaryFolder folder;
    // 29 bytes, short of the 33 the pieces need, so no piece is written and the old program file
    // stays.
    WriteFile(folder.Path / "package", Program + Fish + "ter");
    WriteFile(folder.Path / "Tavren.pex", "old program");
    EXPECT_EQ(InstallDataFolder(folder.Path / "package", folder.Path, Pieces),
              InstallResult::PackageTooShort);
    EXPECT_EQ(ReadFile(folder.Path / "Tavren.pex"), "old program");
    EXPECT_FALSE(fs::exists(folder.Path / "Tavren.pp1"));
}

// A folder named like a piece makes that piece fail, so the result is Failed; the other pieces are
// still replaced and no .new file is left behind.
TEST(InstallTest, AFailedPieceKeepsItsOldFileAndTheOthersAreInstalled) {
    TemporaryFolder folder;
    WriteFile(folder.Path / "package", Program + Fish + Floor);
    WriteFile(folder.Path / "Tavren.pex", "old program");
    // A folder where the model should go cannot be replaced by a file.
    fs::create_directories(folder.Path / "Tavren.pp1" / "inside");
    EXPECT_EQ(InstallDataFolder(folder.Path / "package", folder.Path, Pieces),
              InstallResult::Failed);
    EXPECT_EQ(ReadFile(folder.Path / "Tavren.pex"), Program);
    EXPECT_TRUE(fs::is_directory(folder.Path / "Tavren.pp1"));
    EXPECT_FALSE(fs::exists(folder.Path / "Tavren.pp1.new"));
    EXPECT_EQ(ReadFile(folder.Path / "Tavren.pp2"), Floor);
}

class MainTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Platform.ProgramFolder());
        // Each test starts with the full 33-byte package in the program folder and no data folder.
        WriteFile(Platform.ProgramFolder() / Utf8Path(DataPackageName), Program + Fish + Floor);
    }

    // Declared before Platform, so Folder.Path exists when Platform is built.
    TemporaryFolder Folder;
    FakeSaverPlatform Platform{Folder.Path};
};

// Each Main in these tests begins with these four window-title lookups, in this order.
constexpr char Lookups[] = "find Tavren_Main; find <タヴレン>; find <Tavren>; find Tavren_Quorin; ";

TEST_F(MainTest, EachModeAfterTheInstall) {
    struct Case {
        const char* CommandLine;
        std::string Log;
        bool FormLoaded;
        int32_t CursorCount;
    };
    // Show hides the cursor and loads the form with the count of -1 that HideCursor returned. A
    // direct open shows without hiding, Settings opens the dialog, and other letters only install.
    for (const Case& c : {Case{"/s", "hide cursor; show; ", true, -1}, Case{"", "show; ", true, 0},
                          Case{"/C:5678", "settings; ", false, 0}, Case{"/a", "", false, 0},
                          Case{"x", "", false, 0}}) {
        Platform.Log.clear();
        // Removing the data folder makes each case install afresh.
        fs::remove_all(Platform.DataFolder());
        const SaverState state = Main(c.CommandLine, Platform, Pieces);
        EXPECT_EQ(Platform.Log, Lookups + c.Log) << c.CommandLine;
        EXPECT_EQ(state.FormLoaded, c.FormLoaded) << c.CommandLine;
        EXPECT_EQ(state.CursorCount, c.CursorCount) << c.CommandLine;
        EXPECT_EQ(ReadFile(Platform.DataFolder() / "Tavren.pp2"), Floor) << c.CommandLine;
        EXPECT_EQ(state.Settings.FishCount, 50);
        if (c.FormLoaded) {
            // The show form runs on the settings and the cursor count of the entry, and finds
            // the renderer's bytes in the package.
            EXPECT_EQ(Platform.ShownWith.Mode, state.Mode) << c.CommandLine;
            EXPECT_EQ(Platform.ShownWith.CursorCount, c.CursorCount) << c.CommandLine;
            EXPECT_EQ(Platform.ShownWith.Settings.FishCount, 50) << c.CommandLine;
            const PackagedRenderer& renderer = Platform.ShownWith.Renderer;
            // The renderer is read from the program folder's package at the first piece, 16 bytes
            // from offset 0.
            EXPECT_EQ(renderer.Package, Platform.ProgramFolder() / Utf8Path(DataPackageName));
            EXPECT_EQ(renderer.Piece.Offset, 0u);
            EXPECT_EQ(renderer.Piece.Length, Program.size());
        }
    }
}

TEST_F(MainTest, PreviewTouchesNeitherFolderNorSettings) {
    const SaverState state = Main("/p 1234", Platform, Pieces);
    // Preview hands the handle to RunPreview and creates no data folder.
    EXPECT_EQ(Platform.Log, std::string(Lookups) + "preview 1234; ");
    EXPECT_TRUE(state.FormLoaded);
    EXPECT_FALSE(fs::exists(Platform.DataFolder()));
}

TEST_F(MainTest, APreviewWithoutAHostWindowEndsAtOnce) {
    struct Case {
        const char* CommandLine;
        const char* Log;
    };
    for (const Case& c : {Case{"/p 0", ""}, Case{"/p", ""}, Case{"/p abc", ""},
                          Case{"/p 999999", "preview 999999; "}}) {
        Platform.Log.clear();
        const SaverState state = Main(c.CommandLine, Platform, Pieces);
        EXPECT_EQ(Platform.Log, Lookups + std::string(c.Log)) << c.CommandLine;
        EXPECT_FALSE(state.FormLoaded) << c.CommandLine;
        EXPECT_FALSE(fs::exists(Platform.DataFolder())) << c.CommandLine;
    }
}

TEST_F(MainTest, ARunningCopyEndsEveryStartAtOnce) {
    for (const char* title : InstanceTitles) {
        for (const char* commandLine : {"/p 1", "/s", "/c", ""}) {
            Platform.RunningTitle = title;
            Platform.Log.clear();
            const SaverState state = Main(commandLine, Platform, Pieces);
            EXPECT_FALSE(state.FormLoaded);
            EXPECT_EQ(Platform.Log.find("preview"), std::string::npos);
            // The matching lookup must be the last log entry: "find ", the title and "; " add 7
            // characters to the title's length.
            EXPECT_EQ(Platform.Log.rfind("find " + std::string(title) + "; "),
                      Platform.Log.size() - std::string(title).size() - 7);
            EXPECT_FALSE(fs::exists(Platform.DataFolder()));
        }
    }
}

TEST_F(MainTest, AMissingPackageShowsTheMessageInTheUsersLanguageAndInstallsNothing) {
    // With no package, the message is shown in the user's language; the data folder is created but
    // no piece is written.
    fs::remove(Platform.ProgramFolder() / Utf8Path(DataPackageName));
    for (const auto& [language, message] :
         {std::pair{Language::Japanese, "タヴレン.data が同じﾌｫﾙﾀﾞに見つかりません！"},
          std::pair{Language::English, "Tavren's data file (タヴレン.data) was not found in the "
                                       "same folder as the screensaver."}}) {
        Platform.Speaks = language;
        Platform.Log.clear();
        const SaverState state = Main("/s", Platform, Pieces);
        EXPECT_EQ(Platform.Log, std::string(Lookups) + "message " + message + "; ");
        EXPECT_FALSE(state.FormLoaded);
        EXPECT_TRUE(fs::is_directory(Platform.DataFolder()));
        EXPECT_FALSE(fs::exists(Platform.DataFolder() / "Tavren.pex"));
    }
}

TEST_F(MainTest, ADamagedPackageOnAFirstInstallShowsWhatIsWrongAndEnds) {
    WriteFile(Platform.ProgramFolder() / Utf8Path(DataPackageName), Program + Fish + "ter");
    const std::string message = "タヴレン.data が壊れています！（29 ﾊﾞｲﾄしかありません。33 "
                                "ﾊﾞｲﾄ必要です）";
    // The message gives the bytes held and the 33 the pieces need in all.
    EXPECT_EQ(DamagedPackageMessage(Language::Japanese, 29, PackageLength(Pieces)), message);
    EXPECT_EQ(DamagedPackageMessage(Language::English, 29, PackageLength(Pieces)),
              "Tavren's data file (タヴレン.data) is damaged: it holds only 29 bytes of the 33 it "
              "needs.");
    // In each mode, settings and install-only included, a damaged first install shows the message
    // and leaves the data folder empty.
    for (const char* commandLine : {"/s", "", "/c", "/a"}) {
        Platform.Log.clear();
        const SaverState state = Main(commandLine, Platform, Pieces);
        EXPECT_EQ(Platform.Log, std::string(Lookups) + "message " + message + "; ") << commandLine;
        EXPECT_FALSE(state.FormLoaded) << commandLine;
        EXPECT_TRUE(fs::is_empty(Platform.DataFolder())) << commandLine;
    }
}

TEST_F(MainTest, ADamagedPackageOverAnEarlierInstallStartsWithWhatIsThere) {
    // A first install-only run fills the data folder; the package is then cut to 16 bytes, and
    // Show starts from the earlier pieces without a message.
    ASSERT_FALSE(Main("/a", Platform, Pieces).FormLoaded);
    WriteFile(Platform.ProgramFolder() / Utf8Path(DataPackageName), Program);
    Platform.Log.clear();
    const SaverState state = Main("/s", Platform, Pieces);
    EXPECT_EQ(Platform.Log, std::string(Lookups) + "hide cursor; show; ");
    EXPECT_TRUE(state.FormLoaded);
    EXPECT_EQ(ReadFile(Platform.DataFolder() / "Tavren.pp2"), Floor);
}

} // namespace
} // namespace tavren::saver
