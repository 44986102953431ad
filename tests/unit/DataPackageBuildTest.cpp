// The build step that joins the data package and writes the front end's table of its pieces.
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads every byte in binary mode, so the carriage returns and control bytes that the package test
// compares stay intact.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Single quotes keep paths with spaces or non-ASCII names as one argument for the shell that
// std::system runs.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

TEST(DataPackageBuildTest, JoinsThePiecesAndTablesTheirOffsetsAndLengths) {
    const tavren::test::ScratchFolder scratch;
    const fs::path& folder = scratch.Path();
    // Bytes a text copy would change, and an empty piece.
    const std::string program("MZ\0\r\n\x1a\xff program", 16);
    const std::string fish = "fish\r\nmodel\n";
    std::ofstream(folder / "program", std::ios::binary) << program;
    std::ofstream(folder / "fish", std::ios::binary) << fish;
    // Opening and closing the stream leaves an empty terrain piece.
    std::ofstream(folder / "terrain", std::ios::binary);
    // A non-ASCII package name checks that the script copes with such paths.
    const fs::path package = folder / "タヴレン.data";
    const fs::path header = folder / "DataPackage.h";

    // TAVREN_CMAKE and TAVREN_PACKAGE_SCRIPT are macros supplied by the build. cmake -P runs the
    // script with each -D value as a variable.
    const std::string command =
        std::string(TAVREN_CMAKE) + " -DRENDERER=" + Quoted(folder / "program") +
        " -DFISH_MODEL=" + Quoted(folder / "fish") +
        " -DTERRAIN_MODEL=" + Quoted(folder / "terrain") + " -DPACKAGE=" + Quoted(package) +
        " -DHEADER=" + Quoted(header) + " -P " + Quoted(TAVREN_PACKAGE_SCRIPT);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    EXPECT_EQ(ReadFile(package), program + fish);
    const std::string table = ReadFile(header);
    // Worked offsets: the 16-byte program sits at 0, the 12-byte fish model at 16, and the empty
    // terrain at 28 with length 0. So the package size is 16 + 12 + 0 = 28.
    EXPECT_NE(table.find("DataPackageSize = 28;"), std::string::npos) << table;
    EXPECT_NE(table.find("{\"Tavren.pex\", 0, 16},\n"
                         "    {\"Tavren.pp1\", 16, 12},\n"
                         "    {\"Tavren.pp2\", 28, 0},"),
              std::string::npos)
        << table;
}

TEST(DataPackageBuildTest, AMissingPieceFailsTheBuild) {
    const tavren::test::ScratchFolder scratch;
    const fs::path& folder = scratch.Path();
    // All three pieces name a file that does not exist. Standard error is discarded to keep the
    // expected failure out of the test log, and the checks require that neither output file is
    // left behind.
    const std::string command =
        std::string(TAVREN_CMAKE) + " -DRENDERER=" + Quoted(folder / "none") +
        " -DFISH_MODEL=" + Quoted(folder / "none") + " -DTERRAIN_MODEL=" + Quoted(folder / "none") +
        " -DPACKAGE=" + Quoted(folder / "package") + " -DHEADER=" + Quoted(folder / "header") +
        " -P " + Quoted(TAVREN_PACKAGE_SCRIPT) + " 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(folder / "package"));
    EXPECT_FALSE(fs::exists(folder / "header"));
}

} // namespace
