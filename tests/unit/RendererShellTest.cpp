/*
 * Tests the renderer shell against one fake that acts as its platform, cursor and scene hooks, and
 * records each call as a string so a test can compare the whole sequence. A scripted queue drives
 * PollEvent: event steps are handed to the shell's event sink, while frame steps make PollEvent
 * report an empty queue so the shell draws, and each swap or wait moves the fake clock. When the
 * script runs out, the fake itself asks the window to close, so RanOutOfScript separates runs
 * stopped that way from runs the shell ended by its own rules. Further tests cover FramePacer
 * timing, LayOutMonitors and WindowSamples.
 */
#include "Boids/RendererShell.h"
#include "Boids/MonitorLayout.h"
#include "Boids/Multisampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace tavren {
namespace {

// The cursor reading at opening; Frame(dx, dy) offsets are measured from here, so exit tests see
// movement relative to this point.
constexpr ScreenPoint Start{500, 400};
// The primary monitor left of another, as Windows places it.
constexpr ScreenRect Primary{-1024, 0, 1024, 768};
// Used only as a non-primary monitor in the multi-view test.
constexpr ScreenRect Other{0, 0, 1920, 1080};

// One step of a scripted run: an event, or an empty queue (a frame is drawn) with the cursor
// where the frame's exit test will find it.
struct ScriptStep {
    // True for a frame step, whose Cursor is used; false for an event step, whose Event is
    // delivered.
    bool IsFrame = false;
    RendererEvent Event;
    // Read only for frame steps; Event() leaves it at its default.
    ScreenPoint Cursor = Start;
};

// With no argument the cursor stays at Start, so the frame never trips the cursor exit test.
ScriptStep Frame(ScreenPoint cursor = Start) {
    return {true, {}, cursor};
}
// For example, Frame(31, 31) puts the cursor at 531,431.
ScriptStep Frame(int32_t dx, int32_t dy) {
    return Frame({Start.X + dx, Start.Y + dy});
}
ScriptStep Event(RendererEvent event) {
    return {false, event, {}};
}

// Formats "WxH at X,Y" to match the Open strings in the expected call lists, e.g. Primary gives
// "1024x768 at -1024,0".
std::string Text(const ScreenRect& rect) {
    return std::to_string(rect.Width) + "x" + std::to_string(rect.Height) + " at " +
           std::to_string(rect.X) + "," + std::to_string(rect.Y);
}

// A clock at a number of seconds that the test sets.
class FakeClock final : public ClockSource {
public:
    // Seconds; starts at 100 so that no reading is zero.
    double Now = 100;
    bool CounterFrequency(int64_t& frequency) override {
        // One billion counts per second makes CounterReading nanoseconds: Now = 100.004 reads
        // 100004000000.
        frequency = 1'000'000'000;
        return true;
    }
    int64_t CounterReading() override { return std::llround(Now * 1e9); }
    // Truncated to whole milliseconds in 32 bits.
    uint32_t MillisecondTime() override { return static_cast<uint32_t>(Now * 1000); }
};

// Records every call in order. When the script runs out it asks the run to close, so a test
// can tell a run that ended by its own rules from one that was stopped.
class FakePlatform final : public RendererPlatform, public RendererCursor, public SceneHooks {
public:
    std::vector<std::string> Calls;
    std::deque<ScriptStep> Script;
    // One monitor, the primary, unless a test gives more.
    std::vector<Monitor> MonitorList = {{Primary, true}};
    // Makes Open return false after it has recorded the call.
    bool OpenFails = false;
    bool RanOutOfScript = false;
    // Counts DrawScene calls only; DrawView for extra views does not add to it.
    int Frames = 0;

    void Record(const std::string& call) { Calls.push_back(call); }

    std::vector<Monitor> Monitors() override {
        Record("Monitors");
        return MonitorList;
    }
    // Records each view rectangle, then the title, title reset period and surface
    // colour/depth/sample bits, as in "32/16/4". It keeps the sink that PollEvent delivers to.
    bool Open(const WindowRequest& request, const MonitorLayout& layout,
              RendererEventSink& events) override {
        std::string views;
        for (const ScreenRect& view : layout.Views) {
            views += (views.empty() ? "" : ", ") + Text(view);
        }
        const SurfaceRequest& surface = request.Surface;
        Record("Open " + views + ", \"" + request.Title + "\" reset every " +
               std::to_string(request.TitleResetMilliseconds) + " ms, " +
               std::to_string(surface.ColourBits) + "/" + std::to_string(surface.DepthBits) + "/" +
               std::to_string(surface.Samples));
        Events = &events;
        return !OpenFails;
    }
    void Close() override { Record("Close"); }
    void SelectView(size_t view) override { Record("Select " + std::to_string(view)); }
    // Returns true after delivering an event and false for a frame step. An exhausted script
    // delivers CloseRequested on every call from then on.
    bool PollEvent() override {
        if (Script.empty()) {
            RanOutOfScript = true;
            Events->OnRendererEvent(RendererEvent::CloseRequested());
            return true;
        }
        // Copied before pop_front, because pop_front destroys the front element and a reference to
        // it would dangle.
        const ScriptStep next = Script.front();
        Script.pop_front();
        if (next.IsFrame) {
            // The cursor changes only on frame steps, so the exit test after that frame reads the
            // position the step gave.
            Cursor = next.Cursor;
            return false;
        }
        Events->OnRendererEvent(next.Event);
        return true;
    }
    void SwapBuffers() override {
        Record("Swap");
        // Each swap stands in for one frame's draw time, which the pacer tests subtract from the
        // slot.
        Time.Now += FrameSeconds;
    }
    ClockSource& Clock() override { return Time; }
    // Records the requested wait and moves the clock by it, so the next pacer reading sees the
    // time as passed.
    void Wait(double seconds) override {
        Waits.push_back(seconds);
        Time.Now += seconds;
    }
    GlProcLoader GlProcedures() const override {
        // A captureless lambda that loads nothing; SetUpScene compares the loader it receives
        // against this one.
        return [](const char*) -> GlProcedure { return nullptr; };
    }

    ScreenPoint CursorPosition() override {
        Record("CursorPosition");
        return Cursor;
    }
    void ShowCursor(bool show) override { Record(show ? "ShowCursor" : "HideCursor"); }

    void ResizeScene(int32_t width, int32_t height) override {
        Record("Resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void ResizeView(size_t view, int32_t width, int32_t height) override {
        Record("Resize view " + std::to_string(view) + " " + std::to_string(width) + "x" +
               std::to_string(height));
    }
    void SetUpScene(GlProcLoader glProcedures) override {
        // "SetUpScene" is recorded only when the shell passes on this platform's loader.
        Record(glProcedures == GlProcedures() ? "SetUpScene" : "SetUpScene elsewhere");
    }
    void DrawScene() override {
        ++Frames;
        Record("Draw");
    }
    void DrawView(size_t view) override { Record("Draw view " + std::to_string(view)); }
    void FreeScene() override { Record("FreeScene"); }

    // The clock, moved on by each frame and each wait.
    FakeClock Time;
    // 4 ms per frame.
    double FrameSeconds = 0.004;
    std::vector<double> Waits;

private:
    RendererEventSink* Events = nullptr;
    // Begins at Start, so the opening CursorPosition read returns Start.
    ScreenPoint Cursor = Start;
};

class RendererShellTest : public testing::Test {
protected:
    FakePlatform Fake;
    // The fake serves as platform, hooks and cursor; tests that build a shell without .Cursor
    // check that the cursor is never touched.
    RendererShell Shell{Fake, Fake, {.Cursor = &Fake}};

    // Loads the script and runs until the shell returns.
    void Run(std::vector<ScriptStep> script) {
        Fake.Script.assign(script.begin(), script.end());
        Shell.RunRenderer();
    }

    // The calls from the first frame on, without the exit tests' cursor readings.
    std::vector<std::string> CallsAfterOpening() const {
        std::vector<std::string> calls;
        // Skips the opening calls by count, so it is meaningful only when the window opened.
        for (size_t index = OpeningCalls.size(); index < Fake.Calls.size(); ++index) {
            if (Fake.Calls[index] != "CursorPosition") {
                calls.push_back(Fake.Calls[index]);
            }
        }
        return calls;
    }

    // Opening order: monitors, a window on the primary only with a 1000 ms title reset and 32/16/4
    // surface, a resize to the window size, scene setup, the start cursor reading, then hiding the
    // cursor.
    const std::vector<std::string> OpeningCalls = {
        "Monitors",
        "Open 1024x768 at -1024,0, \"Tavren_Quorin\" reset every 1000 ms, 32/16/4",
        "Resize 1024x768",
        "SetUpScene",
        "CursorPosition",
        "HideCursor"};
    // Teardown order: cursor shown again, window closed, scene freed last.
    const std::vector<std::string> ClosingCalls = {"ShowCursor", "Close", "FreeScene"};
};

TEST_F(RendererShellTest, OpensDrawsAndTearsDownInOrder) {
    // A move of 31 on both axes ends the run after its single frame.
    Run({Frame(31, 31)});

    std::vector<std::string> expected = OpeningCalls;
    // After each swap the shell reads the cursor for the exit test.
    expected.insert(expected.end(), {"Draw", "Swap", "CursorPosition"});
    expected.insert(expected.end(), ClosingCalls.begin(), ClosingCalls.end());
    EXPECT_EQ(Fake.Calls, expected);
    EXPECT_EQ(Shell.WindowWidth, Primary.Width);
    EXPECT_EQ(Shell.WindowHeight, Primary.Height);
    // StartCursorPos holds the reading taken at opening.
    EXPECT_EQ(Shell.StartCursorPos.X, Start.X);
    EXPECT_EQ(Shell.StartCursorPos.Y, Start.Y);
    EXPECT_FALSE(Fake.RanOutOfScript);
}

struct CursorCase {
    const char* Name;
    int32_t Dx;
    int32_t Dy;
    bool EndsRun;
};

class CursorExitTest : public RendererShellTest, public testing::WithParamInterface<CursorCase> {};

TEST_P(CursorExitTest, EndsOnlyBeyondThirtyPixelsOnBothAxes) {
    const CursorCase cursor = GetParam();
    // The trailing Frame() lets a run that does not end draw a second frame and then run out of
    // script.
    Run({Frame(cursor.Dx, cursor.Dy), Frame()});

    EXPECT_EQ(Fake.Frames, cursor.EndsRun ? 1 : 2);
    EXPECT_EQ(Fake.RanOutOfScript, !cursor.EndsRun);
}

// The run ends only when the cursor is more than 30 pixels away on both axes: (30,30), (31,30) and
// (200,0) continue; (31,-31) and (200,31) end.
INSTANTIATE_TEST_SUITE_P(Offsets, CursorExitTest,
                         testing::Values(CursorCase{"Exactly30Both", 30, 30, false},
                                         CursorCase{"Beyond30Both", 31, 31, true},
                                         CursorCase{"Beyond30BothUpLeft", -31, -31, true},
                                         CursorCase{"Beyond30BothDownRight", 31, -31, true},
                                         CursorCase{"FarRightLevel", 200, 0, false},
                                         CursorCase{"FarUpOnly", 0, -200, false},
                                         CursorCase{"Beyond30RightOnly", 31, 30, false},
                                         CursorCase{"FarRightBeyond30Down", 200, 31, true}),
                         [](const testing::TestParamInfo<CursorCase>& info) {
                             // The case name becomes the test name suffix.
                             return info.param.Name;
                         });

TEST_F(RendererShellTest, LevelMoveThenVerticalMoveEndsAfterTheNextFrame) {
    // Two level moves of 200 do not end the run; the third frame, at (200,-31), is beyond 30 on
    // both axes, so the run ends after it and the fourth frame is never drawn.
    Run({Frame(200, 0), Frame(200, 0), Frame(200, -31), Frame()});

    EXPECT_EQ(Fake.Frames, 3);
    EXPECT_FALSE(Fake.RanOutOfScript);
}

TEST_F(RendererShellTest, EscapePressedAndReleasedWithinAFrameDoesNotEndTheRun) {
    // Escape pressed and released between two frames leaves the run going, so both frames are
    // drawn and the script runs out.
    Run({Frame(), Event(RendererEvent::KeyDown(RendererKey::Escape)),
         Event(RendererEvent::KeyUp(RendererKey::Escape)), Frame()});

    EXPECT_EQ(Fake.Frames, 2);
    EXPECT_TRUE(Fake.RanOutOfScript);
}

TEST_F(RendererShellTest, EscapeHeldEndsTheRunAfterTheNextFrame) {
    // With Escape still down, the next frame is drawn (two in all) and the run ends before the
    // third.
    Run({Frame(), Event(RendererEvent::KeyDown(RendererKey::Escape)), Frame(), Frame()});

    EXPECT_EQ(Fake.Frames, 2);
    EXPECT_FALSE(Fake.RanOutOfScript);
}

TEST_F(RendererShellTest, CloseRequestQuitsBeforeAnotherFrame) {
    // A close request after the first frame ends the run straight into teardown, with no second
    // draw.
    Run({Frame(), Event(RendererEvent::CloseRequested()), Frame()});

    EXPECT_EQ(Fake.Frames, 1);
    EXPECT_FALSE(Fake.RanOutOfScript);
    std::vector<std::string> expected = {"Draw", "Swap"};
    expected.insert(expected.end(), ClosingCalls.begin(), ClosingCalls.end());
    EXPECT_EQ(CallsAfterOpening(), expected);
}

TEST_F(RendererShellTest, SizeEventReachesResizeSceneUnchanged) {
    // Sizes go to ResizeScene exactly as given, including a zero height; with no frame steps,
    // nothing is drawn before the script runs out.
    Run({Event(RendererEvent::Resized(800, 0)), Event(RendererEvent::Resized(65535, 65535))});

    EXPECT_EQ(Fake.Calls[OpeningCalls.size()], "Resize 800x0");
    EXPECT_EQ(Fake.Calls[OpeningCalls.size() + 1], "Resize 65535x65535");
    EXPECT_EQ(Fake.Frames, 0);
}

TEST_F(RendererShellTest, AWindowThatDoesNotOpenIsNeitherDrawnNorClosed) {
    // The fake's Open reports failure after recording.
    Fake.OpenFails = true;
    Run({Frame(), Frame()});

    // Only Monitors and Open are recorded: no resize, scene setup, cursor calls, Close or
    // FreeScene.
    EXPECT_EQ(Fake.Calls, std::vector<std::string>(OpeningCalls.begin(), OpeningCalls.begin() + 2));
}

TEST(RendererShellOnAnotherWindowTest, EndsOnlyWhenAskedWithoutTouchingTheCursor) {
    FakePlatform fake;
    WindowRequest window = RendererWindowRequest();
    // A zero title reset must reach Open unchanged, as the last check reads.
    window.TitleResetMilliseconds = 0;
    // No cursor is given, so cursor moves and Escape must not end the run; only the close request
    // does, after three frames.
    RendererShell shell(fake, fake, {.Window = window});
    fake.Script = {Frame(200, 200),
                   Event(RendererEvent::KeyDown(RendererKey::Escape)),
                   Frame(),
                   Frame(),
                   Event(RendererEvent::CloseRequested()),
                   Frame()};
    shell.RunRenderer();

    EXPECT_EQ(fake.Frames, 3);
    EXPECT_FALSE(fake.RanOutOfScript);
    for (const std::string& call : fake.Calls) {
        // Covers CursorPosition, ShowCursor and HideCursor.
        EXPECT_EQ(call.find("Cursor"), std::string::npos) << call;
    }
    EXPECT_NE(fake.Calls[1].find("reset every 0 ms"), std::string::npos) << fake.Calls[1];
}

TEST_F(RendererShellTest, WithoutAPacerFramesFollowEachOtherAtOnce) {
    // Without a pacer the shell never calls Wait.
    Run({Frame(), Frame(), Frame()});
    EXPECT_EQ(Fake.Frames, 3);
    EXPECT_TRUE(Fake.Waits.empty());
}

TEST(PacedShellTest, WaitsBetweenFramesOnThePlatformsClockAndNotAfterTheLast) {
    FakePlatform fake;
    // FramePacer(50) gives 20 ms slots.
    RendererShell shell(fake, fake, {.Cursor = &fake, .Pacer = FramePacer(50)});
    // The fourth frame ends the run with a cursor move, so no wait follows it.
    fake.Script = {Frame(), Frame(), Frame(), Frame(31, 31)};
    shell.RunRenderer();
    EXPECT_EQ(fake.Frames, 4);
    // The first frame starts the schedule; each later one is held to 20 ms after the one before.
    ASSERT_EQ(fake.Waits.size(), 2u);
    EXPECT_NEAR(fake.Waits[0], 0.020 - fake.FrameSeconds, 1e-9);
    EXPECT_NEAR(fake.Waits[1], 0.020 - fake.FrameSeconds, 1e-9);
}

// Frames per second over a minute of frames that each take `drawSeconds` to draw and are then
// shown at the display's next refresh (at once for a driver that ignores the swap interval).
double PacedFrameRate(double refreshHz, double drawSeconds) {
    // Default pacer; the bounds below show it aims at about 60 frames per second.
    FramePacer pacer;
    double now = 0;
    int frames = 0;
    while (now < 60) {
        now += drawSeconds;
        // A zero refresh models a driver that shows the frame at once.
        if (refreshHz > 0) {
            // Rounds up to the next refresh tick; the 1e-9 keeps a time already on a tick from
            // being pushed a whole period. At 60 Hz, 0.0005 s becomes 1/60 s.
            now = std::ceil(now * refreshHz - 1e-9) / refreshHz;
        }
        ++frames;
        now += pacer.WaitAfterFrame(now);
    }
    // Frames over elapsed seconds.
    return frames / now;
}

TEST(FramePacerTest, TheSchoolSwimsAtOneSpeedOnEveryDisplay) {
    // Each refresh rate and draw time must give between 45 and about 60.6 frames per second.
    for (const double refresh : {60.0, 75.0, 120.0, 144.0, 165.0, 240.0, 0.0}) {
        for (const double draw : {0.0005, 0.004, 0.011}) {
            const double rate = PacedFrameRate(refresh, draw);
            EXPECT_LE(rate, 60.0 * 1.01) << refresh << " Hz, " << draw;
            EXPECT_GE(rate, 60.0 * 0.75) << refresh << " Hz, " << draw;
        }
    }
}

TEST(FramePacerTest, AMachineThatCannotKeepUpDrawsBackToBack) {
    FramePacer pacer;
    double now = 0;
    for (int frame = 0; frame < 100; ++frame) {
        // 25 ms per frame is longer than the default slot, so no wait is ever asked for.
        now += 0.025;
        EXPECT_EQ(pacer.WaitAfterFrame(now), 0) << frame;
    }
}

TEST(FramePacerTest, ALateFrameIsNotMadeUpFor) {
    // 10 ms slots. The first frame at 1.000 starts the schedule with no wait, and the frame at
    // 1.004 waits 0.006 to reach 1.010.
    FramePacer pacer(100);
    EXPECT_EQ(pacer.WaitAfterFrame(1.000), 0);
    EXPECT_NEAR(pacer.WaitAfterFrame(1.004), 0.006, 1e-9);
    // Shown at 1.010 as due; the next is drawn late, at 1.050: the schedule starts again there
    // instead of hurrying three frames through.
    EXPECT_EQ(pacer.WaitAfterFrame(1.050), 0);
    // The restarted schedule puts the next frame at 1.060, so 1.052 waits 0.008.
    EXPECT_NEAR(pacer.WaitAfterFrame(1.052), 0.008, 1e-9);
}

// The primary comes first, then the others in reported order. Rectangles repeating an earlier one
// and zero-size monitors are dropped. With no primary, the first reported leads, and no monitors
// give an empty layout.
TEST(MonitorLayoutTest, EveryMonitorGetsAViewThePrimaryFirst) {
    struct Case {
        const char* What;
        std::vector<Monitor> Monitors;
        MonitorLayout Expected;
    };
    // Rectangles are X, Y, Width, Height, as Text reads them.
    const Case cases[] = {
        {"one monitor", {{{0, 0, 1920, 1080}, true}}, {{{0, 0, 1920, 1080}}}},
        {"primary second, the other left of it at negative x",
         {{{-1280, 0, 1280, 1024}, false}, {{0, 0, 2560, 1440}, true}},
         {{{0, 0, 2560, 1440}, {-1280, 0, 1280, 1024}}}},
        {"primary not at the origin, mixed sizes, one above",
         {{{0, 0, 1024, 768}, false},
          {{1024, -200, 3840, 2160}, true},
          {{1024, -1280, 1024, 1080}, false}},
         {{{1024, -200, 3840, 2160}, {0, 0, 1024, 768}, {1024, -1280, 1024, 1080}}}},
        {"none marked primary: the first",
         {{{-1920, 0, 1920, 1080}, false}, {{0, 0, 1920, 1080}, false}},
         {{{-1920, 0, 1920, 1080}, {0, 0, 1920, 1080}}}},
        {"a mirrored copy of the primary, one of another monitor, and an empty one",
         {{{0, 0, 1920, 1080}, true},
          {{1920, 0, 1280, 1024}, false},
          {{0, 0, 1920, 1080}, false},
          {{1920, 0, 1280, 1024}, false},
          {{3200, 0, 0, 0}, false}},
         {{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}}},
        {"no monitor reported", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayOutMonitors(c.Monitors), c.Expected) << c.What;
    }
}

// Four samples only when four are asked for and offered and the renderer string is not one of the
// listed software renderers or empty; otherwise one, including when 1 or 0 is asked for.
TEST(MultisamplingTest, FourSamplesOnlyWhereTheGlDrawsInHardwareAndOffersThem) {
    const struct {
        const char* Renderer;
        int32_t Asked;
        bool Offered;
        int32_t Samples;
    } cases[] = {
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 4, true, 4},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", 4, true, 4},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4, true, 4},
        {"Intel(R) UHD Graphics 620", 4, false, 1},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, true, 1},
        {"softpipe", 4, true, 1},
        {"GDI Generic", 4, true, 1},
        {"Google SwiftShader", 4, true, 1},
        {"Microsoft Basic Render Driver", 4, true, 1},
        {"", 4, true, 1},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 1, true, 1},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 0, true, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowSamples(c.Asked, c.Renderer, c.Offered), c.Samples)
            << '"' << c.Renderer << "\", " << c.Asked << " asked, offered " << c.Offered;
    }
}

// The primary, reported second, becomes view 0, and the others follow as views 1 and 2 in reported
// order.
TEST(RendererShellViewsTest, EachFrameStepsOnceInTheFirstViewAndShowsEveryView) {
    FakePlatform fake;
    fake.MonitorList = {{Other, false}, {Primary, true}, {{0, 1080, 1080, 1920}, false}};
    RendererShell shell(fake, fake, {.Cursor = &fake});
    // The third argument routes the first resize to ResizeView for view 2; without it, the resize
    // goes to ResizeScene.
    fake.Script = {Frame(), Event(RendererEvent::Resized(800, 600, 2)),
                   Event(RendererEvent::Resized(640, 480)), Frame(31, 31)};
    shell.RunRenderer();

    // A frame draws the scene once in view 0, then selects, draws and swaps each other view, and
    // ends by selecting view 0 again before the cursor test.
    const std::vector<std::string> frame = {"Draw",        "Swap", "Select 1",
                                            "Draw view 1", "Swap", "Select 2",
                                            "Draw view 2", "Swap", "Select 0"};
    std::vector<std::string> expected = {
        "Monitors",
        "Open 1024x768 at -1024,0, 1920x1080 at 0,0, 1080x1920 at 0,1080, \"Tavren_Quorin\" "
        "reset every 1000 ms, 32/16/4",
        "Resize 1024x768",
        "Resize view 1 1920x1080",
        "Resize view 2 1080x1920",
        "SetUpScene",
        "CursorPosition",
        "HideCursor"};
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.insert(expected.end(), {"CursorPosition", "Resize view 2 800x600", "Resize 640x480"});
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.insert(expected.end(), {"CursorPosition", "ShowCursor", "Close", "FreeScene"});
    EXPECT_EQ(fake.Calls, expected);
    EXPECT_EQ(shell.Views, 3u);
    EXPECT_FALSE(fake.RanOutOfScript);
}

TEST(RendererShellViewsTest, NoMonitorOpensNoWindow) {
    FakePlatform fake;
    // One zero-size monitor leaves no view, so the shell stops after asking for monitors.
    fake.MonitorList = {{{0, 0, 0, 0}, true}};
    RendererShell shell(fake, fake, {.Cursor = &fake});
    shell.RunRenderer();
    EXPECT_EQ(fake.Calls, std::vector<std::string>{"Monitors"});
}

} // namespace
} // namespace tavren
