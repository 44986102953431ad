/*
 * Drives the button through a view that logs each face drawn, caption change and click as one
 * word, so each test compares a single string. A table of cases sets a start state and a
 * mouse-down flag, fires one event or a short key sequence, and checks the state and log that
 * result. Separate tests cover a press dragged off a focused button, the disabled button and the
 * first read of Enabled. Others cover the property bag round trip and the face's piece sizes and
 * gradient colours.
 */
#include "saver/Command.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tavren::saver {
namespace {

// Readable names for the log; the "?" after the switch is reached only by a value outside the six
// listed faces.
const char* FaceName(CommandFace face) {
    switch (face) {
    case CommandFace::Normal:
        return "Normal";
    case CommandFace::HighLight:
        return "HighLight";
    case CommandFace::HighLightSelect:
        return "HighLightSelect";
    case CommandFace::Pressed:
        return "Pressed";
    case CommandFace::Disable:
        return "Disable";
    case CommandFace::Selected:
        return "Selected";
    }
    return "?";
}

// Notes what the button draws and raises, one word each.
class RecordingView final : public CommandView {
public:
    // Each entry ends in a space, so an expected log is the entries joined in call order; a
    // trailing ^ marks the turned-over gradient.
    void DrawFace(CommandFace face, bool gradientInverted) override {
        Log += std::string(FaceName(face)) + (gradientInverted ? "^ " : " ");
    }
    void EnableCaption(bool enabled) override { Log += enabled ? "caption-on " : "caption-off "; }
    void SetCaptionColour(uint32_t colour) override {
        Log += "colour" + std::to_string(colour) + " ";
    }
    void RaiseClick() override { Log += "Click "; }
    std::string Log;
};

// One row: StartState and MouseIsDown are written into the button directly, Event runs, then State
// and Log are the expected outcome.
struct StateCase {
    const char* Name;
    CommandState StartState;
    bool MouseIsDown;
    std::function<void(Command&)> Event;
    CommandState State;
    std::string Log; // faces drawn (^: gradient turned over) and clicks
};

void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.Name;
}

class CommandStateTest : public testing::TestWithParam<StateCase> {};

TEST_P(CommandStateTest, FollowsTheStateTable) {
    const StateCase& c = GetParam();
    RecordingView view;
    Command button(view);
    // Marks setup as done: as the first-read test shows, the first Enabled read otherwise draws
    // faces and sets the caption, and those would land in the log ahead of the event.
    button.FirstRun = 1;
    button.ButtonState = c.StartState;
    button.MouseIsDown = c.MouseIsDown;
    c.Event(button);
    EXPECT_EQ(button.ButtonState, c.State);
    EXPECT_EQ(view.Log, c.Log);
}

using S = CommandState;
// Events shared by the table, each a single call on the button unless noted.
const auto Move = [](Command& b) { b.MouseMove(); };
const auto LeftDown = [](Command& b) { b.MouseDown(MouseButton::Left); };
const auto RightDown = [](Command& b) { b.MouseDown(MouseButton::Right); };
const auto LeftUp = [](Command& b) { b.MouseUp(MouseButton::Left); };
const auto MiddleUp = [](Command& b) { b.MouseUp(MouseButton::Middle); };
const auto Focus = [](Command& b) { b.GotFocus(); };
const auto Blur = [](Command& b) { b.LostFocus(); };
const auto Left = [](Command& b) { b.MouseLeft(); };
const auto SpaceDown = [](Command& b) { b.KeyDown(CommandKey::Space); };
// The repeated KeyDown adds nothing: SpacePressed expects a single Pressed before the release's
// face and click.
const auto SpacePress = [](Command& b) {
    b.KeyDown(CommandKey::Space);
    b.KeyDown(CommandKey::Space); // the key's repeat
    b.KeyUp(CommandKey::Space);
};
const auto SpaceUp = [](Command& b) { b.KeyUp(CommandKey::Space); };
// Losing focus while the key is down redraws Normal, and the later KeyUp raises no click.
const auto SpaceDownAndBlur = [](Command& b) {
    b.KeyDown(CommandKey::Space);
    b.LostFocus();
    b.KeyUp(CommandKey::Space);
};
const auto Enter = [](Command& b) { b.KeyDown(CommandKey::Enter); };

// Rows pair a start state, mouse flag and event with the expected state and log. Moving onto a
// Selected button while the mouse is down draws nothing, a left release in Normal clicks without
// redrawing, and a middle release clicks even with the mouse flag clear.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandStateTest,
    testing::Values(
        StateCase{"MoveOntoNormal", S::Normal, false, Move, S::HighLight, "HighLight^ "},
        StateCase{"MoveOntoSelected", S::Selected, false, Move, S::HighLightSelect,
                  "HighLightSelect "},
        StateCase{"MoveOntoSelectedWhilePressed", S::Selected, true, Move, S::Selected, ""},
        StateCase{"MoveOverHighLight", S::HighLight, false, Move, S::HighLight, ""},
        StateCase{"LeftDown", S::HighLight, false, LeftDown, S::HighLight, "Pressed^ "},
        StateCase{"RightDownDoesNothing", S::HighLight, false, RightDown, S::HighLight, ""},
        StateCase{"FocusWhileAway", S::Normal, false, Focus, S::Selected, "Selected "},
        StateCase{"FocusUnderTheMouse", S::HighLight, false, Focus, S::HighLightSelect, "Pressed "},
        StateCase{"BlurSelected", S::Selected, false, Blur, S::Normal, "Normal "},
        StateCase{"BlurNormal", S::Normal, false, Blur, S::Normal, ""},
        StateCase{"LeftUpInHighLight", S::HighLight, true, LeftUp, S::HighLight, "Normal^ Click "},
        StateCase{"LeftUpInHighLightSelect", S::HighLightSelect, true, LeftUp, S::HighLightSelect,
                  "HighLightSelect Click "},
        StateCase{"LeftUpAfterLeavingFocused", S::Selected, true, LeftUp, S::Selected, ""},
        StateCase{"LeftUpInNormal", S::Normal, true, LeftUp, S::Normal, "Click "},
        StateCase{"MiddleUpClicksToo", S::HighLight, false, MiddleUp, S::HighLight, "Click "},
        StateCase{"LeaveHighLight", S::HighLight, false, Left, S::Normal, "Normal "},
        StateCase{"LeaveHighLightSelect", S::HighLightSelect, false, Left, S::Selected,
                  "Selected "},
        StateCase{"LeaveNormal", S::Normal, false, Left, S::Normal, ""},
        // Keys on the focused button.
        StateCase{"SpaceDown", S::Selected, false, SpaceDown, S::Selected, "Pressed "},
        StateCase{"SpacePressed", S::Selected, false, SpacePress, S::Selected,
                  "Pressed Selected Click "},
        StateCase{"SpacePressedUnderTheMouse", S::HighLightSelect, false, SpacePress,
                  S::HighLightSelect, "Pressed HighLightSelect Click "},
        StateCase{"SpaceUpAlone", S::Selected, false, SpaceUp, S::Selected, ""},
        StateCase{"SpaceDownThenTheFocusGoes", S::Selected, false, SpaceDownAndBlur, S::Normal,
                  "Pressed Normal "},
        StateCase{"Enter", S::Selected, false, Enter, S::Selected, "Click "}),
    [](const testing::TestParamInfo<StateCase>& info) { return info.param.Name; });

TEST(CommandTest, PressDragOffAndReleaseOnAFocusedButtonRaisesNothing) {
    RecordingView view;
    Command button(view);
    button.FirstRun = 1;
    button.MouseMove(); // 2
    button.GotFocus();  // 4, Pressed
    button.MouseDown(MouseButton::Left);
    button.MouseLeft(); // 3, Selected
    // Only the release's output is checked; the steps above drew faces of their own.
    view.Log.clear();
    button.MouseUp(MouseButton::Left);
    EXPECT_EQ(view.Log, "");
    // The release still clears the mouse flag, though it draws and raises nothing.
    EXPECT_FALSE(button.MouseIsDown);
}

TEST(CommandTest, ADisabledButtonShowsDisableAndIgnoresTheMouseAndTheKeys) {
    RecordingView view;
    Command button(view);
    button.FirstRun = 1;
    button.SetEnabled(false);
    EXPECT_EQ(view.Log, "Disable caption-off ");
    view.Log.clear();
    button.MouseMove();
    button.MouseDown(MouseButton::Left);
    button.MouseUp(MouseButton::Left);
    button.GotFocus();
    button.KeyDown(CommandKey::Space);
    button.KeyUp(CommandKey::Space);
    button.KeyDown(CommandKey::Enter);
    EXPECT_EQ(view.Log, "");
    // GotFocus while disabled leaves the state at Normal rather than Selected.
    EXPECT_EQ(button.ButtonState, CommandState::Normal);
    button.SetEnabled(true);
    // Re-enabling redraws from Normal and turns the caption back on.
    EXPECT_EQ(view.Log, "Normal caption-on ");
}

TEST(CommandTest, TheFirstReadOfEnabledSetsTheButtonUp) {
    RecordingView view;
    Command button(view);
    // Without FirstRun set, this first read runs the setup: caption on, colour 0, two Normal
    // draws, caption on again, and FirstRun becomes 1.
    EXPECT_TRUE(button.Enabled());
    EXPECT_EQ(button.FirstRun, 1);
    EXPECT_EQ(view.Log, "caption-on colour0 Normal Normal caption-on ");
}

TEST(CommandTest, PropertiesRoundTripWithTheirDefaults) {
    RecordingView view;
    Command button(view);
    button.FirstRun = 1;
    button.FontName = "MS UI Gothic"; // the container's font
    PropertyBag bag;
    // With the font equal to the container's font passed in, every property is at its default and
    // nothing is written.
    button.WriteProperties(bag, "MS UI Gothic");
    EXPECT_TRUE(bag.empty()) << "defaults are not stored";

    Command reopened(view);
    reopened.ReadProperties(bag, "MS UI Gothic");
    EXPECT_EQ(reopened.Caption, "Command1"); // "Command" was the default when written
    EXPECT_EQ(reopened.FontName, "MS UI Gothic");
    EXPECT_TRUE(reopened.Enabled());
    EXPECT_TRUE(reopened.Opaque);

    button.Caption = "設定";
    button.FontName = "Arial";
    button.FontColour = 0xFF;
    button.SetEnabled(false);
    button.SetVisible(false);
    bag.clear();
    button.WriteProperties(bag, "MS UI Gothic");
    // Five entries, matching the five properties changed above.
    EXPECT_EQ(bag.size(), 5u);
    Command copy(view);
    copy.ReadProperties(bag, "MS UI Gothic");
    EXPECT_EQ(copy.Caption, "設定");
    EXPECT_EQ(copy.FontName, "Arial");
    EXPECT_EQ(copy.FontColour, 0xFFu);
    EXPECT_FALSE(copy.Opaque);
    // After ReadProperties the new button's FirstRun is 1, as after the first Enabled read.
    EXPECT_EQ(copy.FirstRun, 1);
}

TEST(CommandFaceTest, PiecesStretchTheEdgesOnly) {
    // 1095 by 375 twips: top and bottom edges cover 975 twips, the side edges 255.
    const auto pieces = FacePieces(1095, 375);
    // Corners keep their source size: 1095 - 975 = 120 leaves 60 twips for each corner, so piece 2
    // starts at 1095 - 60 = 1035, and likewise 375 - 60 = 315 for piece 4.
    EXPECT_EQ(pieces[1].Width, 975);
    EXPECT_EQ(pieces[1].SourceWidth, 840);
    EXPECT_EQ(pieces[5].Width, 975);
    EXPECT_EQ(pieces[3].Height, 255);
    EXPECT_EQ(pieces[7].Height, 255);
    EXPECT_EQ(pieces[2].X, 1035);
    EXPECT_EQ(pieces[4].Y, 315);
    for (const FacePiece& corner : {pieces[0], pieces[2], pieces[4], pieces[6]}) {
        EXPECT_EQ(corner.Width, corner.SourceWidth);
        EXPECT_EQ(corner.Height, corner.SourceHeight);
    }
    EXPECT_EQ(CaptionTop(375, 195), 80);
}

TEST(CommandFaceTest, GradientColoursInSixteenBits) {
    const GradientColours normal = FaceGradient(false);
    // Each 8-bit channel sits in the high byte of a 16-bit value, so 0xC6 becomes 0xC600;
    // inverting only swaps the two ends.
    EXPECT_EQ(normal.A, (std::array<uint16_t, 3>{0xFF00, 0xFF00, 0xFF00}));
    EXPECT_EQ(normal.B, (std::array<uint16_t, 3>{0xC600, 0xC500, 0xD700}));
    const GradientColours inverted = FaceGradient(true);
    EXPECT_EQ(inverted.A, normal.B);
    EXPECT_EQ(inverted.B, normal.A);
}

} // namespace
} // namespace tavren::saver
