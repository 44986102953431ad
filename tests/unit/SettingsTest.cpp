/*
 * Checks how the fish-count setting is read. FindProfileValue pulls a raw value out of profile
 * text by section and key. ConvertFishSetting turns that optional text into a number, with 40 as
 * the fallback. SchoolSizeForSetting clamps the number into a school size. ReadFishSetting must
 * give the converted value of a file on disk, and 40 once that file is gone. Each table pairs an
 * input with the one result the code must give.
 */
#include "Boids/Settings.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavren {
namespace {

// One row of the conversion table: the setting's text, empty in the optional when the key is
// missing, and the number it must yield.
struct ConversionCase {
    std::optional<std::string> Value;
    int32_t Expected;
};

TEST(FishSettingTest, Conversion) {
    // Any text that is not a whole decimal or 0x number fitting 32 bits falls back to 40. Hex
    // keeps the 32-bit pattern, so 0xFFFFFFFF reads as -1, while 0x100000000 and decimal
    // 2147483648 fall back. Leading zeros stay decimal, so 0010 is 10, and a sign is allowed only
    // before a decimal number.
    for (const ConversionCase& c :
         std::vector<ConversionCase>{{std::nullopt, 40},
                                     {"", 40},
                                     {"10", 10},
                                     {"-1", -1},
                                     {"+7", 7},
                                     {"0010", 10},
                                     {"0x10", 16},
                                     {"0X1f", 31},
                                     {"0x", 40}, // two characters: decimal, and not a number
                                     {"0x-1", 40},
                                     {"0xFFFFFFFF", -1},
                                     {"0x100000000", 40},
                                     {"2147483647", 2147483647},
                                     {"2147483648", 40},
                                     {"12.9", 40},
                                     {"abc", 40},
                                     {"1 0", 40},
                                     {"+-5", 40},
                                     {"$10", 40}}) {
        // A missing value prints as (missing), so a failure names its row.
        EXPECT_EQ(ConvertFishSetting(c.Value), c.Expected) << c.Value.value_or("(missing)");
    }
}

TEST(FishSettingTest, SchoolSize) {
    // A setting maps to setting plus one fish, from 1 up to 10001. Any negative gives 0, 40 gives
    // 41, and everything from 10000 up is held at 10001, including INT32_MAX, where a plain plus
    // one would overflow.
    for (const auto& [num, fish] : std::vector<std::pair<int32_t, int32_t>>{{INT32_MIN, 0},
                                                                            {-1, 0},
                                                                            {0, 1},
                                                                            {40, 41},
                                                                            {9999, 10000},
                                                                            {10000, 10001},
                                                                            {10001, 10001},
                                                                            {INT32_MAX, 10001}}) {
        EXPECT_EQ(SchoolSizeForSetting(num), fish) << num;
    }
}

struct ProfileCase {
    std::string File;
    std::optional<std::string> Expected;
};

TEST(ProfileValueTest, ReadsLikeWindows) {
    using namespace std::string_literals;
    // Section and key match without regard to case, with spaces and tabs around them trimmed. One
    // pair of matching quotes is dropped, but a lone quote stays. The first exact key in the
    // section wins, and Number does not match Num. A line with no = yields nothing. Only the first
    // = splits the line. A UTF-8 byte-order mark, or UTF-16 little-endian text behind its mark, is
    // read too.
    for (const ProfileCase& c : std::vector<ProfileCase>{
             {"[Section]\r\nNum=10\r\n", "10"},
             {"[section]\nnUM = 12 \n", "12"},
             {"  [ Section ]  \n\t Num\t=\t0x10\t\n", "0x10"},
             {"[Section]\nNum=\"33\"\n", "33"},
             {"[Section]\nNum='34'\n", "34"},
             {"[Section]\nNum=\"35\n", "\"35"},
             {"[Section]\nNum=\n", ""},
             {"[Section]\nNum\n", std::nullopt},
             {"[Other]\nNum=5\n", std::nullopt},
             {"Num=5\n[Section]\n", std::nullopt},
             {"[Section]\nNumber=5\nNum=6\nNum=7\n", "6"},
             {"[Section]\nX=1\n[Other]\nNum=5\n", std::nullopt},
             {"[Section]\nNum=1=2\n", "1=2"},
             {"\xEF\xBB\xBF[Section]\nNum=8\n", "8"},
             {"\xFF\xFE[\0S\0e\0c\0t\0i\0o\0n\0]\0\r\0\n\0N\0u\0m\0=\0009\0\r\0\n\0"s, "9"},
             {"", std::nullopt}}) {
        EXPECT_EQ(FindProfileValue(c.File, "Section", "Num"), c.Expected) << c.File;
    }
}

// Writes a real file in a scratch folder, then removes it, so the same path must then give the
// fallback of 40.
TEST(ProfileValueTest, ReadsTheFileAtAPath) {
    const test::ScratchFolder scratch;
    const std::filesystem::path path = scratch.Write("Tavren.ini", "[Section]\r\nNum=0x10\r\n");
    EXPECT_EQ(ReadFishSetting(path.string()), 16);
    std::filesystem::remove(path);
    EXPECT_EQ(ReadFishSetting(path.string()), 40);
}

} // namespace
} // namespace tavren
