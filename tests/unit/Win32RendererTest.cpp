// The Win32 renderer's window, checked on every platform: its window procedure message by
// message, and the order in which it opens and closes.
#include "Boids/platform/win32/RendererMessages.h"
#include "Boids/platform/win32/RendererWindowSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavren::win32 {
namespace {

// Messages the window procedure leaves to Windows.
constexpr uint32_t WmPaint = 0x000F;
constexpr uint32_t WmMouseMove = 0x0200;
constexpr uint32_t WmSysCommand = 0x0112;

// The LParam of WM_SIZE: the client width in the low word, the height in the high word.
constexpr intptr_t ClientSize(uint16_t width, uint16_t height) {
    // The shift is done on a uint32_t, so a height of 65535 fills the high word without
    // overflowing an int; for example, ClientSize(1024, 768) is 768 << 16 | 1024, which is
    // 0x03000400.
    return static_cast<intptr_t>(static_cast<uint32_t>(height) << 16 | width);
}

TEST(RendererMessagesTest, AnswersEachMessageAsTheWindowProcedureMust) {
    // `handled` is the answer with nothing set. `toDefault` differs from it only in its fourth
    // field, the field that every message left to Windows in the table expects.
    const RendererMessageAnswer handled{};
    const RendererMessageAnswer toDefault{std::nullopt, false, false, true};
    // The WM_SIZE rows check each word alone and both at their top value. Only Escape and only the
    // title's timer produce something, while other keys, a code past 255 and other timers come
    // back as `handled`. WM_DISPLAYCHANGE is the one row that both asks to close and goes on to
    // Windows.
    const struct {
        const char* What;
        uint32_t Message;
        uintptr_t WParam;
        intptr_t LParam;
        RendererMessageAnswer Expected;
    } cases[] = {
        {"WM_CREATE", WmCreate, 0, 0, handled},
        {"WM_SIZE", WmSize, 0, ClientSize(1024, 768), {RendererEvent::Resized(1024, 768)}},
        {"WM_SIZE, no height", WmSize, 0, ClientSize(800, 0), {RendererEvent::Resized(800, 0)}},
        {"WM_SIZE, both words full",
         WmSize,
         0,
         ClientSize(65535, 65535),
         {RendererEvent::Resized(65535, 65535)}},
        {"WM_CLOSE", WmClose, 0, 0, {RendererEvent::CloseRequested(), true}},
        {"WM_KEYDOWN Escape",
         WmKeyDown,
         VkEscape,
         0x00010001,
         {RendererEvent::KeyDown(RendererKey::Escape)}},
        {"WM_KEYUP Escape",
         WmKeyUp,
         VkEscape,
         static_cast<intptr_t>(0xC0010001),
         {RendererEvent::KeyUp(RendererKey::Escape)}},
        {"WM_KEYDOWN A", WmKeyDown, 'A', 0, handled},
        {"WM_KEYUP A", WmKeyUp, 'A', 0, handled},
        {"WM_KEYDOWN beyond the key codes", WmKeyDown, 256, 0, handled},
        {"WM_TIMER of the title", WmTimer, TitleTimerId, 0, {std::nullopt, false, true}},
        {"WM_TIMER of another timer", WmTimer, 2, 0, handled},
        {"WM_DISPLAYCHANGE",
         WmDisplayChange,
         32,
         ClientSize(1920, 1080),
         {RendererEvent::CloseRequested(), true, false, true}},
        {"WM_PAINT", WmPaint, 0, 0, toDefault},
        {"WM_MOUSEMOVE", WmMouseMove, 0, ClientSize(31, 31), toDefault},
        {"WM_SYSCOMMAND", WmSysCommand, 0xF170, 2, toDefault},
    };
    for (const auto& c : cases) {
        // Streaming `What` names the row that failed, because every row shares this one assertion.
        EXPECT_EQ(AnswerRendererMessage(c.Message, c.WParam, c.LParam), c.Expected) << c.What;
    }
}

// Records the steps; one of them may fail.
struct RecordedSteps {
    // Every step is appended here in call order, including the one that fails, so the tests can
    // find where a failure happened.
    std::vector<std::string> Calls;
    // This is the name of the one step that answers false.
    std::string Failing;

    // The name is recorded before the comparison, so a failing step still appears in Calls.
    bool Step(const char* name) {
        Calls.emplace_back(name);
        return Failing != name;
    }
    bool RegisterClasses() { return Step("RegisterClasses"); }
    bool CreateWindows() { return Step("CreateWindows"); }
    bool GetWindowDC() { return Step("GetWindowDC"); }
    bool SetPixelFormat() { return Step("SetPixelFormat"); }
    bool CreateContext() { return Step("CreateContext"); }
    // The steps declared void hand nothing back, so naming one of them in Failing changes only a
    // result that is thrown away.
    void StartTitleTimer() { Step("StartTitleTimer"); }
    void ShowWindow() { Step("ShowWindow"); }
    void DeleteContext() { Step("DeleteContext"); }
    void ReleaseDC() { Step("ReleaseDC"); }
    void DestroyWindows() { Step("DestroyWindows"); }
    void UnregisterClasses() { Step("UnregisterClasses"); }
};

// This is the order closing must take, both after a full open and after any failure past the first
// step.
const std::vector<std::string> ClosingSteps = {"DeleteContext", "ReleaseDC", "DestroyWindows",
                                               "UnregisterClasses"};

TEST(RendererWindowStepsTest, OpensAndClosesInOrder) {
    RecordedSteps steps;
    EXPECT_TRUE(OpenRendererWindowInOrder(steps));
    CloseRendererWindowInOrder(steps);

    std::vector<std::string> expected = {"RegisterClasses", "CreateWindows", "GetWindowDC",
                                         "SetPixelFormat",  "CreateContext", "StartTitleTimer",
                                         "ShowWindow"};
    // A full open followed by a close is the seven opening steps in order and then the four
    // closing steps.
    expected.insert(expected.end(), ClosingSteps.begin(), ClosingSteps.end());
    EXPECT_EQ(steps.Calls, expected);
}

// When the first step fails, nothing is undone, not even unregistering.
TEST(RendererWindowStepsTest, AClassThatDoesNotRegisterTouchesNothingElse) {
    RecordedSteps steps{{}, "RegisterClasses"};
    EXPECT_FALSE(OpenRendererWindowInOrder(steps));
    EXPECT_EQ(steps.Calls, std::vector<std::string>{"RegisterClasses"});
}

// For each failing step after the first, the calls after the failure must be the whole closing
// sequence. StartTitleTimer and ShowWindow are never reached.
TEST(RendererWindowStepsTest, ALaterFailureUndoesWhatExists) {
    for (const char* failing :
         {"CreateWindows", "GetWindowDC", "SetPixelFormat", "CreateContext"}) {
        RecordedSteps steps{{}, failing};
        EXPECT_FALSE(OpenRendererWindowInOrder(steps)) << failing;
        const auto failed = std::find(steps.Calls.begin(), steps.Calls.end(), failing);
        // ASSERT stops this test here, before `failed + 1` could be taken past the end.
        ASSERT_NE(failed, steps.Calls.end()) << failing;
        EXPECT_EQ(std::vector<std::string>(failed + 1, steps.Calls.end()), ClosingSteps) << failing;
    }
}

} // namespace
} // namespace tavren::win32
