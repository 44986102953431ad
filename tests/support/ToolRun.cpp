/*
 * Runs the tool through the shell with each argument single-quoted and stdin taken from /dev/null.
 * Both output streams go to files in a per-run scratch folder, and the exit code comes back with
 * the text of both files.
 */
#include "ToolRun.h"

#include "ScratchFolder.h"

#include <cstdlib>
#include <sys/wait.h>

namespace tavren::test {

namespace {

// Wraps the argument in single quotes and turns each embedded quote into '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (const char c : argument) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

ToolRun RunTool(const std::vector<std::string>& arguments) {
    const ScratchFolder folder("tool-run");
    std::string command = Quoted(TAVREN_TOOL);
    for (const std::string& argument : arguments) {
        command += " " + Quoted(argument);
    }
    const std::filesystem::path output = folder / "stdout.txt";
    const std::filesystem::path error = folder / "stderr.txt";
    command += " </dev/null >" + Quoted(output.string()) + " 2>" + Quoted(error.string());
    const int status = std::system(command.c_str());
    // The code is -1 unless the shell exited normally; both files are read while the folder still
    // exists.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileText(output),
            ReadFileText(error)};
}

} // namespace tavren::test
