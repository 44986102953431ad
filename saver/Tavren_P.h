// The settings dialog's decisions, apart from its Win32 form: where it opens, its shading,
// what its controls show and allow for each music kind, the track box's text and how "設定"
// writes the four settings.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "saver/Tavren_B.h"

namespace tavren::saver {

inline constexpr int32_t DialogClientWidth = 479;
inline constexpr int32_t DialogClientHeight = 307;
inline constexpr int32_t FishScrollMinimum = 1;
inline constexpr int32_t FishScrollMaximum = 100;
inline constexpr int32_t FishScrollInitial = 10;
inline constexpr int32_t TrackItemCount = 31;
inline constexpr char MusicFileFilterPattern[] = "*.MP3;*.WAV";

struct DialogPoint {
    int32_t Left;
    int32_t Top;
    bool operator==(const DialogPoint&) const = default;
};

// Centred horizontally, at one third of the free height.
DialogPoint DialogPosition(int32_t screenWidth, int32_t screenHeight, int32_t dialogWidth,
                           int32_t dialogHeight);

enum class ShadedSurface { Form, Panel };

// The colour (red, green, blue) of row y of a surface `height` rows high: a sine over the
// height, darkest at the edges; blue-tinted on the form, grey on the panels.
std::array<uint8_t, 3> ShadingColour(int32_t y, int32_t height, ShadedSurface surface);

// The scroll bar's position for the loaded fish count: the count itself within the bar's
// range, otherwise its initial 10.
int32_t FishScrollPosition(int32_t fishCount);

// What the user asked of the scroll bar: an arrow, the track beside the thumb, an end, or
// dragging the thumb (while dragging and on its release).
enum class ScrollRequest { LineLeft, LineRight, PageLeft, PageRight, Leftmost, Rightmost, Thumb };
inline constexpr int32_t FishScrollPageStep = 10;

// The bar's position after the request, kept within its range; thumbPosition is where the
// thumb was dragged to.
int32_t FishScrollAfter(ScrollRequest request, int32_t position, int32_t thumbPosition);

// The bar's position after the mouse wheel turned `notches` notches: forward (positive) moves
// it left, toward fewer fish, as a wheel turned forward scrolls back.
int32_t FishScrollAfterWheel(int32_t position, int32_t notches);

// What each music kind enables: the track box (CD), the file button (file), and which radio
// image is marked (none for a stored kind that is none of the three).
struct MusicControls {
    bool TrackBoxEnabled;
    bool FileButtonEnabled;
    std::optional<MusicKind> Marked;
    bool operator==(const MusicControls&) const = default;
};
MusicControls MusicControlsFor(MusicKind kind);

// The dialog's keyboard, as a Windows dialog has it. The controls that take the focus, in the
// order Tab moves through them; the music kinds are one stop, whose arrows choose a kind.
enum class DialogStop { FishBar, MusicKinds, TrackBox, FileButton, OtherWorks, Save, Cancel };
inline constexpr DialogStop DialogTabOrder[] = {
    DialogStop::FishBar,    DialogStop::MusicKinds, DialogStop::TrackBox, DialogStop::FileButton,
    DialogStop::OtherWorks, DialogStop::Save,       DialogStop::Cancel};

enum class DialogKey {
    Tab,
    BackTab,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Escape,
    Enter
};

// The dialog closes as "ｷｬﾝｾﾙ" closes it, writing nothing.
struct CloseDialog {
    bool operator==(const CloseDialog&) const = default;
};

// A Command button clicks as if the mouse had clicked it.
struct ClickButton {
    DialogStop Button;
    bool operator==(const ClickButton&) const = default;
};

// What a key does: nothing of the dialog's own (the focused control has the key), the focus
// moves to a stop, the bar takes a request, a music kind is chosen, a button clicks, or the
// dialog closes.
using DialogKeyAction =
    std::variant<std::monostate, DialogStop, ScrollRequest, MusicKind, ClickButton, CloseDialog>;

// `focus` is none while the form itself has the focus. The music kind decides which of the
// track box and the file button take the focus; while the track box's list is down every key
// is its own. Enter clicks the focused Command button, and "設定", the default, where the focus
// is on no button; Space is the focused button's own key.
DialogKeyAction KeyInDialog(DialogKey key, std::optional<DialogStop> focus, MusicKind kind,
                            bool trackListOpen);

// A track number as the track box shows it ("##": 0 is empty).
std::string TrackText(int32_t track);

// The track box's text as a whole number: numeric text rounded to the nearest (halves to
// even), 0 for anything else and for a number outside 16 bits.
int16_t TrackFromText(std::string_view text);

// The music file's path as its label shows it on one line `width` pixels wide: whole when it
// fits; otherwise its middle gives way to "..." so that the file name shows whole, and a file
// name too long for the line keeps its end. `measure` gives a UTF-8 text's width in pixels;
// the text is cut between characters only.
std::string PathForLabel(std::string_view path, int32_t width,
                         const std::function<int32_t(std::string_view)>& measure);

// "設定": writes "Num", "BGM区分", "BGMﾘﾋﾟｰﾄ" and "BGMﾌｧｲﾙ" in this order through writeValue
// (key, value) and returns the track it wrote.
int16_t SaveDialogSettings(const std::function<void(const char*, const std::string&)>& writeValue,
                           int32_t fishScrollValue, MusicKind kind, std::string_view trackText,
                           const std::string& file);

} // namespace tavren::saver
