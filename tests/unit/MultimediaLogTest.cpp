/*
 * Tests MultimediaLog, which passes each multimedia call on to another system object and appends
 * one tab-separated line per call to a log file. ScriptedMultimedia answers commands from its
 * Script map and records what it is sent, so the test checks both the forwarded calls and the log.
 */
#include "saver/MultimediaLog.h"
#include "tests/support/ScratchFolder.h"
#include "tests/unit/ScriptedMultimedia.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavren::saver {
namespace {

namespace fs = std::filesystem;

TEST(MultimediaLogTest, PassesEverythingOnAndNotesItLineByLine) {
    const test::ScratchFolder scratch;
    const fs::path log = scratch / "mci-log.txt";
    ScriptedMultimedia system;
    system.Script["status MP3Play mode"] = {0, "playing"};
    system.Script["open x"] = {263, ""};
    MultimediaLog witness(system, log);
    std::string reply;
    EXPECT_EQ(witness.SendString("status MP3Play mode", &reply, 30), 0u);
    EXPECT_EQ(reply, "playing");
    EXPECT_EQ(witness.SendString("open x", nullptr, 0), 263u);
    EXPECT_EQ(witness.ErrorString(263), "error text 263");
    EXPECT_EQ(witness.WaveOutDeviceCount(), 1u);
    const std::string song = "Z:\\tmp\\ソング.wav";
    witness.PlaySound(&song, 9);
    // A null sound name is logged as NULL.
    witness.PlaySound(nullptr, 0);

    std::ifstream file(log, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Each line holds the call name, its arguments, the result, and the reply only when there is
    // one. ErrorString leaves no line.
    EXPECT_EQ(text.str(), "mciSendString\tstatus MP3Play mode\t0\tplaying\n"
                          "mciSendString\topen x\t263\n"
                          "waveOutGetNumDevs\t1\n"
                          "PlaySound\tZ:\\tmp\\ソング.wav\t9\n"
                          "PlaySound\tNULL\t0\n");
    // Only the command strings and sound calls are recorded as sent; the device count and error
    // text queries are not.
    EXPECT_EQ(system.Sent,
              (std::vector<std::string>{"status MP3Play mode", "open x", "PlaySound " + song + " 9",
                                        "PlaySound NULL 0"}));
    fs::remove(log);
}

} // namespace
} // namespace tavren::saver
