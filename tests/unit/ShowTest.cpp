/*
 * Tests the show Tavren_S against a fake system and a scripted multimedia device. Form_Load writes
 * the show's bitmaps, checks the installed renderer against the package and starts it, starts the
 * music and records the cursor. The three timers poll the MP3, the CD and the cursor.
 * Form_QueryUnload and DisplayPowerChanged stop the music. FakeShowSystem appends each call to Log
 * and ScriptedMultimedia records each command in Sent, so each test compares those records with
 * the expected sequences.
 */
#include "Boids/platform/win32/DisplayPower.h"
#include "saver/ShowBitmaps.h"
#include "saver/Tavren_S.h"
#include "tests/support/ScratchFolder.h"
#include "tests/unit/ScriptedMultimedia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavren::saver {
namespace {

namespace fs = std::filesystem;

// The show ends only when the cursor has moved more than 30 pixels on both X and Y from its start.
// Thirty-one on one axis with 30 on the other does not count, and neither does any distance along
// a single axis.
TEST(CursorWatchTest, EndsOnlyBeyond30PixelsOnBothAxes) {
    struct Case {
        int32_t X;
        int32_t Y;
        bool Left;
    };
    const CursorPoint start{500, 400};
    for (const Case& c :
         {Case{31, 31, true}, Case{-31, -31, true}, Case{31, -200, true}, Case{30, 30, false},
          Case{31, 30, false}, Case{100, 0, false}, Case{0, -100, false}, Case{0, 0, false}}) {
        EXPECT_EQ(CursorLeftTheStart(start, {start.X + c.X, start.Y + c.Y}), c.Left)
            << c.X << ", " << c.Y;
    }
}

// Only the last three characters decide, compared without case. A name with no dot such as amp3
// still counts as Mp3, and a two-character name is Other.
TEST(MusicFileKindTest, ByTheLastThreeCharactersInAnyCase) {
    EXPECT_EQ(MusicFileKindOf("C:\\a.wav"), MusicFileKind::Wav);
    EXPECT_EQ(MusicFileKindOf("C:\\a.WaV"), MusicFileKind::Wav);
    EXPECT_EQ(MusicFileKindOf("C:\\a.Mp3"), MusicFileKind::Mp3);
    EXPECT_EQ(MusicFileKindOf("C:\\amp3"), MusicFileKind::Mp3);
    EXPECT_EQ(MusicFileKindOf("C:\\a.mid"), MusicFileKind::Other);
    EXPECT_EQ(MusicFileKindOf("av"), MusicFileKind::Other);
}

// Carries the pictures of the assets folder and notes what the show asks of the system.
class FakeShowSystem final : public ShowSystem {
public:
    // Names listed in Missing behave as pictures the program does not carry. Any other name is
    // read whole, as bytes, from the assets folder's pictures as a .jpg.
    std::optional<std::vector<uint8_t>> CarriedPicture(const std::string& name) override {
        if (Missing.count(name) != 0) {
            return std::nullopt;
        }
        std::ifstream file(fs::path(TAVREN_ASSETS) / "pictures" / (name + ".jpg"),
                           std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    }
    // Starts a program only if its bytes equal the expected ones exactly. An unreadable file gives
    // Unreadable, and any difference, including extra or missing trailing bytes, gives Differs. In
    // both cases nothing is logged and StartedWith is not called.
    ProgramCheck StartProgram(const fs::path& program, std::span<const uint8_t> expected) override {
        std::ifstream file(program, std::ios::binary);
        if (!file) {
            return ProgramCheck::Unreadable;
        }
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        if (!std::equal(bytes.begin(), bytes.end(), expected.begin(), expected.end())) {
            return ProgramCheck::Differs;
        }
        Log += "start " + program.filename().string() + "; ";
        // StartedWith lets a test inspect the folder at the very moment the renderer would start.
        if (StartedWith) {
            StartedWith(program);
        }
        return ProgramCheck::Matches;
    }
    void PostMessageBox(const std::string& text) override { Log += "message " + text + "; "; }
    std::optional<CursorPoint> CursorPosition() override { return Cursor; }
    // Always returns 0 as the display count; only the show or hide request goes into Log.
    int32_t ShowCursor(bool show) override {
        Log += show ? "show cursor; " : "hide cursor; ";
        return 0;
    }
    void EndProgram() override { Log += "end; "; }

    // Tests set Missing, Cursor and StartedWith before the show loads. An empty Cursor behaves as
    // a failed cursor read.
    std::set<std::string> Missing;
    std::optional<CursorPoint> Cursor = CursorPoint{100, 200};
    std::function<void(const fs::path&)> StartedWith;
    std::string Log;
};

class ShowTest : public testing::Test {
protected:
    // Writes a package that begins with the renderer's bytes followed by more data, and an
    // installed Tavren.pex holding just the renderer. State.Renderer names the package and an
    // entry of Tavren.pex at 0 with the renderer's length, so by default the installed copy
    // matches.
    ShowTest() {
        fs::create_directories(Folder / "program");
        Package = Folder / "program" / "package";
        // The package's renderer, installed.
        std::ofstream(Package, std::ios::binary) << Renderer << "models";
        std::ofstream(Folder / "Tavren.pex", std::ios::binary) << Renderer;
        State.Renderer = {Package, {"Tavren.pex", 0, Renderer.size()}};
    }

    // Scratch must be declared before Folder, because members initialise in declaration order and
    // Folder is built from Scratch's path.
    const test::ScratchFolder Scratch;
    const fs::path Folder = Scratch.Path();
    const std::string Renderer = "the renderer";
    fs::path Package;
    FakeShowSystem System;
    ScriptedMultimedia Multimedia;
    // Starts in Show mode with no music and Japanese as the user language; individual tests change
    // the fields they need.
    SaverState State{
        SaverMode::Show, {50, MusicKind::None, 0, ""}, -1, true, Language::Japanese, {}};
};

struct BitmapHeader {
    int32_t Width = 0;
    int32_t Height = 0;
    uintmax_t FileSize = 0;
};

// Reads the 54-byte BMP header. Width and height are little-endian 32-bit numbers at bytes 18 and
// 22, and the size comes from the file system, so a wrong row length shows up.
BitmapHeader ReadHeader(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    uint8_t header[54] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    auto number = [&](int at) {
        return static_cast<int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                    header[at + 3] << 24);
    };
    return {number(18), number(22), fs::file_size(path)};
}

TEST_F(ShowTest, LoadWritesAllBitmapsBeforeStartingTheRenderer) {
    // A picture the program does not carry leaves no old file behind.
    System.Missing = {"Tavren107"};
    std::ofstream(Folder / "Tavren107.bmp") << "old";
    // Counted from inside StartProgram, so the test proves that every carried bitmap existed
    // before the renderer was started.
    int bitmapsAtStart = 0;
    System.StartedWith = [&](const fs::path& program) {
        EXPECT_EQ(program, Folder / "Tavren.pex");
        for (int index = 0; index < ShowBitmapCount; ++index) {
            bitmapsAtStart += fs::exists(Folder / (ShowPictureStem(index) + ".bmp"));
        }
    };
    Tavren_S show(System, Multimedia, State, Folder);
    show.Form_Load();
    EXPECT_EQ(bitmapsAtStart, ShowBitmapCount - 1);
    EXPECT_FALSE(fs::exists(Folder / "Tavren107.bmp"));
    EXPECT_EQ(System.Log, "start Tavren.pex; ");

    struct Size {
        const char* Name;
        int32_t Width;
        int32_t Height;
    };
    // Every file must be exactly the 54 header bytes plus Height rows of BitmapRowSize(Width)
    // bytes. Widths of 128, 1024, 405 and 256 cover several row lengths.
    for (const Size& size :
         {Size{"Tavren100", 128, 128}, Size{"Tavren131", 128, 128}, Size{"Tavren200", 1024, 160},
          Size{"Tavren201", 405, 257}, Size{"Tavren202", 256, 256}}) {
        const BitmapHeader header = ReadHeader(Folder / (std::string(size.Name) + ".bmp"));
        EXPECT_EQ(header.Width, size.Width) << size.Name;
        EXPECT_EQ(header.Height, size.Height) << size.Name;
        EXPECT_EQ(header.FileSize, 54u + BitmapRowSize(size.Width) * size.Height) << size.Name;
    }
    // The start point is the cursor position {100, 200} read during load. With no music, only
    // Timer3, the cursor watch, is left on.
    EXPECT_EQ(show.Start.X, 100);
    EXPECT_EQ(show.Start.Y, 200);
    EXPECT_FALSE(show.Timer1Enabled);
    EXPECT_FALSE(show.Timer2Enabled);
    EXPECT_TRUE(show.Timer3Enabled);
}

// Timer1 and Timer2 are the expected enabled states after load. AtStart and AtEnd are the
// multimedia commands expected from Form_Load and from Form_QueryUnload.
struct MusicCase {
    const char* Name;
    MusicKind Kind;
    std::string File;
    bool Timer1;
    bool Timer2;
    std::vector<std::string> AtStart;
    std::vector<std::string> AtEnd;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const MusicCase& c, std::ostream* out) {
    *out << c.Name;
}

class ShowMusicTest : public ShowTest, public testing::WithParamInterface<MusicCase> {};

// Sent is cleared between load and unload, so each phase is compared on its own.
TEST_P(ShowMusicTest, StartAndEndByKindAndFileEnding) {
    const MusicCase& c = GetParam();
    State.Settings.BGM_Kind = c.Kind;
    State.Settings.BGM_File = c.File;
    System.Missing = {}; // every picture, so that only the music differs
    Tavren_S show(System, Multimedia, State, Folder);
    show.Form_Load();
    EXPECT_EQ(Multimedia.Sent, c.AtStart);
    EXPECT_EQ(show.Timer1Enabled, c.Timer1);
    EXPECT_EQ(show.Timer2Enabled, c.Timer2);
    Multimedia.Sent.clear();
    show.Form_QueryUnload();
    EXPECT_EQ(Multimedia.Sent, c.AtEnd);
}

// Display off stops the music and closes its device, as the end of the show does; display on
// starts it again as the start of the show does. Only a change does anything.
TEST_P(ShowMusicTest, DisplayOffStopsTheMusicAndDisplayOnStartsItAgain) {
    const MusicCase& c = GetParam();
    State.Settings.BGM_Kind = c.Kind;
    State.Settings.BGM_File = c.File;
    Tavren_S show(System, Multimedia, State, Folder);
    show.Form_Load();
    // Two rounds show that the music can stop and start more than once. Each change is sent twice,
    // and the repeat must send nothing and leave the timers as they are.
    for (int round = 0; round < 2; ++round) {
        Multimedia.Sent.clear();
        show.DisplayPowerChanged(false);
        show.DisplayPowerChanged(false);
        EXPECT_EQ(Multimedia.Sent, c.AtEnd);
        EXPECT_FALSE(show.Timer1Enabled);
        EXPECT_FALSE(show.Timer2Enabled);
        Multimedia.Sent.clear();
        show.DisplayPowerChanged(true);
        show.DisplayPowerChanged(true);
        EXPECT_EQ(Multimedia.Sent, c.AtStart);
        EXPECT_EQ(show.Timer1Enabled, c.Timer1);
        EXPECT_EQ(show.Timer2Enabled, c.Timer2);
    }
    // Ending while the display is off leaves the music stopped, so the unload sends nothing. Log
    // still shows the cursor given back once, and the end.
    show.DisplayPowerChanged(false);
    Multimedia.Sent.clear();
    show.Form_QueryUnload();
    EXPECT_TRUE(Multimedia.Sent.empty()) << "stopped already";
    EXPECT_EQ(System.Log, "start Tavren.pex; show cursor; end; ");
}

// Console display states 1 and 2 count as on, and 0 as off. For monitor power the second value
// decides: 2 is off, while -1 and 1 are on. A different command gives nullopt, meaning no answer.
TEST(DisplayPowerTest, WhatTheMessagesSay) {
    EXPECT_FALSE(ConsoleDisplayIsOn(0));
    EXPECT_TRUE(ConsoleDisplayIsOn(1));
    EXPECT_TRUE(ConsoleDisplayIsOn(2)) << "dimmed";
    EXPECT_EQ(MonitorPowerIsOn(0xF170, 2), false);
    EXPECT_EQ(MonitorPowerIsOn(0xF173, 2), false) << "Windows' own low bits";
    EXPECT_EQ(MonitorPowerIsOn(0xF170, -1), true);
    EXPECT_EQ(MonitorPowerIsOn(0xF170, 1), true) << "low power";
    EXPECT_EQ(MonitorPowerIsOn(0xF140, 2), std::nullopt) << "the screen saver command";
}

// The mixed-case ending exercises case-free detection. The open command must quote the path, which
// contains a space.
const std::string Mp3 = "C:\\My Music\\sea.Mp3";
const std::string Mp3Open = "open \"" + Mp3 + "\" type MPEGVideo Alias MP3Play";

// Cd opens the device and turns on Timer2. A Wav file plays with no timer. An Mp3 opens under the
// MP3Play alias and turns on Timer1. A file with any other ending does nothing, and so does a file
// whose kind is not File.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShowMusicTest,
    testing::Values(
        MusicCase{"None", MusicKind::None, "", false, false, {}, {}},
        MusicCase{"Cd",
                  MusicKind::Cd,
                  "",
                  false,
                  true,
                  {"open cdaudio", "set cdaudio time format tmsf"},
                  {"stop cdaudio", "close cdaudio"}},
        MusicCase{"Wav",
                  MusicKind::File,
                  "C:\\s.wAv",
                  false,
                  false,
                  {"PlaySound C:\\s.wAv 9"},
                  {"PlaySound NULL 0"}},
        MusicCase{"Mp3",
                  MusicKind::File,
                  Mp3,
                  true,
                  false,
                  {Mp3Open, "play MP3Play"},
                  {"stop MP3Play", "close MP3Play"}},
        MusicCase{"OtherEnding", MusicKind::File, "C:\\s.mid", false, false, {}, {}},
        MusicCase{"FileOfAnotherKindIgnored", MusicKind::None, "C:\\s.wav", false, false, {}, {}}),
    [](const testing::TestParamInfo<MusicCase>& info) { return info.param.Name; });

// A nonzero error code from the track status turns Timer2 off for good. Once polling has stopped,
// unloading sends no stop or close for the CD.
TEST_F(ShowTest, CdPollingStopsAfterItsFirstErrorAndIsNotStoppedAtTheEnd) {
    State.Settings.BGM_Kind = MusicKind::Cd;
    Multimedia.Script["status cdaudio current track"] = {266, ""};
    Tavren_S show(System, Multimedia, State, Folder);
    show.Form_Load();
    show.Timer2_Timer();
    EXPECT_FALSE(show.Timer2Enabled);
    Multimedia.Sent.clear();
    show.Form_QueryUnload();
    EXPECT_TRUE(Multimedia.Sent.empty());
}

// A status reply of stopped makes Timer1 stop the alias and play it again from 0, in that order.
TEST_F(ShowTest, Mp3RepeatTimerRestartsAStoppedFile) {
    State.Settings.BGM_Kind = MusicKind::File;
    State.Settings.BGM_File = Mp3;
    Multimedia.Script["status MP3Play mode"] = {0, "stopped"};
    Tavren_S show(System, Multimedia, State, Folder);
    show.Form_Load();
    Multimedia.Sent.clear();
    show.Timer1_Timer();
    EXPECT_EQ(Multimedia.Sent, (std::vector<std::string>{"status MP3Play mode", "stop MP3Play",
                                                         "play MP3Play from 0"}));
}

// A move of 100 on X alone keeps the watch going; 31 on both axes ends it and turns Timer3 off. In
// Show mode the cursor is shown again before the end; opened directly, only the end is logged.
// State.CursorCount must be back to 0 after both modes.
TEST_F(ShowTest, CursorWatchEndsTheShowAndGivesTheCursorBackOnlyAfterHidingIt) {
    for (const SaverMode mode : {SaverMode::Show, SaverMode::OpenedDirectly}) {
        State.Mode = mode;
        System.Log.clear();
        System.Cursor = CursorPoint{100, 200};
        Tavren_S show(System, Multimedia, State, Folder);
        show.Form_Load();
        System.Cursor = CursorPoint{200, 200};
        show.Timer3_Timer();
        EXPECT_TRUE(show.Timer3Enabled);
        System.Cursor = CursorPoint{131, 231};
        show.Timer3_Timer();
        EXPECT_FALSE(show.Timer3Enabled);
        EXPECT_EQ(System.Log, mode == SaverMode::Show ? "start Tavren.pex; show cursor; end; "
                                                      : "start Tavren.pex; end; ");
    }
    EXPECT_EQ(State.CursorCount, 0);
}

// Whoever owns the data folder may have left another program there under the renderer's name:
// the show starts only the package's renderer, says why it starts none, and goes on with its
// music and its cursor watch as when the renderer has ended.
TEST_F(ShowTest, ARendererThatIsNotThePackagesIsNotStartedAndTheShowGoesOn) {
    // The messages show the renderer path as Utf8Text gives it.
    const std::string renderer = Utf8Text(Folder / "Tavren.pex");
    struct Case {
        const char* Name;
        std::function<void()> Plant;
        Language Speaks;
        std::string Message;
    };
    const Case cases[] = {
        {"another program", [&] { std::ofstream(Folder / "Tavren.pex") << "another program"; },
         Language::Japanese,
         renderer + " が タヴレン.data の中のものと違い、置き換えることもできないので、起動しま"
                    "せんでした！\nﾌｫﾙﾀﾞが別のﾕｰｻﾞｰのものかもしれません。"},
        {"the renderer and a byte more",
         [&] { std::ofstream(Folder / "Tavren.pex", std::ios::app) << "!"; }, Language::English,
         renderer + " is not the renderer in Tavren's data file (タヴレン.data) and could not be "
                    "replaced with it, so "
                    "it was not started.\nIts folder may belong to another user."},
        {"no renderer", [&] { fs::remove(Folder / "Tavren.pex"); }, Language::English,
         renderer + " could not be read, so it was not started."},
        {"no package", [&] { State.Renderer.Package = Folder / "gone"; }, Language::Japanese,
         Utf8Text(Folder / "gone") + " を読めないので、" + renderer + " を起動しませんでした！"},
    };
    // Each case first restores a matching renderer and the real package path, so only its own
    // Plant changes the setup.
    for (const Case& c : cases) {
        std::ofstream(Folder / "Tavren.pex", std::ios::binary) << Renderer;
        State.Renderer.Package = Package;
        c.Plant();
        State.UserLanguage = c.Speaks;
        State.Settings.BGM_Kind = MusicKind::Cd;
        System.Log.clear();
        Multimedia.Sent.clear();
        Tavren_S show(System, Multimedia, State, Folder);
        show.Form_Load();
        // The message is the only system call, so nothing was started. The CD music still opens,
        // and Timer2 still polls.
        EXPECT_EQ(System.Log, "message " + c.Message + "; ") << c.Name;
        EXPECT_EQ(Multimedia.Sent.front(), "open cdaudio") << c.Name;
        EXPECT_TRUE(show.Timer2Enabled) << c.Name;
        // The cursor watch still ends the show and gives the cursor back.
        System.Cursor = CursorPoint{131, 231};
        show.Timer3_Timer();
        EXPECT_TRUE(System.Log.ends_with("show cursor; end; ")) << c.Name;
        // Puts the cursor back at the start point for the next case's load.
        System.Cursor = CursorPoint{100, 200};
    }
}

// A failed read makes the start {0, 0}, so a cursor at -31, 31 is beyond 30 on both axes and ends
// the show.
TEST_F(ShowTest, AFailedCursorReadCountsAsTheOrigin) {
    System.Cursor = std::nullopt;
    Tavren_S show(System, Multimedia, State, Folder);
    show.Form_Load();
    EXPECT_EQ(show.Start.X, 0);
    EXPECT_EQ(show.Start.Y, 0);
    System.Cursor = CursorPoint{-31, 31};
    show.Timer3_Timer();
    EXPECT_EQ(System.Log, "start Tavren.pex; show cursor; end; ");
}

} // namespace
} // namespace tavren::saver
