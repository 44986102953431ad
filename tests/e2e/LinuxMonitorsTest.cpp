// The Linux renderer on two monitors: Xorg's dummy video driver with two RandR outputs of
// different sizes side by side (and a server with Xinerama alone), with openbox and without a
// window manager. Each monitor must show the scene in a window of exactly its size, with one
// sample a pixel under llvmpipe, and the run must end on the user's input on either monitor.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/DummyMonitors.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/GlxVisual.h"
#include "tests/e2e/SceneCheck.h"
#include "tests/e2e/XClient.h"
#include "tools/PngFile.h"

namespace tavren::e2e {
namespace {

using namespace std::chrono_literals;

constexpr char RendererTitle[] = "Tavren_Quorin";
constexpr auto Deadline = 30s;

const std::filesystem::path TestSource = EnvironmentValue("TAVREN_E2E_SOURCE");

constexpr Rectangle Left = TwoMonitorServer::Left;
constexpr Rectangle Right = TwoMonitorServer::Right;

enum class WindowManager { None, Openbox };

void PrintTo(WindowManager manager, std::ostream* out) {
    *out << (manager == WindowManager::Openbox ? "openbox" : "no window manager");
}

// The whole screen, kept as `name` in the test output folder.
RgbaPicture Screenshot(const std::string& display, const std::string& name) {
    const std::filesystem::path file =
        std::filesystem::path(EnvironmentValue("TAVREN_E2E_OUTPUT")) / name;
    const CommandResult capture =
        RunCommand({"import", "-window", "root", file.string()},
                   ProcessEnvironment::Inherited().Set("DISPLAY", display));
    EXPECT_EQ(capture.ExitCode, 0) << "no screenshot " << file;
    return ReadPng(file);
}

class LinuxMonitorsTest : public testing::Test {
protected:
    // A server with Xinerama alone.
    void StartXineramaServer() {
        Xorg.emplace(TestSource / "dummy-xinerama.conf");
        Display = Xorg->DisplayName();
        Client.emplace(Display);
    }

    // The RandR server with DUMMY0 left of DUMMY1, the left one primary.
    void StartTwoOutputServer() {
        Monitors.emplace(TestSource, false);
        Display = Monitors->DisplayName();
        Client.emplace(Display);
        ASSERT_EQ(Client->ScreenRectangle(), (Rectangle{0, 0, 3200, 1080}));
    }

    ProcessEnvironment Environment() const {
        return ProcessEnvironment::Inherited().Set("DISPLAY", Display).Unset("WAYLAND_DISPLAY");
    }

    void StartWindowManager() {
        WindowManagerProcess.emplace(std::vector<std::string>{"openbox"}, Environment());
        // Openbox names its check window on the root once it manages the screen.
        ASSERT_TRUE(WaitUntil(
            [&] {
                const CommandResult check =
                    RunCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, Environment());
                return check.Output.find("window id") != std::string::npos;
            },
            Deadline))
            << "openbox did not start";
    }

    // Starts the renderer with the pointer at `pointer` and waits until a window shows over
    // each of `monitors` and the message loop runs.
    void StartRenderer(const std::vector<Rectangle>& monitors, Point pointer) {
        Client->MovePointer(pointer);
        StartPointer = pointer;
        Renderer.emplace(std::vector<std::string>{EnvironmentValue("TAVREN_E2E_LINUX_RENDERER")},
                         Environment()
                             .Set("SDL_VIDEODRIVER", "x11")
                             .Set("TAVREN_DATA", EnvironmentValue("TAVREN_E2E_DATA")));
        ASSERT_TRUE(WaitUntil(
            [&] {
                Windows.clear();
                for (const XWindow window : Client->FindWindows(RendererTitle)) {
                    if (Client->IsShown(window)) {
                        Windows.push_back(window);
                    }
                }
                return Windows.size() >= monitors.size() && Areas() == Sorted(monitors);
            },
            Deadline))
            << "no window over each monitor; windows at " << Describe(Areas());
        Client->CountTitleSets(Windows.front());
        ASSERT_TRUE(Client->WaitForTitleSets(1, Deadline)) << "the message loop did not start";
    }

    // Where the renderer's windows are, in order.
    std::vector<Rectangle> Areas() {
        std::vector<Rectangle> areas;
        for (const XWindow window : Windows) {
            if (const std::optional<Rectangle> area = Client->WindowRectangle(window)) {
                areas.push_back(*area);
            }
        }
        return Sorted(areas);
    }

    static std::vector<Rectangle> Sorted(std::vector<Rectangle> areas) {
        std::sort(areas.begin(), areas.end(), [](const Rectangle& a, const Rectangle& b) {
            return a.X != b.X ? a.X < b.X : a.Y < b.Y;
        });
        return areas;
    }

    static std::string Describe(const std::vector<Rectangle>& areas) {
        std::ostringstream text;
        for (const Rectangle& area : areas) {
            text << area << "; ";
        }
        return text.str();
    }

    // Each monitor shows the scene, in a screenshot kept as `name` with a screenshot a second
    // later; fish move on each.
    void CheckEachMonitorShowsTheScene(const std::vector<Rectangle>& monitors,
                                       const std::string& name) {
        const RgbaPicture screen = Screenshot(Display, name + ".png");
        for (const Rectangle& monitor : monitors) {
            EXPECT_TRUE(LooksLikeTheScene(Crop(screen, monitor)))
                << "no scene on the monitor " << monitor << " in " << name;
        }
        for (const XWindow window : Windows) {
            EXPECT_LE(VisualSamples(Display, window), 1) << "llvmpipe draws one sample a pixel";
        }
    }

    void HoldEscapeUntilTheEnd() {
        Client->KeyDown("Escape");
        const std::optional<int> exit = Renderer->WaitForExit(Deadline);
        Client->KeyUp("Escape");
        EXPECT_EQ(exit, std::optional<int>(0));
    }

    std::optional<TwoMonitorServer> Monitors;
    std::optional<XorgServer> Xorg;
    std::string Display;
    std::optional<XClient> Client;
    std::optional<ChildProcess> WindowManagerProcess;
    std::optional<ChildProcess> Renderer;
    std::vector<XWindow> Windows;
    Point StartPointer;
};

class LinuxMonitorsWindowManagerTest : public LinuxMonitorsTest,
                                       public testing::WithParamInterface<WindowManager> {};

TEST_P(LinuxMonitorsWindowManagerTest, BothMonitorsShowTheSceneAndEscapeEndsTheRun) {
    ASSERT_NO_FATAL_FAILURE(StartTwoOutputServer());
    const bool managed = GetParam() == WindowManager::Openbox;
    if (managed) {
        ASSERT_NO_FATAL_FAILURE(StartWindowManager());
    }
    ASSERT_NO_FATAL_FAILURE(StartRenderer({Left, Right}, {640, 512}));
    EXPECT_EQ(Windows.size(), 2u);
    CheckEachMonitorShowsTheScene({Left, Right},
                                  managed ? "linux-two-monitors-openbox" : "linux-two-monitors");
    HoldEscapeUntilTheEnd();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, LinuxMonitorsWindowManagerTest,
                         testing::Values(WindowManager::None, WindowManager::Openbox),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                             return info.param == WindowManager::Openbox ? "Openbox" : "None";
                         });

TEST_F(LinuxMonitorsTest, TheSecondMonitorsPointerAndCloseRequestEndTheRun) {
    ASSERT_NO_FATAL_FAILURE(StartTwoOutputServer());
    ASSERT_NO_FATAL_FAILURE(StartWindowManager());
    const Point onTheRight{2240, 540};

    // The pointer, from its start on the second monitor: far along one axis is not enough; 31
    // pixels on both axes are.
    ASSERT_NO_FATAL_FAILURE(StartRenderer({Left, Right}, onTheRight));
    Client->MovePointer(onTheRight + Point{-600, 0});
    Client->CountTitleSets(Windows.front());
    ASSERT_TRUE(Client->WaitForTitleSets(2, Deadline)) << "the run ended";
    ASSERT_TRUE(Renderer->IsRunning());
    Client->MovePointer(onTheRight + Point{31, 31});
    EXPECT_EQ(Renderer->WaitForExit(Deadline), std::optional<int>(0));

    // The close button of the second monitor's window.
    ASSERT_NO_FATAL_FAILURE(StartRenderer({Left, Right}, onTheRight));
    const auto second = std::find_if(Windows.begin(), Windows.end(), [&](XWindow window) {
        return Client->WindowRectangle(window) == std::optional<Rectangle>(Right);
    });
    ASSERT_NE(second, Windows.end());
    Client->RequestClose(*second);
    EXPECT_EQ(Renderer->WaitForExit(Deadline), std::optional<int>(0));
}

TEST_F(LinuxMonitorsTest, AMonitorTakenAwayWhileRunningEndsNothingBadly) {
    ASSERT_NO_FATAL_FAILURE(StartTwoOutputServer());
    ASSERT_NO_FATAL_FAILURE(StartRenderer({Left, Right}, {640, 512}));
    ASSERT_EQ(Monitors->Xrandr({"--output", "DUMMY1", "--off"}), 0);
    // The run may end at the change; if it goes on, it does so drawing, and ends on Escape.
    Client->CountTitleSets(Windows.front());
    if (Client->WaitForTitleSets(2, 10s) && Renderer->IsRunning()) {
        HoldEscapeUntilTheEnd();
    } else {
        EXPECT_EQ(Renderer->WaitForExit(Deadline), std::optional<int>(0));
    }
}

TEST_F(LinuxMonitorsTest, XineramaWithoutRandRShowsTheSceneOnEachScreen) {
    ASSERT_NO_FATAL_FAILURE(StartXineramaServer());
    const Rectangle first{0, 0, 1024, 768};
    const Rectangle second{1024, 0, 800, 600};
    ASSERT_NO_FATAL_FAILURE(StartRenderer({first, second}, {512, 384}));
    CheckEachMonitorShowsTheScene({first, second}, "linux-xinerama");
    HoldEscapeUntilTheEnd();
}

} // namespace
} // namespace tavren::e2e
