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

} // namespace

DialogPoint DialogPosition(int32_t screenWidth, int32_t screenHeight, int32_t dialogWidth,
                           int32_t dialogHeight) {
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
    return std::clamp(wanted, FishScrollMinimum, FishScrollMaximum);
}

MusicControls MusicControlsFor(MusicKind kind) {
    const bool known =
        std::find(std::begin(MusicKinds), std::end(MusicKinds), kind) != std::end(MusicKinds);
    return {kind == MusicKind::Cd, kind == MusicKind::File,
            known ? std::optional(kind) : std::nullopt};
}

std::string TrackText(int32_t track) {
    return track == 0 ? "" : std::to_string(track);
}

int16_t TrackFromText(std::string_view text) {
    if (!IsPlainNumber(text)) {
        return 0;
    }
    const double rounded = RoundHalfEven(std::strtod(std::string(text).c_str(), nullptr));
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
        return Ellipsis + std::string(name.substr(bounds[bounds.size() - 1 - kept]));
    };
    const auto kept = LastFitting(bounds.size(), [&](size_t count) { return fits(ending(count)); });
    return kept ? ending(*kept) : "";
}

} // namespace tavren::saver
