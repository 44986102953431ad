// `tavren-tool texture decode FILE [--raw OUT]`, as other tools rely on it.
#include "tests/unit/PictureFixtures.h"

#include "Boids/Pictures.h"
#include "tests/support/RealData.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tavren {
namespace {

using namespace testing_pictures;

using test::RunTool;
using test::ToolRun;

TEST(TextureDecodeCommand, PrintsTheSizeAndFormatAndWritesTightlyPackedTexels) {
    const ScratchFolder folder;
    // Five pixels make rows of 15 bytes and one fill byte in the file.
    const std::string file =
        folder.Write("sand.BMP", BitmapFixture{.Width = 5, .Height = 3}.Build());
    const std::string raw = (folder.Path() / "sand.raw").string();

    // Success prints width, height and format on standard output and nothing on standard error.
    const ToolRun run = RunTool({"texture", "decode", file, "--raw", raw});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "5 3 RGB\n");
    EXPECT_EQ(run.Error, "");

    // The raw file must hold each pattern colour in turn, row by row, with no fill bytes: 5 times
    // 3 pixels of 3 bytes, 45 bytes in all.
    Bytes expected;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            const Colour colour = PatternColour(column, row);
            expected.insert(expected.end(), colour.begin(), colour.end());
        }
    }
    EXPECT_EQ(ReadFileBytes(raw), expected);
}

TEST(TextureDecodeCommand, GivesRgbaForJpegsAndWritesNoFileWithoutRaw) {
    TAVREN_SKIP_WITHOUT_REAL_DATA();
    const ScratchFolder folder;
    const std::string jpeg = (test::RealDataFolder() / "jpeg/testorig.jpg").string();
    const ToolRun run = RunTool({"texture", "decode", jpeg});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "227 149 RGBA\n");

    // The raw file must equal what the program's own JPEG reader gives, with its texels packed
    // tightly.
    const std::string raw = (folder.Path() / "rose.raw").string();
    EXPECT_EQ(RunTool({"texture", "decode", jpeg, "--raw", raw}).ExitCode, 0);
    const auto picture = ReadJpegFile(jpeg);
    // ReadJpegFile returns a variant, so the test requires the Picture alternative before
    // comparing.
    ASSERT_TRUE(std::holds_alternative<Picture>(picture));
    EXPECT_EQ(ReadFileBytes(raw), TightlyPackedTexels(std::get<Picture>(picture)));
}

TEST(TextureDecodeCommand, PrintsTheLoadersMessageOnStandardErrorOnly) {
    const ScratchFolder folder;
    // An 8-bit TGA is refused with status 1 and the loader's own message on standard error, and no
    // raw file may appear.
    const std::string file = folder.Write("grey.tga", TgaFile(3, 1, 1, 8, {0}));
    const std::string raw = (folder.Path() / "grey.raw").string();
    const ToolRun run = RunTool({"texture", "decode", file, "--raw", raw});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(run.Error,
              "TGA File Error: Couldn't load \"" + file + "\". Only 24 and 32bit TGA supported.\n");
    EXPECT_FALSE(std::filesystem::exists(raw));

    // A file that does not exist gets the BMP loader's open error.
    const std::string missing = (folder.Path() / "missing.bmp").string();
    EXPECT_EQ(RunTool({"texture", "decode", missing}).Error,
              "BMP Unit: Error opening " + missing + "\n");
}

TEST(TextureDecodeCommand, PrintsNothingForANameNoReaderTakes) {
    const ScratchFolder folder;
    // A .jpeg name and a bare name with no dot both give status 3 and print nothing, even though
    // the first file starts with JPEG marker bytes.
    const std::string file = folder.Write("photo.jpeg", {0xFF, 0xD8, 0xFF});
    for (const std::string& name : {file, std::string("bmp")}) {
        const ToolRun run = RunTool({"texture", "decode", name});
        EXPECT_EQ(run.ExitCode, 3) << name;
        EXPECT_EQ(run.Output, "") << name;
        EXPECT_EQ(run.Error, "") << name;
    }
}

TEST(TextureDecodeCommand, RefusesACommandLineItCannotTake) {
    // A missing subcommand, a missing file, an unknown subcommand, --raw with no path and an
    // unknown option each give status 2.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"texture"},
          {"texture", "decode"},
          {"texture", "encode", "a.bmp"},
          {"texture", "decode", "a.bmp", "--raw"},
          {"texture", "decode", "a.bmp", "--size", "2x2"}}) {
        EXPECT_EQ(RunTool(arguments).ExitCode, 2) << arguments.back();
    }
}

} // namespace
} // namespace tavren
