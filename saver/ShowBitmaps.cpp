/*
 * Names the show's texture pictures by index and turns a decoded JPEG into the top-first RGB that
 * the bitmap writer takes.
 */
#include "ShowBitmaps.h"

#include <stdexcept>
#include <variant>

namespace tavren {

std::string ShowPictureStem(int index) {
    if (index < CausticFrameCount) {
        return CausticFrameStem(index);
    }
    // Past the caustic frames the count restarts at 200, so the first scenery picture is
    // "Tavren200".
    return "Tavren" + std::to_string(200 + index - CausticFrameCount);
}

RgbPicture TopFirstRgb(const Picture& picture) {
    RgbPicture rgb{picture.Width, picture.Height, {}};
    const int components = ComponentCount(picture.Format);
    rgb.Pixels.reserve(static_cast<size_t>(picture.Width) * picture.Height * 3);
    // Rows are walked from last to first. Only the first three components of each pixel are
    // copied, which drops a fourth when there is one, and RowStride steps over any row fill.
    for (int row = picture.Height - 1; row >= 0; --row) {
        const uint8_t* pixel = picture.Pixels.data() + picture.RowStride() * row;
        for (int column = 0; column < picture.Width; ++column, pixel += components) {
            rgb.Pixels.insert(rgb.Pixels.end(), pixel, pixel + 3);
        }
    }
    return rgb;
}

void WriteJpegAsBitmap(std::span<const uint8_t> jpeg, const std::filesystem::path& path) {
    const std::u8string name = path.filename().u8string();
    const PictureResult result = DecodeJpeg(jpeg, std::string(name.begin(), name.end()));
    if (const auto* failure = std::get_if<PictureFailure>(&result)) {
        throw std::runtime_error(failure->Caption + ": " + failure->Text);
    }
    WriteBitmapFile(path, TopFirstRgb(std::get<Picture>(result)));
}

} // namespace tavren
