// Runs the built tavren-tool as other programs call it and takes what it prints.
#pragma once

#include <string>
#include <vector>

namespace tavren::test {

struct ToolRun {
    int ExitCode = -1;
    std::string Output;
    std::string Error;
};

// Runs tavren-tool with the arguments, each passed as it is (quoted for the shell).
ToolRun RunTool(const std::vector<std::string>& arguments);

} // namespace tavren::test
