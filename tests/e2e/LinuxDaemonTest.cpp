// `make install` and XScreenSaver's own daemon: the install lays out the hack in Debian's
// layout, and the daemon, told to blank the screen, runs the installed hack on its window with
// the installed data, and ends it when told to unblank.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/SceneCheck.h"
#include "tools/PngFile.h"

namespace tavren::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char Prefix[] = "/usr/local";
constexpr char HackPath[] = "/usr/local/libexec/xscreensaver/tavren";
// The daemon runs no hack as root: it and its commands run as this user.
constexpr uid_t Nobody = 65534;

// The install of this build under `stage` (DESTDIR), as `make install` makes it.
void InstallInto(const fs::path& stage) {
    const CommandResult install = RunCommand(
        {"cmake", "--install", EnvironmentValue("TAVREN_E2E_BINARY_DIR"), "--prefix", Prefix},
        ProcessEnvironment::Inherited().Set("DESTDIR", stage.string()), 120s);
    ASSERT_EQ(install.ExitCode, 0) << install.Output;
}

std::set<std::string> FilesUnder(const fs::path& folder) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory() || entry.is_symlink()) {
            files.insert("/" + entry.path().lexically_relative(folder).string());
        }
    }
    return files;
}

TEST(LinuxInstallTest, LaysOutTheHackInDebiansLayout) {
    TemporaryFolder stage("tavren-install");
    ASSERT_NO_FATAL_FAILURE(InstallInto(stage.Path()));

    std::set<std::string> expected{
        HackPath,
        "/usr/local/bin/tavren",
        "/usr/local/share/tavren/Tavren.pp1",
        "/usr/local/share/tavren/Tavren.pp2",
        "/usr/local/share/xscreensaver/config/tavren.xml",
        "/usr/local/share/applications/screensavers/tavren.desktop",
        "/usr/local/share/man/man6/tavren.6",
    };
    for (int picture = 100; picture < 132; ++picture) {
        expected.insert("/usr/local/share/tavren/Tavren" + std::to_string(picture) + ".bmp");
    }
    for (int picture = 200; picture < 203; ++picture) {
        expected.insert("/usr/local/share/tavren/Tavren" + std::to_string(picture) + ".bmp");
    }
    EXPECT_EQ(FilesUnder(stage.Path()), expected);

    const fs::path root = stage.Path();
    EXPECT_EQ(fs::canonical(root / "usr/local/bin/tavren"),
              fs::canonical(root / "usr/local" / "libexec/xscreensaver/tavren"));
    EXPECT_EQ(access((root / "usr/local/libexec/xscreensaver/tavren").c_str(), X_OK), 0);

    const CommandResult lint = RunCommand(
        {"xmllint", "--noout", (root / "usr/local/share/xscreensaver/config/tavren.xml").string()},
        ProcessEnvironment::Inherited());
    EXPECT_EQ(lint.ExitCode, 0);
    std::ifstream desktop(root / "usr/local/share/applications/screensavers/tavren.desktop");
    const std::string entry((std::istreambuf_iterator<char>(desktop)), {});
    EXPECT_NE(entry.find(std::string("Exec=") + HackPath + " --root\n"), std::string::npos)
        << entry;
}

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

class XScreenSaverDaemonTest : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "the daemon must run as another user than root; that needs root";
        }
        // Every folder on the way to the installed hack and the HOME must be open to the user.
        ASSERT_EQ(chmod(Folder.Path().c_str(), 0755), 0);
        ASSERT_NO_FATAL_FAILURE(InstallInto(Folder.Path() / "stage"));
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

    TemporaryFolder Folder{"tavren-xscreensaver"};
    const fs::path Home = Folder.Path() / "home";
    const fs::path Hack = Folder.Path() / "stage" / fs::path(HackPath).relative_path();
    XvfbServer Xvfb{800, 600};
};

TEST_F(XScreenSaverDaemonTest, RunsTheInstalledHackWhenActivatedAndEndsItWhenDeactivated) {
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

    std::vector<pid_t> hacks;
    ASSERT_TRUE(WaitUntil([&] { return !(hacks = ProcessesOf(Hack)).empty(); }, 30s))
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
