/*
 * Runs a skinned push button as a state machine. Mouse, focus and key events move ButtonState
 * among the four CommandState values and request a face. DrawFace passes each request to
 * CommandView along with the gradient direction that the current state calls for, and clicks leave
 * only through View.RaiseClick. While disabled, every event is ignored, though LostFocus still
 * clears SpaceIsDown.
 */
#include "Command.h"

namespace tavren::saver {

namespace {

// Falls back both when the key is missing and when it holds another alternative: an "Enabled"
// stored as int64_t gives the fallback.
template <typename T> T ValueOr(const PropertyBag& bag, const char* key, T fallback) {
    const auto found = bag.find(key);
    if (found == bag.end() || !std::holds_alternative<T>(found->second)) {
        return fallback;
    }
    return std::get<T>(found->second);
}

// An equal value is not written, and any entry already in the bag is left as it is.
template <typename T>
void StoreUnlessDefault(PropertyBag& bag, const char* key, T value, T byDefault) {
    if (value != byDefault) {
        bag[key] = value;
    }
}

// Each 8-bit channel is multiplied by 256 into GDI's 16-bit range, so 0xFF becomes 0xFF00.
std::array<uint16_t, 3> Channels(uint32_t redGreenBlue) {
    return {static_cast<uint16_t>((redGreenBlue >> 16 & 0xFF) * 256),
            static_cast<uint16_t>((redGreenBlue >> 8 & 0xFF) * 256),
            static_cast<uint16_t>((redGreenBlue & 0xFF) * 256)};
}

} // namespace

void Command::DrawFace(CommandFace face) {
    // HighLightSelect keeps whatever direction was last set, and the face passed in never changes
    // it.
    if (ButtonState == CommandState::Normal || ButtonState == CommandState::Selected) {
        GradientInverted = false;
    } else if (ButtonState == CommandState::HighLight) {
        GradientInverted = true;
    }
    View.DrawFace(face, GradientInverted);
}

void Command::MouseMove() {
    if (!EnabledFlag) {
        return;
    }
    if (ButtonState == CommandState::Normal) {
        ButtonState = CommandState::HighLight;
        DrawFace(CommandFace::HighLight);
    } else if (ButtonState == CommandState::Selected && !MouseIsDown) {
        ButtonState = CommandState::HighLightSelect;
        DrawFace(CommandFace::HighLightSelect);
    }
}

void Command::MouseDown(MouseButton button) {
    if (!EnabledFlag || button != MouseButton::Left) {
        return;
    }
    // Shows the pressed face without changing ButtonState.
    DrawFace(CommandFace::Pressed);
    MouseIsDown = true;
}

void Command::MouseUp(MouseButton button) {
    if (!EnabledFlag) {
        return;
    }
    if (button == MouseButton::Left) {
        // In the HighLight state the Normal face is drawn with the gradient turned over. Normal
        // and Selected get no redraw here.
        if (ButtonState == CommandState::HighLight) {
            DrawFace(CommandFace::Normal);
        } else if (ButtonState == CommandState::HighLightSelect) {
            DrawFace(CommandFace::HighLightSelect);
        }
        MouseIsDown = false;
    }
    // Any button clicks, but not once the cursor has left a focused button.
    if (ButtonState != CommandState::Selected) {
        View.RaiseClick();
    }
}

void Command::GotFocus() {
    if (!EnabledFlag) {
        return;
    }
    // Focus arriving under the mouse gives HighLightSelect. Any other state, HighLightSelect
    // included, becomes Selected.
    if (ButtonState == CommandState::HighLight) {
        ButtonState = CommandState::HighLightSelect;
        DrawFace(CommandFace::Pressed);
    } else {
        ButtonState = CommandState::Selected;
        DrawFace(CommandFace::Selected);
    }
}

void Command::LostFocus() {
    // Cleared even while disabled, so a Space released after focus has moved away does not click.
    SpaceIsDown = false;
    if (!EnabledFlag || ButtonState == CommandState::Normal) {
        return;
    }
    ButtonState = CommandState::Normal;
    DrawFace(CommandFace::Normal);
}

void Command::MouseLeft() {
    if (!EnabledFlag) {
        return;
    }
    if (ButtonState == CommandState::HighLight) {
        ButtonState = CommandState::Normal;
        DrawFace(CommandFace::Normal);
    } else if (ButtonState == CommandState::HighLightSelect) {
        ButtonState = CommandState::Selected;
        DrawFace(CommandFace::Selected);
    }
}

void Command::KeyDown(CommandKey key) {
    if (!EnabledFlag) {
        return;
    }
    if (key == CommandKey::Enter) {
        View.RaiseClick();
    } else if (!SpaceIsDown) {
        SpaceIsDown = true;
        DrawFace(CommandFace::Pressed);
    }
}

void Command::KeyUp(CommandKey key) {
    if (!EnabledFlag || key != CommandKey::Space || !SpaceIsDown) {
        return;
    }
    SpaceIsDown = false;
    DrawFace(ButtonState == CommandState::HighLightSelect ? CommandFace::HighLightSelect
                                                          : CommandFace::Selected);
    View.RaiseClick();
}

bool Command::Enabled() {
    // RefreshFace runs while FirstRun is still 0, so it resets the caption colour before the
    // button is marked as set up and enabled. Every read then redraws the face through
    // ApplyEnabled.
    if (FirstRun == 0) {
        RefreshFace();
        FirstRun = 1;
        EnabledFlag = true;
    }
    ApplyEnabled();
    return EnabledFlag;
}

void Command::SetEnabled(bool enabled) {
    EnabledFlag = enabled;
    ApplyEnabled();
}

void Command::SetFontColour(uint32_t colour) {
    FontColour = colour;
    View.SetCaptionColour(colour);
    RefreshFace();
}

bool Command::Visible() {
    // Each read of a visible button redraws its face.
    if (Opaque) {
        RefreshFace();
    }
    return Opaque;
}

void Command::SetVisible(bool visible) {
    Opaque = visible;
    if (visible) {
        RefreshFace();
    }
}

void Command::ApplyEnabled() {
    DrawFace(EnabledFlag ? CommandFace::Normal : CommandFace::Disable);
    View.EnableCaption(EnabledFlag);
}

void Command::RefreshFace() {
    if (!EnabledFlag) {
        return;
    }
    View.EnableCaption(true);
    if (FirstRun == 0) {
        FontColour = 0;
        View.SetCaptionColour(0);
    }
    DrawFace(CommandFace::Normal);
}

void Command::ReadProperties(const PropertyBag& bag, const std::string& ambientFont) {
    EnabledFlag = ValueOr(bag, "Enabled", true);
    Caption = ValueOr<std::string>(bag, "Caption", "Command1");
    FontName = ValueOr(bag, "Font", ambientFont);
    // A missing FirstRun counts as 1, meaning already set up. The cast keeps only the low byte, so
    // a stored 256 reads as 0.
    FirstRun = static_cast<uint8_t>(ValueOr<int64_t>(bag, "FirstRun", 1));
    FontColour = static_cast<uint32_t>(ValueOr<int64_t>(bag, "FontColour", 0));
    View.SetCaptionColour(FontColour);
    Opaque = ValueOr<int64_t>(bag, "Visible", 1) != 0;
    RefreshFace();
}

void Command::WriteProperties(PropertyBag& bag, const std::string& ambientFont) {
    StoreUnlessDefault(bag, "Enabled", EnabledFlag, true);
    StoreUnlessDefault<std::string>(bag, "Caption", Caption, "Command");
    StoreUnlessDefault<int64_t>(bag, "FirstRun", FirstRun, 1);
    StoreUnlessDefault(bag, "Font", FontName, ambientFont);
    StoreUnlessDefault<int64_t>(bag, "FontColour", FontColour, 0);
    StoreUnlessDefault<int64_t>(bag, "Visible", Opaque ? 1 : 0, 1);
    RefreshFace();
}

// Corners are copied at 60 by 60, and the edges stretch the skin's strips over what the corners
// leave. For a 1200 by 450 control, the top and bottom edges are 1080 wide and the side edges 330
// high.
std::array<FacePiece, 8> FacePieces(int32_t width, int32_t height) {
    const int32_t w = width;
    const int32_t h = height;
    return {{
        {0, 0, 60, 60, 1, 1, 60, 60},                // top-left corner
        {60, 1, 840, 60, 60, 1, w - 120, 60},        // top edge
        {900, 1, 60, 60, w - 60, 1, 60, 60},         // top-right corner
        {900, 60, 60, 255, w - 60, 60, 60, h - 120}, // right edge
        {900, 315, 60, 60, w - 60, h - 60, 60, 60},  // bottom-right corner
        {60, 315, 840, 60, 60, h - 60, w - 120, 60}, // bottom edge
        {0, 315, 60, 60, 1, h - 60, 60, 60},         // bottom-left corner
        {1, 60, 60, 255, 1, 60, 60, h - 120},        // left edge
    }};
}

GradientColours FaceGradient(bool inverted) {
    const auto white = Channels(0xFFFFFF);
    const auto lilac = Channels(0xC6C5D7);
    return inverted ? GradientColours{lilac, white} : GradientColours{white, lilac};
}

// Integer division: a height of 450 with a 200 caption gives (450 - 200 - 20) / 2 = 115. A caption
// taller than the control gives a negative top.
int32_t CaptionTop(int32_t height, int32_t captionHeight) {
    return (height - captionHeight - 20) / 2;
}

} // namespace tavren::saver
