/*
 * Counts frames against a monotonic clock and draws the frames-per-second figure as immediate-mode
 * quads from a built-in 5 x 7 bitmap font. The drawing runs inside pushed attributes and matrices,
 * so the scene's GL state is restored afterwards. FpsScene forwards every hook to the wrapped
 * scene unchanged. It keeps the size from ResizeScene and, after each DrawScene, draws the figure
 * over that size.
 */
#include "FpsOverlay.h"

#include "../../ExtOpenGL.h"
#include "../../OpenGL.h"

#include <string>

namespace tavren {

namespace {

// 5 x 7 glyphs, top row first, the leftmost pixel in bit 4.
struct Glyph {
    char Character;
    uint8_t Rows[7];
};

constexpr Glyph Glyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

constexpr int Scale = 3;

const Glyph* FindGlyph(char character) {
    for (const Glyph& glyph : Glyphs) {
        if (glyph.Character == character) {
            return &glyph;
        }
    }
    return nullptr;
}

void DrawText(const std::string& text, int x, int y) {
    glBegin(GL_QUADS);
    for (const char character : text) {
        if (const Glyph* glyph = FindGlyph(character)) {
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    // Shifting by 4 - column picks the pixel, so column 0 reads bit 4 and column 4
                    // reads bit 0.
                    if ((glyph->Rows[row] >> (4 - column) & 1) == 0) {
                        continue;
                    }
                    const auto left = static_cast<GLfloat>(x + column * Scale);
                    // Under the glOrtho projection below, y grows upward, so row 0 (the top row)
                    // lands highest, at y + 6 * Scale.
                    const auto top = static_cast<GLfloat>(y + (6 - row) * Scale);
                    glVertex2f(left, top);
                    glVertex2f(left + Scale, top);
                    glVertex2f(left + Scale, top + Scale);
                    glVertex2f(left, top + Scale);
                }
            }
        }
        // The pen moves six cells per character, which leaves one blank column between glyphs. A
        // character with no glyph still takes its space.
        x += 6 * Scale;
    }
    glEnd();
}

} // namespace

void FpsOverlay::Draw(double seconds, int32_t width, int32_t height, const GlCapabilities& gl) {
    // A negative start means no frame has been seen yet, so the first frame opens the first
    // counting period.
    if (SecondStart < 0) {
        SecondStart = seconds;
    }
    ++Frames;
    if (seconds - SecondStart >= 1) {
        // The count is rounded to nearest: 59 frames over 1.01 seconds give 58.42 + 0.5, which
        // truncates to 58. Shown stays 0 until the first full second has passed.
        Shown = static_cast<int>(Frames / (seconds - SecondStart) + 0.5);
        Frames = 0;
        SecondStart = seconds;
    }
    const std::string text = std::to_string(Shown) + " fps";

    // Pushing every attribute lets glPopAttrib undo all the disables and the viewport change that
    // follow.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // Where multitexture entry points exist, texturing is also turned off on unit 1, so a texture
    // left enabled there cannot touch the quads. The code then switches back to unit 0, where the
    // following disables apply.
    if (gl.ActiveTexture != nullptr) {
        gl.ActiveTexture(GlTexture1Arb);
        glDisable(GL_TEXTURE_2D);
        gl.ActiveTexture(GlTexture0Arb);
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const int x = 10;
    const int y = 10;
    glColor3f(0, 0, 0);
    // A black copy drawn first, one pixel right and one pixel down, serves as a shadow under the
    // light yellow figure.
    DrawText(text, x + 1, y - 1);
    glColor3f(1, 1, 0.6f);
    DrawText(text, x, y);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

FpsScene::FpsScene(RendererScene& scene, ClockSource& clock) : Scene(scene), Clock(clock) {}

void FpsScene::ResizeScene(int32_t width, int32_t height) {
    Width = width;
    Height = height;
    Scene.ResizeScene(width, height);
}

void FpsScene::ResizeView(size_t view, int32_t width, int32_t height) {
    Scene.ResizeView(view, width, height);
}

void FpsScene::SetUpScene(GlProcLoader glProcedures) {
    Scene.SetUpScene(glProcedures);
}

void FpsScene::DrawScene() {
    Scene.DrawScene();
    // Width and Height are the ones from the last ResizeScene; they are 0 until that call has run.
    Overlay.Draw(ClockSeconds(Clock), Width, Height, Scene.Capabilities());
}

void FpsScene::DrawView(size_t view) {
    Scene.DrawView(view);
}

void FpsScene::FreeScene() {
    Scene.FreeScene();
}

} // namespace tavren
