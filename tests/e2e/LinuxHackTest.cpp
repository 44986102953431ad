// The Linux renderer as an XScreenSaver hack and as a well-behaved program on a private Xvfb
// display: drawing on a window it is given, stopping on SIGTERM, failing at once without a
// display, and leaving the X server's own screen saver alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/SceneCheck.h"
#include "tests/e2e/XClient.h"
#include "tools/PngFile.h"

// Xlib last: its macros (None, Status) clash with GoogleTest's names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace tavren::e2e {
namespace {

using namespace std::chrono_literals;

// Generous for a loaded machine: llvmpipe loads 35 pictures before the first frame.
constexpr auto SceneDeadline = 60s;

std::string Hex(unsigned long window) {
    std::ostringstream text;
    text << "0x" << std::hex << window;
    return text.str();
}

class LinuxHackTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(RendererPath)) << "TAVREN_E2E_LINUX_RENDERER";
        Connection = XOpenDisplay(Xvfb.DisplayName().c_str());
        ASSERT_NE(Connection, nullptr);
    }
    void TearDown() override {
        if (Renderer) {
            Renderer->Stop();
        }
        if (Connection != nullptr) {
            XCloseDisplay(Connection);
        }
    }

    ProcessEnvironment Environment() const {
        return ProcessEnvironment::Inherited()
            .Set("DISPLAY", Xvfb.DisplayName())
            .Set("SDL_VIDEODRIVER", "x11")
            .Set("TAVREN_DATA", EnvironmentValue("TAVREN_E2E_DATA"))
            .Unset("WAYLAND_DISPLAY")
            .Unset("XSCREENSAVER_WINDOW");
    }

    // A plain window of the test's own, as a host program or the daemon makes one.
    unsigned long MakeHost(int x, int y, int width, int height) {
        const int screen = DefaultScreen(Connection);
        const unsigned long host =
            XCreateSimpleWindow(Connection, RootWindow(Connection, screen), x, y, width, height, 0,
                                BlackPixel(Connection, screen), BlackPixel(Connection, screen));
        XStoreName(Connection, host, "host");
        XMapWindow(Connection, host);
        XSync(Connection, False);
        return host;
    }

    void ResizeHost(unsigned long host, int width, int height) {
        XResizeWindow(Connection, host, width, height);
        XSync(Connection, False);
    }

    RgbaPicture WindowShot(unsigned long window, const std::string& name) {
        const std::filesystem::path file =
            std::filesystem::path(EnvironmentValue("TAVREN_E2E_OUTPUT")) / name;
        const CommandResult capture =
            RunCommand({"import", "-window", Hex(window), file.string()},
                       ProcessEnvironment::Inherited().Set("DISPLAY", Xvfb.DisplayName()));
        if (capture.ExitCode != 0) {
            return {};
        }
        return ReadPng(file);
    }

    // Waits until the window's pixels show the whole scene at the given size.
    bool WaitForScene(unsigned long window, int width, int height, const std::string& name) {
        return WaitUntil(
            [&] {
                const RgbaPicture shot = WindowShot(window, name);
                return shot.Width == width && shot.Height == height && LooksLikeTheScene(shot);
            },
            SceneDeadline, 300ms);
    }

    const std::string RendererPath = EnvironmentValue("TAVREN_E2E_LINUX_RENDERER");
    XvfbServer Xvfb{1024, 768};
    _XDisplay* Connection = nullptr;
    std::optional<ChildProcess> Renderer;
};

struct HostCase {
    const char* Name;
    // --window-id N, or --root with XSCREENSAVER_WINDOW=N.
    bool Root;
};

class LinuxHackHostTest : public LinuxHackTest, public testing::WithParamInterface<HostCase> {};

TEST_P(LinuxHackHostTest, DrawsOnTheHostAndFollowsItsSize) {
    const unsigned long host = MakeHost(100, 80, 400, 300);
    ProcessEnvironment environment = Environment();
    std::vector<std::string> command{RendererPath};
    if (GetParam().Root) {
        environment.Set("XSCREENSAVER_WINDOW", Hex(host));
        command.push_back("--root");
    } else {
        command.insert(command.end(), {"--window-id", std::to_string(host)});
    }
    Renderer.emplace(command, environment);
    const std::string name = std::string("hack-") + GetParam().Name;
    ASSERT_TRUE(WaitForScene(host, 400, 300, name + "-400x300.png"));
    // No window of its own, and no cursor hiding.
    XClient client(Xvfb.DisplayName());
    EXPECT_TRUE(client.FindWindows("Tavren_Quorin").empty());
    EXPECT_FALSE(client.CursorHidden());

    ResizeHost(host, 640, 200);
    EXPECT_TRUE(WaitForScene(host, 640, 200, name + "-640x200.png"));

    // Keys and the mouse are the daemon's business.
    client.MovePointer({300, 300});
    client.MovePointer({600, 600});
    client.KeyDown("Escape");
    client.KeyUp("Escape");
    EXPECT_TRUE(WaitForScene(host, 640, 200, name + "-after-input.png"));
    EXPECT_TRUE(Renderer->IsRunning());

    ASSERT_EQ(kill(Renderer->Id(), SIGTERM), 0);
    EXPECT_EQ(Renderer->WaitForExit(1s), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Hosts, LinuxHackHostTest,
                         testing::Values(HostCase{"WindowId", false}, HostCase{"Root", true}),
                         [](const testing::TestParamInfo<HostCase>& info) {
                             return info.param.Name;
                         });

struct StopCase {
    const char* Name;
    std::vector<std::string> Arguments;
    // An empty data folder: a message about the missing models is shown when the run starts.
    bool EmptyData;
    // Time to reach the state the case is about before SIGTERM comes.
    Clock::duration Settle;
    // The title of a message box to wait for, and to see go with the run; null for none.
    const char* MessageTitle = nullptr;
    // Wait until the frame loop runs: the own window's title timer, or the scene on the host.
    bool Running = false;
};

class LinuxHackStopTest : public LinuxHackTest, public testing::WithParamInterface<StopCase> {};

// The daemon ends a hack with SIGTERM in whatever state it is: the run ends at once, with
// exit code 0.
TEST_P(LinuxHackStopTest, SigtermEndsTheRunWithExitCodeZero) {
    const StopCase& c = GetParam();
    const unsigned long host = MakeHost(0, 0, 320, 240);
    TemporaryFolder empty("tavren-empty-data");
    ProcessEnvironment environment = Environment().Set("XSCREENSAVER_WINDOW", Hex(host));
    if (c.EmptyData) {
        environment.Set("TAVREN_DATA", empty.Path().string());
    }
    std::vector<std::string> command{RendererPath};
    command.insert(command.end(), c.Arguments.begin(), c.Arguments.end());
    Renderer.emplace(command, environment);
    std::this_thread::sleep_for(c.Settle);
    XClient client(Xvfb.DisplayName());
    if (c.MessageTitle != nullptr) {
        ASSERT_TRUE(client.WaitForWindow(c.MessageTitle, SceneDeadline))
            << "no message box titled " << c.MessageTitle;
    }
    if (c.Running && c.Arguments.empty()) {
        const std::optional<XWindow> window = client.WaitForWindow("Tavren_Quorin", SceneDeadline);
        ASSERT_TRUE(window);
        client.CountTitleSets(*window);
        ASSERT_TRUE(client.WaitForTitleSets(1, SceneDeadline)) << "the frame loop did not start";
    } else if (c.Running) {
        ASSERT_TRUE(WaitForScene(host, 320, 240, std::string("stop-") + c.Name + ".png"));
    }
    ASSERT_TRUE(Renderer->IsRunning());
    const Clock::time_point sent = Clock::now();
    ASSERT_EQ(kill(Renderer->Id(), SIGTERM), 0);
    EXPECT_EQ(Renderer->WaitForExit(1s), std::optional<int>(0));
    if (c.MessageTitle != nullptr) {
        EXPECT_TRUE(WaitUntil([&] { return client.FindWindows(c.MessageTitle).empty(); }, 1s))
            << "the message box outlived the run";
    }
    std::cout << c.Name << ": ended "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count()
              << " ms after SIGTERM\n";
}

INSTANTIATE_TEST_SUITE_P(
    States, LinuxHackStopTest,
    testing::Values(StopCase{"OwnWindowStarting", {}, false, 300ms},
                    StopCase{"OwnWindowRunning", {}, false, 0s, nullptr, true},
                    StopCase{"OwnWindowMessageShown", {}, true, 0s, "BMP Unit"},
                    StopCase{"RootRunning", {"--root", "--fps"}, false, 0s, nullptr, true},
                    StopCase{"RootEmptyData", {"--root"}, true, 3s}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.Name; });

// Runs that end at once, before any window: help, version, a bad command line, no display
// (with nothing of Wayland's in the environment).
struct AtOnceCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int ExitCode;
    const char* Output;
    const char* Error;
};

class LinuxAtOnceTest : public testing::TestWithParam<AtOnceCase> {};

TEST_P(LinuxAtOnceTest, EndsAtOnceAndSaysWhy) {
    const AtOnceCase& c = GetParam();
    TemporaryFolder folder("tavren-at-once");
    const std::filesystem::path output = folder.Path() / "stdout";
    const std::filesystem::path errors = folder.Path() / "stderr";
    const int outputFile = open(output.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    const int errorFile = open(errors.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(outputFile, 0);
    ASSERT_GE(errorFile, 0);
    std::vector<std::string> command{EnvironmentValue("TAVREN_E2E_LINUX_RENDERER")};
    command.insert(command.end(), c.Arguments.begin(), c.Arguments.end());
    // A display number no server listens on.
    ChildProcess renderer(command,
                          ProcessEnvironment::Inherited()
                              .Set("DISPLAY", ":97")
                              .Unset("WAYLAND_DISPLAY")
                              .Unset("XDG_RUNTIME_DIR")
                              .Unset("SDL_VIDEODRIVER"),
                          {outputFile, errorFile, {}});
    close(outputFile);
    close(errorFile);
    EXPECT_EQ(renderer.WaitForExit(1s), std::optional<int>(c.ExitCode));
    auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path);
        return std::string((std::istreambuf_iterator<char>(file)), {});
    };
    const std::string said = read(output);
    const std::string complained = read(errors);
    // Our own words come first: no library speaks before them.
    EXPECT_EQ(said.rfind(c.Output, 0), 0u) << said;
    EXPECT_EQ(complained.rfind(c.Error, 0), 0u) << complained;
    if (*c.Output == '\0') {
        EXPECT_EQ(said, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinuxAtOnceTest,
    testing::Values(
        AtOnceCase{"NoDisplay", {}, 1, "", "tavren: cannot open display \":97\"\n"},
        AtOnceCase{"NoDisplayRoot", {"--root"}, 1, "", "tavren: cannot open display \":97\"\n"},
        AtOnceCase{"NoDisplayWindowId",
                   {"--window-id", "0x200001"},
                   1,
                   "",
                   "tavren: cannot open display \":97\"\n"},
        AtOnceCase{"Help", {"--help"}, 0, "usage: tavren [--window | --root", ""},
        AtOnceCase{"Version", {"--version"}, 0, "tavren " TAVREN_E2E_PROJECT_VERSION "\n", ""},
        AtOnceCase{
            "BadOption", {"--wireframe"}, 1, "", "tavren: unknown option: --wireframe\nusage:"},
        AtOnceCase{
            "BadFish", {"--fish", "1001"}, 1, "", "tavren: bad fish count (0 to 1000): 1001\n"}),
    [](const testing::TestParamInfo<AtOnceCase>& info) { return info.param.Name; });

// On its own window, the renderer leaves idle blanking to the system: the X server's screen
// saver comes on while it runs.
TEST_F(LinuxHackTest, OwnWindowLetsTheServersScreenSaverStart) {
    ASSERT_EQ(RunCommand({"xset", "s", "3"},
                         ProcessEnvironment::Inherited().Set("DISPLAY", Xvfb.DisplayName()))
                  .ExitCode,
              0);
    Renderer.emplace(std::vector<std::string>{RendererPath}, Environment());
    XClient client(Xvfb.DisplayName());
    ASSERT_TRUE(client.WaitForWindow("Tavren_Quorin", SceneDeadline));
    client.CountTitleSets(*client.FindWindows("Tavren_Quorin").begin());
    ASSERT_TRUE(client.WaitForTitleSets(1, SceneDeadline)) << "the frame loop did not start";
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    const bool saverOn = WaitUntil(
        [&] {
            XScreenSaverQueryInfo(Connection, DefaultRootWindow(Connection), info);
            return info->state == ScreenSaverOn;
        },
        20s, 200ms);
    XFree(info);
    EXPECT_TRUE(saverOn);
    EXPECT_TRUE(Renderer->IsRunning());
}

} // namespace
} // namespace tavren::e2e
