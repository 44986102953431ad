/*
 * Paints the front end's small pictures from code: five button skins, a radio mark in two states,
 * and a window icon at any square size. Each painter splits every pixel into a 4 × 4 grid of
 * sample points and picks a colour for each sample from a series of shape tests, where a later
 * test overwrites an earlier one. It then averages the samples, which smooths the edges. All
 * button states share PaintButton and differ only in the ButtonLook passed to it. PaintIcon
 * instead writes raw RGBA bytes and turns the share of samples inside its round window into alpha.
 */
#include "Pictures.h"
#include "Vector.h"

#include <algorithm>
#include <cmath>

namespace tavren::artwork {

namespace {

// These two sizes set both the size of every skin picture and the rectangle that
// InsideRoundedRectangle measures against, so changing them reshapes every button state.
constexpr int ButtonWidth = 64;
constexpr int ButtonHeight = 25;

// How far a pixel lies inside a rounded rectangle inset by `inset` pixels, in pixels (negative
// outside); the button's painting copies 4-pixel corners, so the rounding stays within them.
float InsideRoundedRectangle(float x, float y, float inset, float radius) {
    const float left = inset + radius;
    const float right = ButtonWidth - inset - radius;
    const float top = inset + radius;
    const float bottom = ButtonHeight - inset - radius;
    // dx is zero between the left and right corner-circle centres and otherwise the distance past
    // the nearer one. For example, x = 1 with inset 0 and radius 3 gives left = 3 and dx = 2.
    const float dx = std::max({left - x, 0.0f, x - right});
    const float dy = std::max({top - y, 0.0f, y - bottom});
    // Worked example with radius 3: at (1, 1), dx = dy = 2, so hypot ≈ 2.83 and the result is ≈
    // 0.17, just inside. At (32, 0.5), dx = 0 and dy = 2.5, so the result is 0.5, which is simply
    // the distance from the top edge.
    return radius - std::hypot(dx, dy);
}

// One button state, described as bands ordered by distance inward from the edge: outside, outline,
// rim, then the face gradient.
struct ButtonLook {
    Colour Outside;
    Colour Outline;
    Colour Rim; // the inner rim just inside the outline
    // Width of the rim band in pixels, starting 1 pixel in. At 0 the rim band is empty because the
    // outline test overwrites it, so Rim never shows.
    float RimWidth;
    Colour FaceTop;
    Colour FaceBottom;
};

// The skin is drawn at 4 x 4 samples per pixel so that the softened corners are smooth.
Picture PaintButton(const ButtonLook& look) {
    constexpr int Samples = 4;
    Picture picture(ButtonWidth, ButtonHeight);
    for (int y = 0; y < ButtonHeight; ++y) {
        for (int x = 0; x < ButtonWidth; ++x) {
            Colour sum;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // The sample offsets (sx + 0.5) / 4 are 0.125, 0.375, 0.625 and 0.875, the
                    // centres of the four sub-cells.
                    const float px = x + (sx + 0.5f) / Samples;
                    const float py = y + (sy + 0.5f) / Samples;
                    const float inside = InsideRoundedRectangle(px, py, 0.0f, 3.0f);
                    // The gradient follows the sample's own y, so t rises smoothly from 0 at the
                    // top edge to almost 1 at the bottom, even within a single row.
                    const float t = py / ButtonHeight;
                    Colour colour = Mix(look.FaceTop, look.FaceBottom, t);
                    // The tests run from the innermost threshold outward, so the last one that
                    // matches wins. The face applies at inside ≥ 1 + RimWidth, the rim from 1 to 1
                    // + RimWidth, the outline from 0 to 1, and outside below 0. With RimWidth 2
                    // the rim covers 1 to 3 pixels in.
                    if (inside < 1.0f + look.RimWidth) {
                        colour = look.Rim;
                    }
                    if (inside < 1.0f) {
                        colour = look.Outline;
                    }
                    if (inside < 0.0f) {
                        colour = look.Outside;
                    }
                    sum = sum + colour;
                }
            }
            // Dividing the sum by the 16 samples gives coverage-weighted colours along the rounded
            // corners.
            picture.At(x, y) = sum * (1.0f / (Samples * Samples));
        }
    }
    return picture;
}

} // namespace

// All five states are painted at the same 64 × 25 size from one shared outside colour. Highlight
// and selected copy the normal look and change only the rim colour and width.
ButtonSkins PaintButtonSkins() {
    const Colour outside = Rgb(206, 206, 214);
    const Colour darkBlue = Rgb(22, 44, 110);
    const Colour white = Rgb(255, 255, 255);
    const Colour pale = Rgb(226, 225, 235);
    // The face runs from white to the gradient colour the button paints behind the skin.
    ButtonLook normal{outside, darkBlue, white, 1.0f, white, Rgb(0xC6, 0xC5, 0xD7)};
    ButtonSkins skins;
    skins.Normal = PaintButton(normal);
    // Copying normal keeps its outline and face, so highlight and selected can differ from it only
    // in the rim.
    ButtonLook highlight = normal;
    highlight.Rim = Rgb(250, 160, 40);
    highlight.RimWidth = 2.0f;
    skins.HighLight = PaintButton(highlight);
    ButtonLook selected = normal;
    selected.Rim = Rgb(120, 170, 235);
    selected.RimWidth = 2.0f;
    skins.Selected = PaintButton(selected);
    const Colour beige = Rgb(205, 200, 186);
    // With RimWidth 0 the rim is hidden under the outline, and equal face colours make a flat
    // face, so pressed is a plain beige button.
    skins.Pressed = PaintButton({outside, darkBlue, beige, 0.0f, beige, beige});
    // Disabled also has no visible rim; only its grey outline and lighter face set it apart.
    skins.Disable =
        PaintButton({outside, Rgb(176, 176, 182), pale, 0.0f, Rgb(240, 240, 244), pale});
    return skins;
}

// Paints a 12 × 12 mark as concentric discs around the picture's centre: a dark ring, a shaded
// well and, when `on`, a dot.
Picture PaintRadioMark(bool on) {
    constexpr int Size = 12;
    constexpr int Samples = 4;
    Picture picture(Size, Size);
    const Colour panel = Rgb(236, 236, 236);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            Colour sum;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // Subtracting Size / 2 = 6 puts the origin on the grid corner between pixels 5
                    // and 6, so r is measured from the exact centre of the picture.
                    const float px = x + (sx + 0.5f) / Samples - Size / 2.0f;
                    const float py = y + (sy + 0.5f) / Samples - Size / 2.0f;
                    const float r = std::hypot(px, py);
                    Colour colour = panel;
                    // The ring is 1 pixel wide, from r = 4.8 to r = 5.8; anything beyond that
                    // stays the panel colour.
                    if (r < 5.8f) {
                        colour = Rgb(22, 44, 110);
                    }
                    if (r < 4.8f) {
                        // A slightly hollow well, lit from the top left.
                        colour = Mix(Rgb(206, 210, 222), Rgb(255, 255, 255),
                                     Clamp01(0.5f + (px + py) / 8.0f));
                    }
                    // The dot appears only in the on state. Its mix factor changes faster than the
                    // well's (divided by 5 rather than 8), so its shading is steeper: at px + py =
                    // 2.5 the factor is already 1.
                    if (on && r < 2.7f) {
                        colour = Mix(Rgb(40, 80, 170), Rgb(12, 28, 80),
                                     Clamp01(0.5f + (px + py) / 5.0f));
                    }
                    sum = sum + colour;
                }
            }
            picture.At(x, y) = sum * (1.0f / (Samples * Samples));
        }
    }
    return picture;
}

// Returns size × size pixels in row-major RGBA, 4 bytes per pixel. Every pixel gets an alpha, but
// only pixels with at least one covered sample get colour bytes.
IconImage PaintIcon(int size) {
    constexpr int Samples = 4;
    IconImage icon;
    icon.Size = size;
    // For size 32 this is 4096 bytes. resize zero-fills them, so fully transparent pixels keep
    // colour 0, 0, 0.
    icon.Rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float red = 0.0f;
            float green = 0.0f;
            float blue = 0.0f;
            float coverage = 0.0f;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // Unit coordinates: -1 to 1 across the icon, y up.
                    const float u = ((x + (sx + 0.5f) / Samples) / size) * 2.0f - 1.0f;
                    // v is flipped so that up is positive. For size 32, the first sample of pixel
                    // (0, 0) lands at u = v ≈ ±0.992.
                    const float v = 1.0f - ((y + (sy + 0.5f) / Samples) / size) * 2.0f;
                    const float r = std::hypot(u, v);
                    // Samples beyond radius 0.97 add neither colour nor coverage, so the icon's
                    // corners come out fully transparent.
                    if (r > 0.97f) {
                        continue;
                    }
                    // A round window of sea: light from above, sand below.
                    Colour colour =
                        Mix(Rgb(10, 40, 120), Rgb(70, 150, 230), Clamp01(0.5f + 0.6f * v));
                    // The sand line wavers around v = −0.55 with an amplitude of 0.08.
                    if (v < -0.55f + 0.08f * std::sin(u * 5.0f)) {
                        colour = Rgb(190, 196, 214);
                    }
                    // A fish facing left: an ellipse body, a forked tail, an eye.
                    const float bx = (u + 0.12f) / 0.55f;
                    const float by = (v - 0.05f) / 0.30f;
                    const bool body = bx * bx + by * by < 1.0f;
                    // tx is the distance past the body at u = 0.36, and dv is the distance from
                    // the fish's centre line. At tx = 0.3 the fan allows dv < 0.315 and the notch
                    // removes dv < 0.16, leaving two tail prongs.
                    const float tx = u - 0.36f;
                    const float dv = std::fabs(v - 0.05f);
                    const bool fan = dv < 0.06f + 0.85f * tx;
                    const bool notch = tx > 0.2f && dv < (tx - 0.2f) * 1.6f;
                    const bool tail = tx > 0.0f && tx < 0.4f && fan && !notch;
                    if (body || tail) {
                        // shade is 0 where by = −1 and 1 where by = 1. Tail samples can fall
                        // outside that range, so the value is clamped.
                        const float shade = Clamp01(0.5f + 0.5f * by);
                        colour = Mix(Rgb(235, 238, 240), Rgb(40, 70, 90), shade);
                    }
                    // The eye is a disc of radius 0.075 at (−0.45, 0.10). It is tested after the
                    // body, so it draws on top of it.
                    if (std::hypot(u + 0.45f, v - 0.10f) < 0.075f) {
                        colour = Rgb(10, 10, 16);
                    }
                    // A dark rim around the window.
                    if (r > 0.88f) {
                        colour = Rgb(12, 28, 70);
                    }
                    red += colour.R;
                    green += colour.G;
                    blue += colour.B;
                    coverage += 1.0f;
                }
            }
            uint8_t* pixel = &icon.Rgba[(static_cast<size_t>(y) * size + x) * 4];
            const float samples = Samples * Samples;
            // Colour is averaged over the covered samples only, not all 16, so partly covered edge
            // pixels keep their full colour and alpha alone carries the coverage.
            if (coverage > 0.0f) {
                pixel[0] = static_cast<uint8_t>(std::lround(Clamp01(red / coverage) * 255.0f));
                pixel[1] = static_cast<uint8_t>(std::lround(Clamp01(green / coverage) * 255.0f));
                pixel[2] = static_cast<uint8_t>(std::lround(Clamp01(blue / coverage) * 255.0f));
            }
            // Alpha is coverage / 16 × 255. For example, 8 covered samples give 127.5, which
            // lround makes 128.
            pixel[3] = static_cast<uint8_t>(std::lround(coverage / samples * 255.0f));
        }
    }
    return icon;
}

} // namespace tavren::artwork
