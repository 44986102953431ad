// The Windows screensaver under Wine: its install, its show with the renderer, its single-
// instance rule, its message for a missing package, its settings file and its music. The Wine
// prefix is made once for the whole run; each case has its own display, program folder and
// data folder, and the prefix's processes are ended after each case.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/WineFrontEnd.h"

namespace tavren::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char RendererTitle[] = "Tavren_Quorin";

// The model files that went into the package.
const fs::path Models = fs::path(EnvironmentValue("TAVREN_E2E_ASSETS")) / "models";
// The Linux build's data folder: the same pictures decoded by libjpeg, written by the same
// writer.
const fs::path LinuxData = EnvironmentValue("TAVREN_E2E_DATA");

class WineSaverTest : public WineFrontEndTest {
protected:
    void SetUp() override {
        WineFrontEndTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // A sound device that plays into nothing, so that the wave output has a device.
        std::ofstream(Prefix->HomeFolder() / ".asoundrc") << "pcm.!default { type null }\n";
        Client.MovePointer(Centre);
    }

    ProcessEnvironment Environment() const override {
        return WineFrontEndTest::Environment().Set("TAVREN_MCI_LOG", WinePath(MciLog));
    }

    std::unique_ptr<ChildProcess> StartSaver(const std::string& commandLine) {
        return WineFrontEndTest::StartSaver(commandLine.empty()
                                                ? std::vector<std::string>{}
                                                : std::vector<std::string>{commandLine});
    }

    // Runs the front end to its end; its exit code, or empty when it did not end in time.
    std::optional<int> RunSaver(const std::string& commandLine) {
        return StartSaver(commandLine)->WaitForExit(ExitDeadline);
    }

    // The installed pieces are the files that were joined into the package, and the package is
    // those files one after the other.
    void ExpectPiecesInstalled() {
        const std::string pieces[] = {ReadFile(Dist / "Tavren.pex"),
                                      ReadFile(Models / "Tavren.pp1"),
                                      ReadFile(Models / "Tavren.pp2")};
        const std::string package = ReadFile(Dist / PackageName);
        size_t offset = 0;
        for (const auto& [index, name] :
             std::map<int, const char*>{{0, "Tavren.pex"}, {1, "Tavren.pp1"}, {2, "Tavren.pp2"}}) {
            ASSERT_FALSE(pieces[index].empty()) << name;
            EXPECT_EQ(package.substr(offset, pieces[index].size()), pieces[index]) << name;
            EXPECT_TRUE(ReadFile(DataFolder / name) == pieces[index]) << name;
            offset += pieces[index].size();
        }
        EXPECT_EQ(offset, package.size());
    }

    std::map<std::string, fs::file_time_type> FileTimes() const {
        std::map<std::string, fs::file_time_type> times;
        for (const auto& entry : fs::directory_iterator(DataFolder)) {
            times[entry.path().filename().string()] = entry.last_write_time();
        }
        return times;
    }

    // Starts a show and waits until the renderer's window is there and its loop runs.
    std::unique_ptr<ChildProcess> StartShow(const std::string& commandLine = "/s") {
        std::unique_ptr<ChildProcess> saver = StartSaver(commandLine);
        const auto window = Client.WaitForWindow(RendererTitle, WindowDeadline);
        EXPECT_TRUE(window) << "no window titled " << RendererTitle << " showed";
        if (window) {
            RendererWindow = *window;
            Client.CountTitleSets(RendererWindow);
            EXPECT_TRUE(Client.WaitForTitleSets(1, WindowDeadline)) << "the renderer's loop";
        }
        return saver;
    }

    // Moves the pointer 31 right and 31 down from where the show started and checks that the
    // front end and the renderer both end and the cursor shows again.
    void EndShow(ChildProcess& saver) {
        Client.MovePointer(Centre + Point{31, 31});
        EXPECT_EQ(saver.WaitForExit(ExitDeadline), 0) << "the front end did not end";
        EXPECT_TRUE(
            WaitUntil([&] { return Client.FindWindows(RendererTitle).empty(); }, ExitDeadline))
            << "the renderer did not end";
        EXPECT_FALSE(Client.CursorHidden());
    }

    // The caption of the front end's message boxes, in the user's language.
    std::string MessageCaption() const {
        return Language == UserLanguage::Japanese ? "タヴレン" : "Tavren";
    }

    // The lines of the message box the front end shows, once it shows one.
    std::vector<std::string> MessageShown() {
        CommandResult text;
        EXPECT_TRUE(WaitUntil(
            [&] {
                text = RunHelper({"dialog-text", MessageCaption()});
                return text.ExitCode == 0 && !text.Output.empty();
            },
            WindowDeadline, 500ms))
            << "no message box";
        return Lines(text.Output);
    }

    // The start shows one message box with `message`; when the user closes it the front end
    // ends, having installed nothing and started no renderer.
    void ExpectOnlyAMessage(const std::string& commandLine, const std::string& message) {
        const std::unique_ptr<ChildProcess> saver = StartSaver(commandLine);
        EXPECT_EQ(MessageShown(), std::vector<std::string>{message});
        EXPECT_EQ(RunHelper({"close", MessageCaption()}).ExitCode, 0);
        EXPECT_EQ(saver->WaitForExit(ExitDeadline), 0);
        EXPECT_TRUE(fs::is_directory(DataFolder));
        EXPECT_TRUE(fs::is_empty(DataFolder));
        EXPECT_TRUE(Client.FindWindows(RendererTitle).empty());
    }

    const Point Centre{512, 384};
    const fs::path MciLog = Folder.Path() / "mci.log";
    XWindow RendererWindow = 0;
};

TEST_F(WineSaverTest, ShowInstallsWritesTheBitmapsAndEndsOnlyOnADiagonalMove) {
    ASSERT_FALSE(fs::exists(DataFolder));
    const std::unique_ptr<ChildProcess> saver = StartShow();
    ASSERT_NE(RendererWindow, 0u);
    ExpectPiecesInstalled();

    struct Size {
        int32_t Width;
        int32_t Height;
    };
    std::map<std::string, Size> sizes;
    for (int index = 0; index < 32; ++index) {
        sizes["Tavren1" + std::string(index < 10 ? "0" : "") + std::to_string(index) + ".bmp"] = {
            128, 128};
    }
    sizes["Tavren200.bmp"] = {1024, 160};
    sizes["Tavren201.bmp"] = {405, 257};
    sizes["Tavren202.bmp"] = {256, 256};
    for (const auto& [name, size] : sizes) {
        const std::string file = ReadFile(DataFolder / name);
        ASSERT_GE(file.size(), 54u) << name;
        auto number = [&](size_t at) {
            return static_cast<int32_t>(static_cast<uint8_t>(file[at]) |
                                        static_cast<uint8_t>(file[at + 1]) << 8 |
                                        static_cast<uint8_t>(file[at + 2]) << 16 |
                                        static_cast<uint8_t>(file[at + 3]) << 24);
        };
        EXPECT_EQ(file.substr(0, 2), "BM") << name;
        EXPECT_EQ(number(18), size.Width) << name;
        EXPECT_EQ(number(22), size.Height) << name;
        const size_t rowSize = (static_cast<size_t>(size.Width) * 3 + 3) / 4 * 4;
        EXPECT_EQ(file.size(), 54 + rowSize * size.Height) << name;
        // Decoded the same way up and in the same colour order: only the decoders' rounding
        // differs.
        const std::string expected = ReadFile(LinuxData / name);
        ASSERT_EQ(expected.size(), file.size()) << name;
        double difference = 0;
        for (size_t at = 54; at < file.size(); ++at) {
            difference +=
                std::abs(static_cast<uint8_t>(file[at]) - static_cast<uint8_t>(expected[at]));
        }
        EXPECT_LT(difference / static_cast<double>(file.size() - 54), 2.0) << name;
    }
    EXPECT_EQ(RunHelper({"find", "Tavren_Main"}).ExitCode, 0) << "the hidden show form";

    // A second show while this one runs ends at once and rewrites nothing.
    const auto timesBefore = FileTimes();
    EXPECT_EQ(RunSaver("/s"), 0);
    EXPECT_EQ(FileTimes(), timesBefore);

    Client.MovePointer(Centre + Point{100, 0});
    EXPECT_FALSE(saver->WaitForExit(1500ms)) << "a move along one axis ended the front end";
    EXPECT_FALSE(Client.FindWindows(RendererTitle).empty()) << "and the renderer";
    EndShow(*saver);
}

// Opening the program directly starts the same show; the renderer hides the cursor over its own
// window, the front end leaves it alone.
TEST_F(WineSaverTest, AnEmptyCommandLineStartsTheShowToo) {
    const std::unique_ptr<ChildProcess> saver = StartShow("");
    ASSERT_NE(RendererWindow, 0u);
    EXPECT_TRUE(fs::exists(DataFolder / "Tavren202.bmp"));
    EndShow(*saver);
}

// The two programs end by their own rules: the renderer on Escape, the hidden show form when
// Windows asks it to close, stopping the music and giving the cursor back.
TEST_F(WineSaverTest, TheShowRunsOnAfterTheRendererUntilWindowsClosesIt) {
    const std::unique_ptr<ChildProcess> saver = StartShow();
    ASSERT_NE(RendererWindow, 0u);
    Client.KeyDown("Escape");
    const bool rendererEnded =
        WaitUntil([&] { return Client.FindWindows(RendererTitle).empty(); }, ExitDeadline);
    Client.KeyUp("Escape");
    ASSERT_TRUE(rendererEnded) << "the renderer did not end on Escape";
    EXPECT_FALSE(saver->WaitForExit(1s)) << "the front end ended with the renderer";
    EXPECT_EQ(RunHelper({"close", "Tavren_Main"}).ExitCode, 0);
    EXPECT_EQ(saver->WaitForExit(ExitDeadline), 0);
    EXPECT_FALSE(Client.CursorHidden());
}

TEST_F(WineSaverTest, InstallOnlyInstallsAndATruncatedPackageKeepsWhatIsInstalled) {
    EXPECT_EQ(RunSaver("/a"), 0);
    ExpectPiecesInstalled();
    EXPECT_FALSE(fs::exists(DataFolder / "Tavren100.bmp"));
    EXPECT_TRUE(Client.FindWindows(RendererTitle).empty());

    const fs::path package = ProgramFolder / PackageName;
    fs::resize_file(package, fs::file_size(package) - 1000);
    EXPECT_EQ(RunSaver("/a"), 0);
    ExpectPiecesInstalled();
    EXPECT_EQ(std::distance(fs::directory_iterator(DataFolder), fs::directory_iterator()), 3);
}

TEST_F(WineSaverTest, AMissingPackageShowsTheMessageInTheUsersLanguageAndInstallsNothing) {
    fs::remove(ProgramFolder / PackageName);
    for (const auto& [language, message] :
         {std::pair{UserLanguage::Japanese, "タヴレン.data が同じﾌｫﾙﾀﾞに見つかりません！"},
          std::pair{UserLanguage::English, "Tavren's data file (タヴレン.data) was not found in "
                                           "the same folder as the screensaver."}}) {
        Language = language;
        ExpectOnlyAMessage("/s", message);
    }
}

// String 1 is the name Windows lists the screensaver by.
TEST_F(WineSaverTest, WindowsListsItByItsNameInTheUsersLanguage) {
    for (const auto& [language, name] : {std::pair{UserLanguage::Japanese, "タヴレン"},
                                         std::pair{UserLanguage::English, "Tavren"}}) {
        Language = language;
        EXPECT_EQ(Lines(RunHelper({"string", WinePath(ProgramFolder / SaverName), "1"}).Output),
                  std::vector<std::string>{name});
    }
}

// Another program in the renderer's place that the install cannot replace, as a file another
// user owns in a folder that user made: held open by a program of its own here.
struct RefusalCase {
    const char* Name;
    UserLanguage Language;
    const char* Hold; // the helper's command: shared for reading, or not at all
    // The message's lines, for the renderer's path.
    std::function<std::vector<std::string>(const std::string&)> Message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class WineSaverRefusalTest : public WineSaverTest,
                             public testing::WithParamInterface<RefusalCase> {};

TEST_P(WineSaverRefusalTest, IsNotStartedAndTheShowGoesOnUntilTheMouseMoves) {
    const RefusalCase& c = GetParam();
    Language = c.Language;
    fs::create_directories(DataFolder);
    const fs::path renderer = DataFolder / "Tavren.pex";
    // Our renderer and a byte more: it would run, and show its window, if it were started.
    const std::string planted = ReadFile(Dist / "Tavren.pex") + "!";
    std::ofstream(renderer, std::ios::binary) << planted;
    const fs::path said = Folder.Path() / "holder.txt";
    const int output = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(output, 0);
    ChildDescriptors descriptors;
    descriptors.Output = output;
    ChildProcess holder({"wine", Helper.string(), c.Hold, WinePath(renderer)}, Environment(),
                        descriptors);
    close(output);
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(said).starts_with("holding"); }, WindowDeadline))
        << "the planted program is not held";

    const std::unique_ptr<ChildProcess> saver = StartSaver("/s");
    EXPECT_EQ(MessageShown(), c.Message(WinePath(renderer)));
    EXPECT_EQ(RunHelper({"find", "Tavren_Main"}).ExitCode, 0) << "the show form";
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(Client.FindWindows(RendererTitle).empty()) << "the planted program runs";
    EXPECT_EQ(RunHelper({"close", MessageCaption()}).ExitCode, 0);
    EndShow(*saver);
    holder.Stop();
    EXPECT_TRUE(ReadFile(renderer) == planted);
}

INSTANTIATE_TEST_SUITE_P(
    PlantedRenderer, WineSaverRefusalTest,
    testing::Values(
        RefusalCase{"DifferentInJapanese", UserLanguage::Japanese, "hold-readable",
                    [](const std::string& renderer) {
                        return std::vector<std::string>{
                            renderer + " が タヴレン.data の中のものと違い、置き換えることもでき"
                                       "ないので、起動しませんでした！",
                            "ﾌｫﾙﾀﾞが別のﾕｰｻﾞｰのものかもしれません。"};
                    }},
        RefusalCase{"DifferentInEnglish", UserLanguage::English, "hold-readable",
                    [](const std::string& renderer) {
                        return std::vector<std::string>{
                            renderer + " is not the renderer in Tavren's data file (タヴレン.data) "
                                       "and could not be replaced with it, so it was not started.",
                            "Its folder may belong to another user."};
                    }},
        RefusalCase{"UnreadableInEnglish", UserLanguage::English, "hold",
                    [](const std::string& renderer) {
                        return std::vector<std::string>{
                            renderer + " could not be read, so it was not started."};
                    }}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.Name); });

// On a first install a package cut short leaves no renderer: the front end says what is wrong
// with the package instead of showing nothing.
TEST_F(WineSaverTest, ADamagedPackageOnAFirstInstallSaysSoAndInstallsNothing) {
    const fs::path package = ProgramFolder / PackageName;
    const uintmax_t whole = fs::file_size(package);
    fs::resize_file(package, 1000);
    ExpectOnlyAMessage("/s", "タヴレン.data が壊れています！（1000 ﾊﾞｲﾄしかありません。" +
                                 std::to_string(whole) + " ﾊﾞｲﾄ必要です）");
}

TEST_F(WineSaverTest, SettingsWeWriteKeepTheirJapaneseKeys) {
    fs::create_directories(DataFolder);
    const fs::path file = DataFolder / "Tavren.ini";
    const std::map<std::string, std::string> values = {
        {"Num", "35"}, {"BGM区分", "2"}, {"BGMﾘﾋﾟｰﾄ", "3"}, {"BGMﾌｧｲﾙ", "C:\\音楽\\海 の歌.mp3"}};
    for (const auto& [key, value] : values) {
        EXPECT_EQ(RunHelper({"write-setting", WinePath(file), "Section", key, value}).ExitCode, 0);
    }
    EXPECT_EQ(ReadFile(file).substr(0, 2), "\xFF\xFE") << "not kept Unicode";
    for (const auto& [key, value] : values) {
        EXPECT_EQ(Lines(RunHelper({"read-setting", WinePath(file), "Section", key}).Output),
                  std::vector<std::string>{value})
            << key;
    }
}

// Japanese names pass through the settings file and the wide-character calls intact.
// Music from a file: the show sends its commands (the log of what it sent is the witness,
// whether or not Wine can play the sound) and stops the music when it ends.
class WineSaverMusicTest : public WineSaverTest {
protected:
    // Makes a sound file with sox and chooses it in the settings file.
    void ChooseMusic(const std::string& name) {
        const fs::path sound = Folder.Path() / name;
        ASSERT_EQ(RunCommand({"sox", "-n", "-r", "22050", "-c", "1", "-b", "16", sound.string(),
                              "synth", "1", "sine", "440"},
                             ProcessEnvironment::Inherited())
                      .ExitCode,
                  0)
            << "sox could not make " << name;
        fs::create_directories(DataFolder);
        const std::string file = WinePath(DataFolder / "Tavren.ini");
        ASSERT_EQ(RunHelper({"write-setting", file, "Section", "BGM区分", "2"}).ExitCode, 0);
        ASSERT_EQ(
            RunHelper({"write-setting", file, "Section", "BGMﾌｧｲﾙ", WinePath(sound)}).ExitCode, 0);
        SoundFile = WinePath(sound);
    }

    std::vector<std::string> PlayShow(std::chrono::milliseconds length) {
        const std::unique_ptr<ChildProcess> saver = StartShow();
        std::this_thread::sleep_for(length);
        EndShow(*saver);
        return Lines(ReadFile(MciLog));
    }

    std::string SoundFile;
};

// Sound really reaches the device: the default sound device writes what it plays into a
// file, which keeps growing with the tone's samples while the show runs.
TEST_F(WineSaverMusicTest, AWavFileWithAJapanesePathLoopsUntilTheShowEnds) {
    const fs::path sink = Folder.Path() / "sound.raw";
    std::ofstream(Prefix->HomeFolder() / ".asoundrc")
        << "pcm.!default { type file; slave.pcm \"null\"; file \"" << sink.string()
        << "\"; format \"raw\" }\n";
    ASSERT_NO_FATAL_FAILURE(ChooseMusic("波の歌.wav"));
    const std::unique_ptr<ChildProcess> saver = StartShow();
    uintmax_t heard = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::string samples = ReadFile(sink);
            heard = static_cast<uintmax_t>(
                std::count_if(samples.begin(), samples.end(), [](char c) { return c != 0; }));
            return heard > 0;
        },
        WindowDeadline, 200ms))
        << "no sound reached the device";
    // Longer than the one-second tone: it has looped and still plays.
    const uintmax_t before = fs::file_size(sink);
    std::this_thread::sleep_for(1500ms);
    EXPECT_GT(fs::file_size(sink), before) << "the sound stopped flowing";
    EndShow(*saver);

    const std::vector<std::string> log = Lines(ReadFile(MciLog));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[0].starts_with("waveOutGetNumDevs\t")) << log[0];
    EXPECT_EQ(log[1], "PlaySound\t" + SoundFile + "\t9");
    EXPECT_EQ(log[2], "PlaySound\tNULL\t0");
}

TEST_F(WineSaverMusicTest, AnMp3FileStartsAgainWhenItHasEnded) {
    ASSERT_NO_FATAL_FAILURE(ChooseMusic("sea song 海.mp3"));
    // Long enough for the one-second timer to find the one-second song ended at least twice,
    // also when Wine's decoder is slow to start on a busy machine.
    const std::vector<std::string> log = PlayShow(5s);
    ASSERT_GE(log.size(), 4u);
    const std::string open =
        "mciSendString\topen \"" + SoundFile + "\" type MPEGVideo Alias MP3Play\t";
    ASSERT_TRUE(log[0].starts_with(open)) << log[0];
    size_t polls = 0;
    for (const std::string& line : log) {
        polls += line.starts_with("mciSendString\tstatus MP3Play mode\t");
    }
    EXPECT_GE(polls, 2u);
    if (log[0] == open + "0") {
        // Wine played it: a second of sound has ended and started again from the beginning.
        EXPECT_EQ(log[1], "mciSendString\tplay MP3Play\t0");
        EXPECT_NE(std::find(log.begin(), log.end(), "mciSendString\tplay MP3Play from 0\t0"),
                  log.end());
    }
    EXPECT_TRUE(log[log.size() - 2].starts_with("mciSendString\tstop MP3Play\t"));
    EXPECT_TRUE(log.back().starts_with("mciSendString\tclose MP3Play\t"));
}

// The display going off, as Windows tells both windows: the renderer draws nothing and the
// music stops and closes its device; on again, drawing goes on and the music starts again.
// Both ways Windows says it are sent: the console display state and the monitor power command.
TEST_F(WineSaverMusicTest, WhileTheDisplayIsOffNothingIsDrawnAndNoMusicIsOpen) {
    ASSERT_NO_FATAL_FAILURE(ChooseMusic("sea song 海.mp3"));
    const std::unique_ptr<ChildProcess> saver = StartShow();
    const auto frames = [&] {
        const CommandResult result = RunHelper({"frames", RendererTitle});
        return result.ExitCode == 0 ? std::stoull(result.Output) : 0ull;
    };
    const auto send = [&](const std::string& command) {
        for (const char* title : {RendererTitle, "Tavren_Main"}) {
            EXPECT_EQ(RunHelper({command, title}).ExitCode, 0) << command << " " << title;
        }
    };
    const std::string open =
        "mciSendString\topen \"" + SoundFile + "\" type MPEGVideo Alias MP3Play\t";
    ASSERT_TRUE(WaitUntil([&] { return frames() > 0; }, WindowDeadline, 100ms));
    for (const auto& [off, on] :
         {std::pair{"display-off", "display-on"}, std::pair{"monitor-off", "monitor-on"}}) {
        send(off);
        std::vector<std::string> log = Lines(ReadFile(MciLog));
        ASSERT_GE(log.size(), 2u);
        EXPECT_TRUE(log[log.size() - 2].starts_with("mciSendString\tstop MP3Play\t")) << off;
        EXPECT_TRUE(log.back().starts_with("mciSendString\tclose MP3Play\t")) << off;
        const uint64_t stopped = frames();
        std::this_thread::sleep_for(2s);
        EXPECT_EQ(frames(), stopped) << "drawn with the display off (" << off << ")";
        EXPECT_EQ(Lines(ReadFile(MciLog)).size(), log.size()) << "the music was polled";

        send(on);
        EXPECT_TRUE(WaitUntil([&] { return frames() > stopped; }, WindowDeadline, 100ms))
            << "no drawing after " << on;
        const std::vector<std::string> again = Lines(ReadFile(MciLog));
        ASSERT_GT(again.size(), log.size());
        EXPECT_TRUE(again[log.size()].starts_with(open)) << again[log.size()];
        if (again[log.size()] == open + "0") {
            ASSERT_GT(again.size(), log.size() + 1);
            EXPECT_EQ(again[log.size() + 1], "mciSendString\tplay MP3Play\t0");
        }
    }
    EndShow(*saver);
}

// Wine has no CD drive: the open fails, the first poll sees the error and polling stops for
// good, and the end of the show sends nothing to the drive.
TEST_F(WineSaverMusicTest, AMusicCdThatIsNotThereStopsThePolling) {
    fs::create_directories(DataFolder);
    ASSERT_EQ(
        RunHelper({"write-setting", WinePath(DataFolder / "Tavren.ini"), "Section", "BGM区分", "1"})
            .ExitCode,
        0);
    const std::vector<std::string> log = PlayShow(1s);
    ASSERT_GE(log.size(), 3u);
    EXPECT_TRUE(log[0].starts_with("mciSendString\topen cdaudio\t")) << log[0];
    EXPECT_TRUE(log[1].starts_with("mciSendString\tset cdaudio time format tmsf\t")) << log[1];
    EXPECT_TRUE(log[2].starts_with("mciSendString\tstatus cdaudio current track\t")) << log[2];
    if (log[0] != "mciSendString\topen cdaudio\t0") {
        EXPECT_EQ(log.size(), 3u) << "polled again or stopped the drive after an error";
    }
}

// Faults on the data folder: whatever cannot be written, the files that are there stay whole,
// nothing half-written is left, and the front end neither crashes nor hangs.
class WineSaverFaultTest : public WineSaverTest {
protected:
    void TearDown() override {
        WineSaverTest::TearDown();
        if (DiskMounted &&
            RunCommand({"umount", DataFolder.string()}, ProcessEnvironment::Inherited()).ExitCode !=
                0) {
            // Still busy: detached now, gone once the last user lets go.
            RunCommand({"umount", "-l", DataFolder.string()}, ProcessEnvironment::Inherited());
        }
    }

    // Puts the data folder on a tmpfs of `bytes`, standing for a small disk.
    bool MountSmallDisk(uintmax_t bytes) {
        fs::create_directories(DataFolder);
        DiskMounted = RunCommand({"mount", "-t", "tmpfs", "-o", "size=" + std::to_string(bytes),
                                  "tmpfs", DataFolder.string()},
                                 ProcessEnvironment::Inherited())
                          .ExitCode == 0;
        return DiskMounted;
    }

    // Fills what is left of the small disk.
    void FillDisk() {
        const int file = open((DataFolder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(file, 0);
        const std::vector<char> block(4096, 'f');
        while (write(file, block.data(), block.size()) > 0) {
        }
        close(file);
    }

    // Every file in the data folder is one the front end writes (or the filler), and whole: no
    // temporary file is left, the pieces are the package's, and a bitmap has all its rows.
    void ExpectNothingHalfWritten() {
        const std::map<std::string, std::string> pieces = {
            {"Tavren.pex", ReadFile(Dist / "Tavren.pex")},
            {"Tavren.pp1", ReadFile(Models / "Tavren.pp1")},
            {"Tavren.pp2", ReadFile(Models / "Tavren.pp2")}};
        for (const auto& entry : fs::directory_iterator(DataFolder)) {
            const std::string name = entry.path().filename().string();
            if (name == "filler" || name == "Tavren.ini") {
                continue;
            }
            if (const auto piece = pieces.find(name); piece != pieces.end()) {
                EXPECT_TRUE(ReadFile(entry.path()) == piece->second) << name << " is not whole";
            } else if (name.ends_with(".bmp") && fs::exists(LinuxData / name)) {
                EXPECT_EQ(entry.file_size(), fs::file_size(LinuxData / name))
                    << name << " is not whole";
            } else {
                ADD_FAILURE() << "left in the data folder: " << name;
            }
        }
    }

    bool DiskMounted = false;
};

// The first show on a disk with no room for the renderer: the models go in, the renderer does
// not, the show says it has none to start, and its form still ends on the mouse, the message
// still up.
TEST_F(WineSaverFaultTest, WithNoRoomForTheRendererTheShowFormStillEnds) {
    if (!MountSmallDisk(1024 * 1024)) {
        GTEST_SKIP() << "no tmpfs can be mounted here (it needs root)";
    }
    const std::unique_ptr<ChildProcess> saver = StartSaver("/s");
    // The message comes once the form has loaded and noted where the cursor was.
    EXPECT_EQ(MessageShown(), std::vector<std::string>{WinePath(DataFolder / "Tavren.pex") +
                                                       " を読めないので、起動しませんでした！"});
    EXPECT_EQ(RunHelper({"find", "Tavren_Main"}).ExitCode, 0) << "no show form";
    EXPECT_FALSE(fs::exists(DataFolder / "Tavren.pex"));
    EXPECT_TRUE(fs::exists(DataFolder / "Tavren.pp2"));
    ExpectNothingHalfWritten();
    EndShow(*saver);
}

// A disk that filled up after the install: nothing can be rewritten, the installed files stay
// as they were and the show runs with them.
TEST_F(WineSaverFaultTest, OnAFullDiskTheInstalledFilesStayWholeAndTheShowRuns) {
    if (!MountSmallDisk(8 * 1024 * 1024)) {
        GTEST_SKIP() << "no tmpfs can be mounted here (it needs root)";
    }
    EndShow(*StartShow());
    Client.MovePointer(Centre);
    FillDisk();
    const std::unique_ptr<ChildProcess> saver = StartShow();
    ASSERT_NE(RendererWindow, 0u);
    ExpectPiecesInstalled();
    ExpectNothingHalfWritten();
    EndShow(*saver);
}

// Settings saved on a full disk: the file keeps every value it had.
TEST_F(WineSaverFaultTest, SettingsSavedOnAFullDiskLoseNothing) {
    if (!MountSmallDisk(256 * 1024)) {
        GTEST_SKIP() << "no tmpfs can be mounted here (it needs root)";
    }
    const std::string file = WinePath(DataFolder / "Tavren.ini");
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Num", "35"}, {"BGM区分", "1"}, {"BGMﾘﾋﾟｰﾄ", "3"}, {"BGMﾌｧｲﾙ", "C:\\海.mp3"}};
    for (const auto& [key, value] : values) {
        ASSERT_EQ(RunHelper({"write-setting", file, "Section", key, value}).ExitCode, 0);
    }
    FillDisk();
    // The first value grows, so the whole file has to move.
    EXPECT_EQ(RunHelper({"write-setting", file, "Section", "Num", std::string(3000, '9')}).ExitCode,
              1)
        << "not reported";
    for (const auto& [key, value] : std::span(values).subspan(1)) {
        EXPECT_EQ(Lines(RunHelper({"read-setting", file, "Section", key}).Output),
                  std::vector<std::string>{value})
            << key;
    }
    EXPECT_FALSE(fs::exists(DataFolder / "Tavren.ini.new"));
    fs::remove(DataFolder / "filler");
    EXPECT_EQ(RunHelper({"write-setting", file, "Section", "Num", "9"}).ExitCode, 0);
    EXPECT_EQ(Lines(RunHelper({"read-setting", file, "Section", "Num"}).Output),
              std::vector<std::string>{"9"});
}

// A renderer file made read-only: Windows refuses to replace it and it is kept, Wine replaces
// it; either way it is whole, the models are still brought up to date, and the show runs.
TEST_F(WineSaverFaultTest, AReadOnlyRendererStaysWholeAndTheShowRuns) {
    ASSERT_EQ(RunSaver("/a"), 0);
    const fs::path renderer = DataFolder / "Tavren.pex";
    fs::permissions(renderer,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::ofstream(DataFolder / "Tavren.pp2", std::ios::binary | std::ios::trunc) << "stale";
    const std::unique_ptr<ChildProcess> saver = StartShow();
    ASSERT_NE(RendererWindow, 0u);
    ExpectPiecesInstalled();
    ExpectNothingHalfWritten();
    EndShow(*saver);
}

// Another program holds the settings file open with no sharing: the show runs on the
// defaults and the file is left exactly as it was.
TEST_F(WineSaverFaultTest, ALockedSettingsFileIsLeftAsItIsAndTheShowRuns) {
    fs::create_directories(DataFolder);
    const fs::path file = DataFolder / "Tavren.ini";
    ASSERT_EQ(RunHelper({"write-setting", WinePath(file), "Section", "Num", "7"}).ExitCode, 0);
    const std::string before = ReadFile(file);
    ChildProcess holder({"wine", Helper.string(), "hold", WinePath(file)}, Environment());
    ASSERT_TRUE(WaitUntil(
        [&] {
            return Lines(RunHelper({"read-setting", WinePath(file), "Section", "Num"}).Output) ==
                   std::vector<std::string>{""};
        },
        WindowDeadline, 200ms))
        << "the settings file was not locked";
    const std::unique_ptr<ChildProcess> saver = StartShow();
    ASSERT_NE(RendererWindow, 0u);
    ExpectPiecesInstalled();
    EndShow(*saver);
    holder.Stop();
    EXPECT_TRUE(ReadFile(file) == before);
    EXPECT_EQ(Lines(RunHelper({"read-setting", WinePath(file), "Section", "Num"}).Output),
              std::vector<std::string>{"7"});
}

} // namespace
} // namespace tavren::e2e

int main(int argc, char** argv) {
    using namespace tavren::e2e;
    return WineRun::RunAllTests(argc, argv,
                                {Dist / SaverName, Dist / PackageName, Dist / "Tavren.pex", Helper,
                                 Models / "Tavren.pp1", LinuxData / "Tavren202.bmp"});
}
