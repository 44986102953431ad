// The sim command as other tools call it: standard output, standard error and exit status.
#include <gtest/gtest.h>

#include "tests/support/ScratchFolder.h"
#include "tests/support/ToolRun.h"

#include <string>
#include <vector>

namespace {

using tavren::test::RunTool;
using tavren::test::ToolRun;

class SimToolTest : public testing::Test {
protected:
    // Each call writes scenario.txt in the scratch folder and returns its path.
    std::string WriteScenario(const std::string& text) const {
        return Folder.Write("scenario.txt", text);
    }

    // tavren-tool sim with the scenario file and the arguments.
    static ToolRun Run(const std::string& scenario, std::vector<std::string> arguments) {
        // The subcommand and the scenario path go in front of the caller's arguments.
        arguments.insert(arguments.begin(), {"sim", scenario});
        return RunTool(arguments);
    }

    tavren::test::ScratchFolder Folder;
};

// The fish starts 0.2 short of the right edge of a 1000-wide area, and one random value allows one
// step.
constexpr char Loner[] = "area 1000 1000\n"
                         "random 0.7\n"
                         "fish 0 0 999.8 500 0.8 0.5 0.01 0.05 60 50 1 1 1 1 1\n";

TEST_F(SimToolTest, PrintsEachFishAfterKSteps) {
    const std::string scenario = WriteScenario(Loner);
    const ToolRun start = Run(scenario, {"--steps", "0"});
    EXPECT_EQ(start.ExitCode, 0);
    // Numbers print with 17 significant digits, which is why 999.8 shows as 999.79999999999995.
    EXPECT_EQ(start.Output, "999.79999999999995 500 0 0.5\n");

    // One step: slows (already at the minimum), turns right, moves across the edge and wraps.
    const ToolRun stepped = Run(scenario, {"--steps", "1"});
    EXPECT_EQ(stepped.ExitCode, 0);
    EXPECT_EQ(stepped.Output, "0.29997500020829193 499.99500008333291 6.2731853071795864 0.5\n");
}

TEST_F(SimToolTest, BadScenariosGetStatusTwoAndOneLine) {
    struct Case {
        std::string Scenario;
        std::vector<std::string> Arguments;
        std::string ErrorStart;
    };
    // Running out of random values, a malformed file, a negative step count and a missing --steps
    // all give status 2, no output, and an error that begins with error:.
    for (const Case& c : {Case{Loner, {"--steps", "2"}, "error: "},
                          Case{"area 1 1\nfish 1\n", {"--steps", "0"}, "error: "},
                          Case{Loner, {"--steps", "-1"}, "error: "}, Case{Loner, {}, "error: "}}) {
        const ToolRun run = Run(WriteScenario(c.Scenario), c.Arguments);
        EXPECT_EQ(run.ExitCode, 2) << c.Scenario;
        EXPECT_EQ(run.Output, "");
        EXPECT_EQ(run.Error.rfind(c.ErrorStart, 0), 0u) << run.Error;
    }
    const ToolRun malformed = Run(WriteScenario("area 1 1\nfish 1\n"), {"--steps", "0"});
    EXPECT_NE(malformed.Error.find("line 2"), std::string::npos);
    EXPECT_EQ(malformed.Error.find('\n'), malformed.Error.size() - 1);
    // Running out of random values must also be reported on a single line.
    const ToolRun exhausted = Run(WriteScenario(Loner), {"--steps", "2"});
    EXPECT_EQ(exhausted.Error.find('\n'), exhausted.Error.size() - 1);
}

} // namespace
