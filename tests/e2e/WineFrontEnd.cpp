/*
 * Prepares and serves each Wine front-end case. SetUp takes the run's Wine prefix, makes the user
 * locales once, and copies the screensaver and its package into the case's own program folder;
 * TearDown ends the prefix's processes. Environment gives the case's programs their display, data
 * folder and locale, and StartSaver and RunHelper run their program under wine with it.
 */
#include "tests/e2e/WineFrontEnd.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace tavren::e2e {

namespace fs = std::filesystem;

namespace {

// The locales of the users, made once for the run.
const fs::path& UserLocales() {
    static const TemporaryFolder folder("tavren-e2e-locales");
    // A static made once per process, on the first call. If localedef fails, the throw leaves it
    // unmade, so a later case tries again in the same folder.
    static const bool made = [] {
        for (const std::string locale : {"en_US", "ja_JP"}) {
            const CommandResult result =
                RunCommand({"localedef", "-i", locale, "-f", "UTF-8",
                            (folder.Path() / (locale + ".UTF-8")).string()},
                           ProcessEnvironment::Inherited(), std::chrono::minutes(2));
            if (result.ExitCode != 0) {
                throw std::runtime_error("localedef could not make " + locale + ".UTF-8 (exit " +
                                         std::to_string(result.ExitCode) + ")");
            }
        }
        return true;
    }();
    // Only keeps the otherwise unused flag from drawing a warning.
    static_cast<void>(made);
    return folder.Path();
}

} // namespace

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Empty text gives no lines; "a\r\nb" gives "a" and "b", the last line counting without its
    // newline.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

void WineFrontEndTest::SetUp() {
    Prefix = WineRun::Prefix();
    ASSERT_TRUE(Prefix) << WineRun::Error();
    // On a localedef failure, FAIL returns from SetUp, so nothing is copied.
    try {
        UserLocales();
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    // copy_file fails on a file already there; each case's Folder is new, so none is.
    fs::create_directories(ProgramFolder);
    for (const char* file : {SaverName, PackageName}) {
        fs::copy_file(Dist / file, ProgramFolder / file);
    }
}

void WineFrontEndTest::TearDown() {
    // Prefix stays null when SetUp's first assertion failed.
    if (Prefix) {
        Prefix->StopProcesses();
    }
}

ProcessEnvironment WineFrontEndTest::Environment() const {
    // Needs Prefix, so it is only called after SetUp got one.
    return WithUserLocale(
        Prefix->ProgramEnvironment(Xvfb.DisplayName()).Set("TAVREN_DATA", WinePath(DataFolder)));
}

ProcessEnvironment WineFrontEndTest::WithUserLocale(ProcessEnvironment environment) const {
    // LC_ALL, LC_MESSAGES and LANGUAGE would take precedence over LANG, so they are dropped.
    return environment.Set("LOCPATH", UserLocales().string())
        .Unset("LC_ALL")
        .Unset("LC_MESSAGES")
        .Unset("LANGUAGE")
        .Set("LANG", Language == UserLanguage::Japanese ? "ja_JP.UTF-8" : "en_US.UTF-8");
}

std::unique_ptr<ChildProcess>
WineFrontEndTest::StartSaver(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"wine", (ProgramFolder / SaverName).string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return std::make_unique<ChildProcess>(command, Environment());
}

CommandResult WineFrontEndTest::RunHelper(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"wine", Helper.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommand(command, Environment());
}

} // namespace tavren::e2e
