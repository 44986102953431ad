// The contract of tavren-tool model, run on the built tool.
#include "ModelTestSupport.h"
#include "tests/support/RealData.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tavren {
namespace {

using test::ChainModelText;
using test::RealModel;
using test::RunTool;
using test::ToolRun;
using test::WriteModelFile;

// tavren-tool model with the arguments.
ToolRun RunModelTool(std::vector<std::string> arguments) {
    // The vector is taken by value, so prefixing the "model" subcommand leaves the caller's list
    // untouched.
    arguments.insert(arguments.begin(), "model");
    return RunTool(arguments);
}

TEST(ModelTool, InfoPrintsWhatTheLoaderRead) {
    TAVREN_SKIP_WITHOUT_REAL_DATA();
    const ToolRun run = RunModelTool({"info", RealModel("scorched3d_burntsmallpine.txt").string()});
    EXPECT_EQ(run.ExitCode, 0);
    // The JSON doubles the backslash of the texture path. The pine has no bones, so the list is
    // empty, and one newline ends the output.
    EXPECT_EQ(run.Output, "{\"loaded\": true, \"total_frames\": 30, \"current_frame\": 1, "
                          "\"meshes\": [{\"material\": 0, \"vertices\": 4, \"normals\": 4, "
                          "\"triangles\": 3}], \"materials\": [{\"name\": \"Material03\", "
                          "\"texture_file\": \".\\\\black.bmp\", \"alpha_file\": \"\"}], "
                          "\"bones\": []}\n");
    EXPECT_EQ(run.Error, "");
}

TEST(ModelTool, InfoCountsTheItemsReadAndNamesBonesAsJson) {
    std::string text = ChainModelText();
    // The replaced text is 15 characters long. The child is renamed with a 0xFC byte and given
    // "nobody", a parent no bone has. The erase removes the child's rotation key count and its
    // key, so it reports 0 rotation keys.
    text.replace(text.find("\"child\"\r\n\"root\""), 15, "\"ch\xfcld\"\r\n\"nobody\"");
    text.erase(text.rfind("1\r\n1.000000"));
    const ToolRun run = RunModelTool({"info", WriteModelFile("info.txt", text).string()});
    EXPECT_EQ(run.ExitCode, 0);
    // Even with "loaded" false, info exits 0 and still reports the counts it read, with the frame
    // left at 0.
    EXPECT_NE(run.Output.find("{\"loaded\": false, \"total_frames\": 30, \"current_frame\": 0, "),
              std::string::npos)
        << run.Output;
    EXPECT_NE(
        run.Output.find("\"bones\": [{\"name\": \"root\", \"parent\": \"\", \"position_keys\": "
                        "1, \"rotation_keys\": 2}, {\"name\": \"ch\\u00fcld\", \"parent\": "
                        "\"nobody\", \"position_keys\": 1, \"rotation_keys\": 0}]}\n"),
        std::string::npos)
        << run.Output;
}

TEST(ModelTool, PosePrintsEveryCornerAfterTheAdvances) {
    const std::string file = WriteModelFile("pose.txt", ChainModelText()).string();
    const ToolRun start = RunModelTool({"pose", file});
    EXPECT_EQ(start.ExitCode, 0);
    // Each line is x y z u v. V is printed as 1 minus the file's value: 0.75 becomes 0.25, 0.5
    // stays 0.5 and 0 becomes 1.
    EXPECT_EQ(start.Output, "frame 1\n"
                            "1 0 0 0.25 0.25\n"
                            "2 0 0 0.5 0.5\n"
                            "0 0 3 1 1\n");
    // The advances add up: 1 + 4 + 6 = 11, the root's quarter-turn key. The first corner (1, 0, 0)
    // goes to about (0, 1, 0), and x is compared with a tolerance since the turned value is only
    // near 0.
    const ToolRun turned = RunModelTool({"pose", file, "--advance", "4", "--advance", "6"});
    EXPECT_EQ(turned.ExitCode, 0);
    EXPECT_EQ(turned.Output.substr(0, turned.Output.find('\n')), "frame 11");
    float x = 1, y = 0, z = 1;
    const std::string second = turned.Output.substr(turned.Output.find('\n') + 1);
    ASSERT_EQ(std::sscanf(second.c_str(), "%g %g %g", &x, &y, &z), 3) << turned.Output;
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
    EXPECT_EQ(z, 0);
    // 1 + 29.5 = 30.5 passes frame 30, so the pose wraps to frame 1 and the first corner starts
    // with 1.
    EXPECT_EQ(RunModelTool({"pose", file, "--advance", "29.5"}).Output.substr(0, 9), "frame 1\n1");
}

TEST(ModelTool, EndsWithStatusTwoAndOneErrorLineForLoaderErrors) {
    TAVREN_SKIP_WITHOUT_REAL_DATA();
    std::string badNumber = ChainModelText();
    badNumber.replace(badNumber.find("0.250000"), 8, "0.25x");
    std::string badKeyword = ChainModelText();
    badKeyword.replace(badKeyword.find("Frames: 30"), 10, "Frames: 30.0");
    std::string badTriangle = ChainModelText();
    badTriangle.replace(badTriangle.find("1 0 1 2 0"), 9, "1 0 1 3 0");
    struct Case {
        std::vector<std::string> Arguments;
        std::vector<std::string> Says;
    };
    // The skip at the top of this test covers every case, though only the last reads real data.
    const Case cases[] = {
        {{"info", "/no/such/file.txt"}, {"/no/such/file.txt"}},
        {{"pose", WriteModelFile("number.txt", badNumber).string()}, {"line 9", "0.25x"}},
        {{"info", WriteModelFile("keyword.txt", badKeyword).string()}, {"line 3", "30.0"}},
        {{"pose", WriteModelFile("triangle.txt", badTriangle).string(), "--advance", "1"},
         {"Assertion failure", "Boids\\Model"}},
        {{"info", RealModel("scorched3d_kenny2.txt").string()},
         {"Assertion failure", "Boids\\Model"}},
    };
    for (const Case& test : cases) {
        const ToolRun run = RunModelTool(test.Arguments);
        EXPECT_EQ(run.ExitCode, 2) << test.Arguments[1];
        EXPECT_EQ(run.Output, "") << test.Arguments[1];
        EXPECT_EQ(run.Error.rfind("error: ", 0), 0u) << run.Error;
        // The only newline is the last character, so the error is exactly one line.
        EXPECT_EQ(run.Error.find('\n'), run.Error.size() - 1) << run.Error;
        for (const std::string& said : test.Says) {
            EXPECT_NE(run.Error.find(said), std::string::npos) << run.Error;
        }
    }
}

TEST(ModelTool, RefusesCommandLinesItCannotTake) {
    const std::string file = RealModel("scorched3d_flare.txt").string();
    // The missing subcommand, missing file, unknown subcommand, --advance without a value or with
    // a non-number or NaN, --advance given to info, and an extra argument must all exit with 2.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"info"},
                                               {"show", file},
                                               {"pose", file, "--advance"},
                                               {"pose", file, "--advance", "fast"},
                                               {"pose", file, "--advance", "nan"},
                                               {"info", file, "--advance", "1"},
                                               {"pose", file, "extra"}}) {
        EXPECT_EQ(RunModelTool(arguments).ExitCode, 2) << arguments.size();
    }
}

} // namespace
} // namespace tavren
