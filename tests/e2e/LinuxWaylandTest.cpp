// The Linux renderer as a Wayland client: weston runs nested in the test's X server (its X11
// back end, drawing with pixman, its desktop shell with a panel), and the renderer opens its
// window of its own on weston. What weston shows is on the X server's screen, and the test's
// keys and pointer moves reach weston through it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/SceneCheck.h"
#include "tests/e2e/XClient.h"
#include "tools/PngFile.h"

namespace tavren::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Generous for a loaded machine: llvmpipe loads 35 pictures before the first frame.
constexpr auto SceneDeadline = 60s;
constexpr auto ExitDeadline = 10s;
constexpr char Socket[] = "tavren-e2e";
constexpr int Width = 800;
constexpr int Height = 600;
// Where the pointer is when the renderer starts: over weston's window, so that weston's
// pointer is there too.
constexpr Point StartPointer{Width / 2, Height / 2};

std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

class LinuxWaylandTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(RendererPath)) << "TAVREN_E2E_LINUX_RENDERER";
        // libwayland accepts only a runtime folder of the user's own, closed to others.
        ASSERT_EQ(chmod(Runtime.Path().c_str(), 0700), 0);
        const int log = open(WestonLog.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(log, 0);
        Weston.emplace(std::vector<std::string>{"weston", "--backend=x11-backend.so",
                                                "--use-pixman", "--width=" + std::to_string(Width),
                                                "--height=" + std::to_string(Height),
                                                std::string("--socket=") + Socket, "--idle-time=0",
                                                "--no-config"},
                       ProcessEnvironment::Inherited()
                           .Set("DISPLAY", Xvfb.DisplayName())
                           .Set("XDG_RUNTIME_DIR", Runtime.Path().string())
                           .Unset("WAYLAND_DISPLAY")
                           .Unset("WAYLAND_SOCKET"),
                       ChildDescriptors{log, log, {}});
        close(log);
        ASSERT_TRUE(Client.WaitForWindow("Weston Compositor - screen0", 30s))
            << "weston did not start:\n"
            << ReadText(WestonLog);
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(Runtime.Path() / Socket); }, 30s));
        Client.MovePointer(StartPointer);
    }

    void StartRenderer() {
        Renderer.emplace(std::vector<std::string>{RendererPath},
                         ProcessEnvironment::Inherited()
                             .Unset("DISPLAY")
                             .Set("WAYLAND_DISPLAY", Socket)
                             .Set("XDG_RUNTIME_DIR", Runtime.Path().string())
                             .Set("SDL_VIDEODRIVER", "wayland")
                             .Set("TAVREN_DATA", EnvironmentValue("TAVREN_E2E_DATA")));
    }

    RgbaPicture Screenshot(const std::string& name) {
        const fs::path file = fs::path(EnvironmentValue("TAVREN_E2E_OUTPUT")) / name;
        const CommandResult capture =
            RunCommand({"import", "-window", "root", file.string()},
                       ProcessEnvironment::Inherited().Set("DISPLAY", Xvfb.DisplayName()));
        return capture.ExitCode == 0 ? ReadPng(file) : RgbaPicture{};
    }

    // The scene over the whole of weston's output: nothing of weston's panel along the top.
    bool ShowsTheSceneFullScreen(const std::string& name) {
        const RgbaPicture shot = Screenshot(name);
        if (shot.Width != Width || shot.Height != Height || !LooksLikeTheScene(shot)) {
            return false;
        }
        int blue = 0;
        for (int column = 0; column < Width; ++column) {
            const uint8_t* pixel = &shot.Pixels[(4 * static_cast<size_t>(Width) + column) * 4];
            blue += pixel[2] > pixel[0] + 40;
        }
        return blue > Width * 3 / 4;
    }

    const std::string RendererPath = EnvironmentValue("TAVREN_E2E_LINUX_RENDERER");
    XvfbServer Xvfb{Width, Height};
    XClient Client{Xvfb.DisplayName()};
    TemporaryFolder Runtime{"tavren-wayland"};
    const fs::path WestonLog = Runtime.Path() / "weston.log";
    std::optional<ChildProcess> Weston;
    std::optional<ChildProcess> Renderer;
};

struct WaylandExitCase {
    const char* Name;
    // Escape held down, or else the pointer moved by 31 pixels on both axes.
    bool Escape;

    friend void PrintTo(const WaylandExitCase& exitCase, std::ostream* out) {
        *out << exitCase.Name;
    }
};

class LinuxWaylandExitTest : public LinuxWaylandTest,
                             public testing::WithParamInterface<WaylandExitCase> {};

TEST_P(LinuxWaylandExitTest, ShowsTheSceneFullScreenAndEndsWithExitCodeZero) {
    StartRenderer();
    const std::string shot = std::string("wayland-") + GetParam().Name + ".png";
    ASSERT_TRUE(WaitUntil([&] { return ShowsTheSceneFullScreen(shot); }, SceneDeadline, 500ms))
        << "no full-screen scene on weston (" << shot << ")";
    // The pointer was over the window from the start: that is no move.
    ASSERT_TRUE(Renderer->IsRunning());

    if (GetParam().Escape) {
        Client.KeyDown("Escape");
    } else {
        Client.MovePointer(StartPointer + Point{31, 31});
    }
    EXPECT_EQ(Renderer->WaitForExit(ExitDeadline), std::optional<int>(0));
    if (GetParam().Escape) {
        Client.KeyUp("Escape");
    }
}

INSTANTIATE_TEST_SUITE_P(UserActions, LinuxWaylandExitTest,
                         testing::Values(WaylandExitCase{"Escape", true},
                                         WaylandExitCase{"Move31x31", false}),
                         [](const testing::TestParamInfo<WaylandExitCase>& info) {
                             return info.param.Name;
                         });

} // namespace
} // namespace tavren::e2e
