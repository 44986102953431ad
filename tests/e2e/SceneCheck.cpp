/*
 * Judges a screenshot by sampling every fourth pixel: along the row three above the bottom it
 * counts sand-coloured ones, and across the central top band it counts ones whose blue beats red
 * by over 60.
 */
#include "tests/e2e/SceneCheck.h"

#include <cstdlib>

namespace tavren::e2e {

bool LooksLikeTheScene(const RgbaPicture& picture) {
    // Smaller pictures fail outright, since a height under 3 would put the bottom row above the
    // picture.
    if (picture.Width < 16 || picture.Height < 16) {
        return false;
    }
    auto pixel = [&](int column, int row) {
        return &picture.Pixels[(static_cast<size_t>(row) * picture.Width + column) * 4];
    };
    int sand = 0;
    int bottom = 0;
    for (int column = 0; column < picture.Width; column += 4, ++bottom) {
        const uint8_t* p = pixel(column, picture.Height - 3);
        sand += p[0] > 50 && std::abs(p[0] - p[1]) < 30 && p[2] >= p[0];
    }
    int blue = 0;
    int top = 0;
    for (int row = picture.Height / 40; row < picture.Height / 5; row += 4) {
        for (int column = picture.Width / 8; column < picture.Width * 7 / 8; column += 4, ++top) {
            const uint8_t* p = pixel(column, row);
            blue += p[2] > p[0] + 60;
        }
    }
    // Both counts must clear their share. For example, a width of 1024 gives 256 bottom samples,
    // so at least 193 must be sand.
    return sand > bottom * 3 / 4 && blue > top / 2;
}

} // namespace tavren::e2e
