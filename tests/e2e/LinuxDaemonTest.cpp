// `make install`, `make deb` and XScreenSaver's own daemon. The install lays out the hack in
// Debian's layout, stripped. The package holds the same files under /usr, passes lintian, and
// dpkg installs and removes it (in a folder with a database of its own) leaving nothing
// behind. The daemon, told to blank the screen, runs the package's hack on its window with the
// package's data, and ends it when told to unblank.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/SceneCheck.h"
#include "tools/PngFile.h"

namespace tavren::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char HackUnderPrefix[] = "libexec/xscreensaver/tavren";
// The daemon runs no hack as root: it and its commands run as this user.
constexpr uid_t Nobody = 65534;

std::string BinaryDir() {
    return EnvironmentValue("TAVREN_E2E_BINARY_DIR");
}

// What an install under `prefix` holds, as paths from the root.
std::set<std::string> InstalledFiles(const std::string& prefix) {
    std::set<std::string> files{
        prefix + "/" + HackUnderPrefix,
        prefix + "/bin/tavren",
        prefix + "/share/tavren/Tavren.pp1",
        prefix + "/share/tavren/Tavren.pp2",
        prefix + "/share/xscreensaver/config/tavren.xml",
        prefix + "/share/applications/screensavers/tavren.desktop",
        prefix + "/share/man/man6/tavren.6.gz",
        prefix + "/share/doc/tavren/copyright",
        prefix + "/share/doc/tavren/changelog.gz",
    };
    for (const auto& [first, last] : {std::pair{100, 131}, std::pair{200, 202}}) {
        for (int picture = first; picture <= last; ++picture) {
            files.insert(prefix + "/share/tavren/Tavren" + std::to_string(picture) + ".bmp");
        }
    }
    return files;
}

// Every file and link under `folder`, as paths from it.
std::set<std::string> FilesUnder(const fs::path& folder) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory() || entry.is_symlink()) {
            files.insert("/" + entry.path().lexically_relative(folder).string());
        }
    }
    return files;
}

std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

CommandResult RunTool(const std::vector<std::string>& command) {
    return RunCommand(command, ProcessEnvironment::Inherited(), 120s);
}

// The program, its link and its papers in an install rooted at `root` under `prefix`.
void CheckInstalledHack(const fs::path& root, const std::string& prefix) {
    const fs::path under = root / fs::path(prefix).relative_path();
    EXPECT_EQ(fs::canonical(under / "bin/tavren"), fs::canonical(under / HackUnderPrefix));
    EXPECT_EQ(access((under / HackUnderPrefix).c_str(), X_OK), 0);
    EXPECT_NE(RunTool({"file", "-b", (under / HackUnderPrefix).string()}).Output.find(", stripped"),
              std::string::npos);
    const CommandResult version = RunTool({(under / "bin/tavren").string(), "--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Output, "tavren " + EnvironmentValue("TAVREN_E2E_VERSION") + "\n");

    const fs::path desktop = under / "share/applications/screensavers/tavren.desktop";
    const CommandResult validation = RunTool({"desktop-file-validate", "--no-hints", desktop});
    EXPECT_EQ(validation.ExitCode, 0);
    EXPECT_EQ(validation.Output, "");
    const std::string entry = ReadText(desktop);
    EXPECT_NE(entry.find("Exec=" + prefix + "/" + HackUnderPrefix + " --root\n"), std::string::npos)
        << entry;
    EXPECT_EQ(
        RunTool({"xmllint", "--noout", (under / "share/xscreensaver/config/tavren.xml").string()})
            .ExitCode,
        0);
    // The manual page's example is the line for this install.
    const CommandResult manual = RunTool({"zcat", (under / "share/man/man6/tavren.6.gz").string()});
    EXPECT_NE(manual.Output.find("GL: " + prefix + "/" + HackUnderPrefix + " \\-\\-root \\en\\e"),
              std::string::npos);
}

TEST(LinuxInstallTest, LaysOutTheHackInDebiansLayoutStripped) {
    TemporaryFolder stage("tavren-install");
    const CommandResult install =
        RunCommand({"cmake", "--install", BinaryDir(), "--prefix", "/usr/local", "--strip"},
                   ProcessEnvironment::Inherited().Set("DESTDIR", stage.Path().string()), 120s);
    ASSERT_EQ(install.ExitCode, 0) << install.Output;
    EXPECT_EQ(FilesUnder(stage.Path()), InstalledFiles("/usr/local"));
    CheckInstalledHack(stage.Path(), "/usr/local");
}

// The package `make deb` makes, made once for all the cases that need it.
const fs::path& Package() {
    static const TemporaryFolder folder("tavren-deb");
    static const fs::path package = [] {
        const CommandResult made = RunCommand(
            {"cpack", "--config", BinaryDir() + "/CPackConfig.cmake", "-B", folder.Path().string()},
            ProcessEnvironment::Inherited(), 300s);
        const std::string architecture = RunTool({"dpkg", "--print-architecture"}).Output;
        const fs::path deb =
            folder.Path() / ("tavren_" + EnvironmentValue("TAVREN_E2E_VERSION") + "_" +
                             architecture.substr(0, architecture.find('\n')) + ".deb");
        if (made.ExitCode != 0 || !fs::exists(deb)) {
            throw std::runtime_error("cpack made no " + deb.string() + ":\n" + made.Output);
        }
        return deb;
    }();
    return package;
}

// A root folder with a dpkg database of its own, into which dpkg installs packages as it
// would into the system. The system's libraries are not in that database: Depends are not
// checked there.
class DpkgRoot {
public:
    DpkgRoot() {
        fs::create_directories(Root() / "var/lib/dpkg/info");
        fs::create_directories(Root() / "var/lib/dpkg/updates");
        std::ofstream(Root() / "var/lib/dpkg/status");
    }
    const fs::path Root() const { return Folder.Path() / "root"; }
    const fs::path& Top() const { return Folder.Path(); }

    CommandResult Dpkg(const std::vector<std::string>& arguments) const {
        std::vector<std::string> command{"dpkg", "--root=" + Root().string(),
                                         "--log=" + (Folder.Path() / "dpkg.log").string(),
                                         "--force-not-root", "--force-depends"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunTool(command);
    }

private:
    TemporaryFolder Folder{"tavren-dpkg"};
};

TEST(LinuxPackageTest, PassesLintian) {
    const CommandResult lint =
        RunTool({"lintian", "--fail-on", "error,warning", "--info", Package().string()});
    EXPECT_EQ(lint.ExitCode, 0) << lint.Output;
    std::cout << "lintian:\n" << lint.Output;
}

TEST(LinuxPackageTest, HoldsTheInstallUnderUsrWithDependsOfItsLibraries) {
    const std::string fields =
        RunTool({"dpkg-deb", "--field", Package().string(), "Package", "Version", "Depends"})
            .Output;
    EXPECT_NE(
        fields.find("Package: tavren\nVersion: " + EnvironmentValue("TAVREN_E2E_VERSION") + "\n"),
        std::string::npos)
        << fields;
    for (const char* library : {"libc6 ", "libsdl2-2.0-0 ", "libjpeg62-turbo ", "libx11-6"}) {
        EXPECT_NE(fields.find(library), std::string::npos) << library << " in " << fields;
    }
    // No maintainer scripts and no configuration files: removing it takes away all it brought.
    const DpkgRoot unpacked;
    ASSERT_EQ(RunTool({"dpkg-deb", "--control", Package().string(), (unpacked.Top() / "control")})
                  .ExitCode,
              0);
    EXPECT_EQ(FilesUnder(unpacked.Top() / "control"),
              (std::set<std::string>{"/control", "/md5sums"}));
    ASSERT_EQ(RunTool({"dpkg-deb", "--extract", Package().string(), unpacked.Root()}).ExitCode, 0);
    std::set<std::string> expected = InstalledFiles("/usr");
    expected.insert("/var/lib/dpkg/status");
    EXPECT_EQ(FilesUnder(unpacked.Root()), expected);
    CheckInstalledHack(unpacked.Root(), "/usr");
}

TEST(LinuxPackageTest, InstallsAndRemovesLeavingNothingBehind) {
    const DpkgRoot dpkg;
    const CommandResult install = dpkg.Dpkg({"--install", Package().string()});
    ASSERT_EQ(install.ExitCode, 0) << install.Output;
    std::set<std::string> listed;
    std::istringstream list(dpkg.Dpkg({"--listfiles", "tavren"}).Output);
    for (std::string line; std::getline(list, line);) {
        const fs::path installed = dpkg.Root() / fs::path(line).relative_path();
        if (!fs::is_directory(installed) || fs::is_symlink(installed)) {
            listed.insert(line);
        }
    }
    EXPECT_EQ(listed, InstalledFiles("/usr"));
    const CommandResult version = RunTool({(dpkg.Root() / "usr/bin/tavren").string(), "--version"});
    EXPECT_EQ(version.Output, "tavren " + EnvironmentValue("TAVREN_E2E_VERSION") + "\n");

    const CommandResult remove = dpkg.Dpkg({"--remove", "tavren"});
    ASSERT_EQ(remove.ExitCode, 0) << remove.Output;
    // Not a file nor a folder left but dpkg's own database.
    std::set<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dpkg.Root())) {
        const std::string path = "/" + entry.path().lexically_relative(dpkg.Root()).string();
        if (path != "/var" && path != "/var/lib" && !path.starts_with("/var/lib/dpkg")) {
            left.insert(path);
        }
    }
    EXPECT_EQ(left, std::set<std::string>{});
    EXPECT_EQ(dpkg.Dpkg({"--status", "tavren"}).Output.find("installed"), std::string::npos);
}

class XScreenSaverDaemonTest : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "the daemon must run as another user than root; that needs root";
        }
        // Every folder on the way to the installed hack and the HOME must be open to the user.
        for (const fs::path& folder : {Dpkg.Top(), Home.parent_path()}) {
            ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        }
        const CommandResult install = Dpkg.Dpkg({"--install", Package().string()});
        ASSERT_EQ(install.ExitCode, 0) << install.Output;
        fs::create_directory(Home);
        std::ofstream(Home / ".xscreensaver")
            << "timeout: 1:00:00\nlock: False\nsplash: False\nfade: False\nunfade: False\n"
               "mode: one\nselected: 0\nprograms: GL: "
            << Hack.string() << " --root \\n\n";
        for (const fs::path& path : {Home, Home / ".xscreensaver"}) {
            ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
        }
    }

    std::vector<std::string> AsNobody(const std::vector<std::string>& command) const {
        std::vector<std::string> full{"setpriv",
                                      "--reuid=65534",
                                      "--regid=65534",
                                      "--clear-groups",
                                      "env",
                                      "HOME=" + Home.string(),
                                      "DISPLAY=" + Xvfb.DisplayName()};
        full.insert(full.end(), command.begin(), command.end());
        return full;
    }

    ProcessEnvironment Environment() const {
        // Nothing of the build's: the hack finds its data where it was installed.
        return ProcessEnvironment::Inherited()
            .Unset("TAVREN_DATA")
            .Unset("XDG_DATA_HOME")
            .Unset("WAYLAND_DISPLAY");
    }

    RgbaPicture Screenshot(const std::string& name) const {
        const fs::path file = fs::path(EnvironmentValue("TAVREN_E2E_OUTPUT")) / name;
        const CommandResult capture =
            RunCommand({"import", "-window", "root", file.string()},
                       ProcessEnvironment::Inherited().Set("DISPLAY", Xvfb.DisplayName()));
        return capture.ExitCode == 0 ? ReadPng(file) : RgbaPicture{};
    }

    const DpkgRoot Dpkg;
    TemporaryFolder Folder{"tavren-xscreensaver"};
    const fs::path Home = Folder.Path() / "home";
    const fs::path Hack = Dpkg.Root() / "usr" / HackUnderPrefix;
    XvfbServer Xvfb{800, 600};
};

// The processes running the program at `path`.
std::vector<pid_t> ProcessesOf(const fs::path& path) {
    std::vector<pid_t> found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code error;
        if (fs::read_symlink(entry.path() / "exe", error) == path) {
            found.push_back(static_cast<pid_t>(std::stoi(name)));
        }
    }
    return found;
}

TEST_F(XScreenSaverDaemonTest, RunsThePackagesHackWhenActivatedAndEndsItWhenDeactivated) {
    ChildProcess daemon(AsNobody({"xscreensaver", "-no-splash"}), Environment());
    // The daemon takes commands once it has started.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return RunCommand(AsNobody({"xscreensaver-command", "-time"}), Environment())
                       .ExitCode == 0;
        },
        30s, 200ms));
    ASSERT_EQ(RunCommand(AsNobody({"xscreensaver-command", "-activate"}), Environment()).ExitCode,
              0);

    ASSERT_TRUE(WaitUntil([&] { return !ProcessesOf(Hack).empty(); }, 30s))
        << "the daemon did not start " << Hack;
    EXPECT_TRUE(
        WaitUntil([&] { return LooksLikeTheScene(Screenshot("xscreensaver.png")); }, 60s, 500ms))
        << "no scene on the screen (xscreensaver.png)";

    ASSERT_EQ(RunCommand(AsNobody({"xscreensaver-command", "-deactivate"}), Environment()).ExitCode,
              0);
    EXPECT_TRUE(WaitUntil([&] { return ProcessesOf(Hack).empty(); }, 1s))
        << "the hack still runs 1 s after the daemon was told to unblank";
    daemon.Stop();
}

} // namespace
} // namespace tavren::e2e
