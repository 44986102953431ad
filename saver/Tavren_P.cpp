/*
 * Computes what the settings dialog shows and does, without a window: its position and shading,
 * the fish bar's moves, which music controls are enabled, what each key does, the track box's text
 * in both directions, the saved values, and a path shortened to fit its label. KeyInDialog walks
 * the tab order through NextStop, which asks MusicControlsFor which stops the kind enables, and
 * walks the kinds through NextKind. TrackFromText and SaveDialogSettings round with RoundHalfEven.
 * PathForLabel binary-searches character bounds with LastFitting against the caller's measure.
 */
#include "Tavren_P.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

namespace tavren::saver {

namespace {

// Rounded to the nearest, halves to even.
double RoundHalfEven(double value) {
    // The caller's rounding mode is saved and put back, so only this call rounds to nearest: 2.5
    // gives 2 and 3.5 gives 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(mode);
    return rounded;
}

// Where each UTF-8 character of text starts, and its end.
std::vector<size_t> CharacterBounds(std::string_view text) {
    std::vector<size_t> bounds;
    for (size_t at = 0; at < text.size(); ++at) {
        // A byte that is not a continuation byte (10xxxxxx) starts a character. With the end
        // added, "aé" gives {0, 1, 3}, one more bound than it has characters.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            bounds.push_back(at);
        }
    }
    bounds.push_back(text.size());
    return bounds;
}

// The largest index in [0, count) whose text fits, or none; a larger index never fits better.
std::optional<size_t> LastFitting(size_t count, const std::function<bool(size_t)>& fits) {
    if (count == 0 || !fits(0)) {
        return std::nullopt;
    }
    size_t low = 0;
    size_t high = count - 1;
    while (low < high) {
        // The middle rounds up so that low always moves when fits holds. For example, with count 5
        // and indices 0 to 2 fitting, it tries 2, then 3, and returns 2.
        const size_t middle = low + (high - low + 1) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

constexpr char Ellipsis[] = "...";

// The music kinds top to bottom, as the arrows walk them.
constexpr MusicKind KindsOnScreen[] = {MusicKind::Cd, MusicKind::None, MusicKind::File};

bool TakesTheFocus(DialogStop stop, MusicKind kind) {
    const MusicControls controls = MusicControlsFor(kind);
    return (stop != DialogStop::TrackBox || controls.TrackBoxEnabled) &&
           (stop != DialogStop::FileButton || controls.FileButtonEnabled);
}

// The next stop that takes the focus, forward or back, around the end; from no stop, the first
// or the last.
DialogStop NextStop(std::optional<DialogStop> from, bool forward, MusicKind kind) {
    constexpr int count = static_cast<int>(std::size(DialogTabOrder));
    const int step = forward ? 1 : -1;
    // Starting just outside the order makes the first step land on the first stop (forward) or the
    // last (back). Adding count keeps -1 from going negative under %.
    int at = from ? static_cast<int>(*from) : (forward ? -1 : count);
    // The loop ends because only the track box and the file button can be refused. For example,
    // forward from MusicKinds with no music skips both and lands on OtherWorks.
    do {
        at = (at + step + count) % count;
    } while (!TakesTheFocus(DialogTabOrder[at], kind));
    return DialogTabOrder[at];
}

// The kind above (-1) or below (+1) on screen, around the ends; from a kind that is none of the
// three, the top or the bottom one.
MusicKind NextKind(MusicKind kind, int step) {
    constexpr int count = static_cast<int>(std::size(KindsOnScreen));
    const auto found = std::find(std::begin(KindsOnScreen), std::end(KindsOnScreen), kind);
    if (found == std::end(KindsOnScreen)) {
        return step > 0 ? KindsOnScreen[0] : KindsOnScreen[count - 1];
    }
    const int at = static_cast<int>(found - std::begin(KindsOnScreen));
    return KindsOnScreen[(at + step + count) % count];
}

bool IsButton(DialogStop stop) {
    return stop == DialogStop::FileButton || stop == DialogStop::OtherWorks ||
           stop == DialogStop::Save || stop == DialogStop::Cancel;
}

std::optional<ScrollRequest> BarRequest(DialogKey key) {
    switch (key) {
    case DialogKey::Left:
    case DialogKey::Up:
        return ScrollRequest::LineLeft;
    case DialogKey::Right:
    case DialogKey::Down:
        return ScrollRequest::LineRight;
    case DialogKey::PageUp:
        return ScrollRequest::PageLeft;
    case DialogKey::PageDown:
        return ScrollRequest::PageRight;
    case DialogKey::Home:
        return ScrollRequest::Leftmost;
    case DialogKey::End:
        return ScrollRequest::Rightmost;
    default:
        return std::nullopt;
    }
}

} // namespace

DialogPoint DialogPosition(int32_t screenWidth, int32_t screenHeight, int32_t dialogWidth,
                           int32_t dialogHeight) {
    // This is integer division: a 1024 by 768 screen puts the 479 by 307 dialog at (272, 153).
    return {(screenWidth - dialogWidth) / 2, (screenHeight - dialogHeight) / 3};
}

std::array<uint8_t, 3> ShadingColour(int32_t y, int32_t height, ShadedSurface surface) {
    // 3.142, not pi: the shading's own constant.
    const double level = RoundHalfEven(std::fabs(std::sin(y / (height / 3.142))) * 220);
    const auto v = static_cast<uint8_t>(level);
    const auto lighter = static_cast<uint8_t>(level + 30);
    if (surface == ShadedSurface::Form) {
        return {v, v, lighter};
    }
    return {lighter, lighter, lighter};
}

int32_t FishScrollPosition(int32_t fishCount) {
    // Counts outside 1 to 100, 0 among them, fall back to 10.
    return fishCount >= FishScrollMinimum && fishCount <= FishScrollMaximum ? fishCount
                                                                            : FishScrollInitial;
}

int32_t FishScrollAfter(ScrollRequest request, int32_t position, int32_t thumbPosition) {
    int32_t wanted = position;
    switch (request) {
    case ScrollRequest::LineLeft:
        wanted = position - 1;
        break;
    case ScrollRequest::LineRight:
        wanted = position + 1;
        break;
    case ScrollRequest::PageLeft:
        wanted = position - FishScrollPageStep;
        break;
    case ScrollRequest::PageRight:
        wanted = position + FishScrollPageStep;
        break;
    case ScrollRequest::Leftmost:
        wanted = FishScrollMinimum;
        break;
    case ScrollRequest::Rightmost:
        wanted = FishScrollMaximum;
        break;
    case ScrollRequest::Thumb:
        wanted = thumbPosition;
        break;
    }
    // Every request is clamped: PageRight from 95 asks for 105 and gets 100, and a thumb dragged
    // past an end is clamped the same way.
    return std::clamp(wanted, FishScrollMinimum, FishScrollMaximum);
}

int32_t FishScrollAfterWheel(int32_t position, int32_t notches) {
    // The sum is widened to 64 bits so that a huge notch count cannot overflow. Position 10 with 3
    // notches gives 7; with -200 notches it gives 210, clamped to 100.
    const int64_t wanted = int64_t{position} - notches;
    return static_cast<int32_t>(std::clamp<int64_t>(wanted, FishScrollMinimum, FishScrollMaximum));
}

MusicControls MusicControlsFor(MusicKind kind) {
    const bool known =
        std::find(std::begin(MusicKinds), std::end(MusicKinds), kind) != std::end(MusicKinds);
    // A stored kind outside the three, such as 5, enables neither control and marks nothing.
    return {kind == MusicKind::Cd, kind == MusicKind::File,
            known ? std::optional(kind) : std::nullopt};
}

DialogKeyAction KeyInDialog(DialogKey key, std::optional<DialogStop> focus, MusicKind kind,
                            bool trackListOpen) {
    // While the list is down, even Escape and Tab are left to it.
    if (trackListOpen) {
        return std::monostate{};
    }
    switch (key) {
    case DialogKey::Escape:
        return CloseDialog{};
    case DialogKey::Tab:
    case DialogKey::BackTab:
        return NextStop(focus, key == DialogKey::Tab, kind);
    case DialogKey::Enter:
        // With the focus on the bar, the music kinds, the track box or nothing, Enter clicks Save.
        return ClickButton{focus && IsButton(*focus) ? *focus : DialogStop::Save};
    default:
        break;
    }
    // Bar keys and kind keys act only on their own stop; Home on the music kinds does nothing.
    if (focus == DialogStop::FishBar) {
        if (const auto request = BarRequest(key)) {
            return *request;
        }
    }
    if (focus == DialogStop::MusicKinds) {
        if (key == DialogKey::Up || key == DialogKey::Left) {
            return NextKind(kind, -1);
        }
        if (key == DialogKey::Down || key == DialogKey::Right) {
            return NextKind(kind, 1);
        }
    }
    return std::monostate{};
}

std::string TrackText(int32_t track) {
    return track == 0 ? "" : std::to_string(track);
}

int16_t TrackFromText(std::string_view text) {
    if (!IsPlainNumber(text)) {
        return 0;
    }
    const double rounded = RoundHalfEven(std::strtod(std::string(text).c_str(), nullptr));
    // The negated test refuses anything out of range: "1e999" gives infinity and so 0, as does
    // "40000".
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX)) {
        return 0;
    }
    return static_cast<int16_t>(rounded);
}

int16_t SaveDialogSettings(const std::function<void(const char*, const std::string&)>& writeValue,
                           int32_t fishScrollValue, MusicKind kind, std::string_view trackText,
                           const std::string& file) {
    writeValue(FishCountKey, std::to_string(fishScrollValue));
    writeValue(MusicKindKey, std::to_string(StoredValue(kind)));
    // The track is written as converted, so a box holding "abc" writes 0 and returns 0.
    const int16_t track = TrackFromText(trackText);
    writeValue(MusicTrackKey, std::to_string(track));
    writeValue(MusicFileKey, file);
    return track;
}

std::string PathForLabel(std::string_view path, int32_t width,
                         const std::function<int32_t(std::string_view)>& measure) {
    if (measure(path) <= width) {
        return std::string(path);
    }
    auto fits = [&](const std::string& text) { return measure(text) <= width; };
    const size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) {
        // As much of the folder's start as fits, then "...", then the separator and the name.
        const std::string_view folder = path.substr(0, separator);
        const std::string_view tail = path.substr(separator);
        const std::vector<size_t> bounds = CharacterBounds(folder);
        // bounds[kept] ends the first kept characters, so kept runs from none to the whole folder.
        auto shortened = [&](size_t kept) {
            return std::string(folder.substr(0, bounds[kept])) + Ellipsis + std::string(tail);
        };
        if (const auto kept =
                LastFitting(bounds.size(), [&](size_t count) { return fits(shortened(count)); })) {
            return shortened(*kept);
        }
    }
    // The name alone is too long: "..." and as much of its end as fits.
    const std::string_view name =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    const std::vector<size_t> bounds = CharacterBounds(name);
    auto ending = [&](size_t kept) {
        // kept counts characters from the name's end; kept 0 gives "..." alone, and the separator
        // is no longer shown.
        return Ellipsis + std::string(name.substr(bounds[bounds.size() - 1 - kept]));
    };
    const auto kept = LastFitting(bounds.size(), [&](size_t count) { return fits(ending(count)); });
    // When not even "..." fits, the label is empty.
    return kept ? ending(*kept) : "";
}

} // namespace tavren::saver
