// Models drawn into the offscreen context: the pose that moves, the caustic frames that step,
// the multitexture entry points that may be missing.
#define GL_GLEXT_PROTOTYPES // glIsBuffer, which the GL library exports
#include "Boids/Animate.h"
#include "Boids/ExtOpenGL.h"
#include "Boids/platform/egl/HeadlessRenderer.h"
#include "tests/support/RealData.h"
#include "tests/support/ScratchFolder.h"
#include "tools/PngFile.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tavren {
namespace {

// Where the tests write their images for inspection.
const std::filesystem::path OutputFolder = TAVREN_TEST_OUTPUT;
const std::filesystem::path RealModels = test::RealDataFolder() / "ms3d_ascii";

// A texture loader that leaves every texture name unset, so models load without image files.
void IgnoreTextures(const std::string&, TextureName&) {}

// A loader that makes a one-pixel texture for every file it is asked for.
void MakeTextures(const std::string&, TextureName& texture) {
    // A single white texel, so the texture leaves the drawn colour unchanged.
    const GLubyte pixel[4] = {255, 255, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    texture = name;
}

// One triangle with a textured material; a second mesh without material follows.
std::string TexturedModelFile() {
    // An MS3D ASCII model with CRLF line ends. The mesh "ground" uses material 0 and the mesh
    // "plain" has material index -1. The single material "Sand" names one texture and an empty
    // alpha map. Write returns the file's path for LoadFromFile.
    return test::RunScratchFolder().Write(
        "textured-model.txt",
        "Frames: 30\r\nFrame: 1\r\nMeshes: 2\r\n"
        "\"ground\" 0 0\r\n3\r\n"
        "0 0 0 0 0 0 -1\r\n0 1 0 0 1 0 -1\r\n0 0 1 0 0 1 -1\r\n"
        "1\r\n0 1 0\r\n1\r\n0 0 1 2 0 0 0 1\r\n"
        "\"plain\" 0 -1\r\n3\r\n"
        "0 0 0 0 0 0 -1\r\n0 1 0 0 1 0 -1\r\n0 0 1 0 0 1 -1\r\n"
        "1\r\n0 1 0\r\n1\r\n0 0 1 2 0 0 0 1\r\n\r\n"
        "Materials: 1\r\n\"Sand\"\r\n0.2 0.2 0.2 1\r\n0.8 0.8 0.8 1\r\n0 0 0 1\r\n0 0 0 1\r\n"
        "0\r\n1\r\n\"sand.bmp\"\r\n\"\"\r\n\r\nBones: 0\r\n");
}

// The name bound to GL_TEXTURE_2D on the currently active texture unit.
GLint BoundTexture() {
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

// What the offscreen context offers, and the same context as a GL 1.1 without extensions.
GlCapabilities Offered() {
    return FindGlCapabilities(HeadlessRenderer::GlProcedures());
}
const GlCapabilities NothingOffered{};

// The seagull seen from the front, white on black, without lighting.
std::vector<uint8_t> DrawFromTheFront(HeadlessRenderer& renderer, TModel& model) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The 180 by 100 unit box matches the 180 by 100 pixel target, so one unit covers one pixel.
    glOrtho(-90, 90, -60, 40, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
    model.Draw(Offered());
    glFinish();
    return renderer.ReadPixels();
}

// Counts pixels whose red byte is above 128, stepping over four bytes per RGBA pixel.
size_t LitPixels(const std::vector<uint8_t>& pixels) {
    size_t lit = 0;
    for (size_t pixel = 0; pixel < pixels.size(); pixel += 4) {
        lit += pixels[pixel] > 128 ? 1 : 0;
    }
    return lit;
}

TEST(ModelDrawing, DrawsTheSeagullWithItsWingsInAnotherPlaceAtAnotherFrame) {
    TAVREN_SKIP_WITHOUT_REAL_DATA();
    HeadlessRenderer renderer(180, 100);
    TModel seagull(ModelTexturing::SingleTexture, IgnoreTextures);
    ASSERT_TRUE(seagull.LoadFromFile((RealModels / "scorched3d_seagull.txt").string()));

    const std::vector<uint8_t> first = DrawFromTheFront(renderer, seagull);
    WritePng(OutputFolder / "seagull-frame-1.png", 180, 100, first);
    // Moves from frame 1 to frame 8, as the image names record.
    seagull.Advance(7);
    const std::vector<uint8_t> eighth = DrawFromTheFront(renderer, seagull);
    WritePng(OutputFolder / "seagull-frame-8.png", 180, 100, eighth);

    EXPECT_GT(LitPixels(first), 300u);
    EXPECT_GT(LitPixels(eighth), 300u);
    size_t changed = 0;
    for (size_t pixel = 0; pixel < first.size(); pixel += 4) {
        // Counts pixels lit in one frame but not the other: the wings' movement.
        changed += (first[pixel] > 128) != (eighth[pixel] > 128) ? 1 : 0;
    }
    EXPECT_GT(changed, 300u) << changed;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ModelDrawing, StepsThroughTheThirtyTwoCausticFramesOnePerDraw) {
    HeadlessRenderer renderer(8, 8);
    const GlCapabilities gl = Offered();
    TModel terrain(ModelTexturing::MultitextureWithCaustics, MakeTextures);
    ASSERT_NE(gl.ActiveTexture, nullptr);
    ASSERT_NE(gl.MultiTexCoord2f, nullptr);
    ASSERT_TRUE(terrain.LoadFromFile(TexturedModelFile()));
    const TMaterial& sand = terrain.Materials[0];
    ASSERT_NE(sand.Texture, 0u);

    // The 33rd draw wraps round, so draw 32 expects caustic frame 0 again.
    for (int draw = 0; draw < 33; ++draw) {
        terrain.Draw(gl);
        // The mesh without material turned texturing off on the caustic unit, which stays active.
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(BoundTexture(), static_cast<GLint>(sand.CausticTextures[draw % 32])) << draw;
    }
    // Back on the base unit, the sand texture is still bound and texturing is still on.
    gl.ActiveTexture(GlTexture0Arb);
    EXPECT_EQ(BoundTexture(), static_cast<GLint>(sand.Texture));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ModelDrawing, NeverCallsMissingEntryPoints) {
    HeadlessRenderer renderer(8, 8);
    const GlCapabilities gl =
        FindGlCapabilities([](const char*) -> GlProcedure { return nullptr; });
    TModel terrain(ModelTexturing::MultitextureWithCaustics, MakeTextures);
    EXPECT_EQ(gl.ActiveTexture, nullptr);
    EXPECT_EQ(gl.MultiTexCoord2f, nullptr);
    EXPECT_EQ(gl.DrawRangeElements, nullptr);
    EXPECT_FALSE(gl.HasBufferObjects());
    EXPECT_EQ(gl.BindBuffer, nullptr);
    ASSERT_TRUE(terrain.LoadFromFile(TexturedModelFile()));

    // With no multitexture entry points, Apply binds the base texture and leaves the caustic frame
    // at 0.
    terrain.Materials[0].Apply(gl);
    EXPECT_EQ(BoundTexture(), static_cast<GLint>(terrain.Materials[0].Texture));
    EXPECT_EQ(terrain.Materials[0].CausticFrame, 0);
    terrain.Draw(gl);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A clock whose counter advances only when the test sets Counter, at 1000 counts a second.
class StoppedClock final : public ClockSource {
public:
    int64_t Counter = 0;
    bool CounterFrequency(int64_t& frequency) override {
        frequency = 1000;
        return true;
    }
    int64_t CounterReading() override { return Counter; }
    uint32_t MillisecondTime() override { return 0; }
};

TEST(ModelDrawing, RenderLeavesTheModelviewMatrixAsItFoundIt) {
    TAVREN_SKIP_WITHOUT_REAL_DATA();
    HeadlessRenderer renderer(8, 8);
    StoppedClock clock;
    TAnimate player((RealModels / "scorched3d_sub.txt").string(), 24.0,
                    ModelTexturing::SingleTexture, IgnoreTextures, clock);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    GLfloat before[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    // 500 counts at 1000 a second is half a second.
    clock.Counter = 500;
    player.Render(NothingOffered);
    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int index = 0; index < 16; ++index) {
        EXPECT_EQ(after[index], before[index]) << index;
    }
    // Frame 38 and half a second at 24 frames a second pass frame 40: back to frame 1.
    EXPECT_EQ(player.AnimModel->CurrentFrame, 1.0f);
}

// The buffer objects that hold the corners in this context, counted among the first names.
int LiveBuffers() {
    int live = 0;
    // Checks only names 1 to 64, enough for the buffers this context has made.
    for (GLuint name = 1; name <= 64; ++name) {
        live += glIsBuffer(name) ? 1 : 0;
    }
    return live;
}

TEST(ModelDrawing, KeepsTheCornersInBufferObjectsMadeOnceAndLeavesNoneBound) {
    HeadlessRenderer renderer(8, 8);
    const GlCapabilities gl = Offered();
    // Buffer objects are required; without them this test cannot check anything.
    ASSERT_TRUE(gl.HasBufferObjects()) << "the offscreen GL offers buffer objects";
    TModel terrain(ModelTexturing::SingleTexture, MakeTextures);
    ASSERT_TRUE(terrain.LoadFromFile(TexturedModelFile()));

    terrain.Draw(gl);
    terrain.Draw(gl);
    EXPECT_EQ(LiveBuffers(), 2) << "one per mesh, made at the first draw";
    GLint bound = -1;
    // No element array buffer is left bound after a draw.
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);

    // A mesh that changes makes the arrays anew; the old buffers go with the next draw.
    terrain.Meshes[1].Triangles.push_back(terrain.Meshes[1].Triangles[0]);
    terrain.Draw(gl);
    // Still two: the replaced buffers were deleted rather than added to.
    EXPECT_EQ(LiveBuffers(), 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ExtensionList, NamesAnExtensionOnlyAsAWholeWord) {
    const struct {
        const char* List;
        bool Listed;
    } cases[] = {
        {"GL_ARB_vertex_buffer_object", true},
        {"GL_EXT_a GL_ARB_vertex_buffer_object GL_EXT_b", true},
        {"GL_EXT_a GL_ARB_vertex_buffer_object", true},
        {"GL_EXT_a GL_ARB_vertex_buffer_object ", true},
        {"GL_ARB_vertex_buffer_object_rgb32 GL_EXT_a", false},
        {"XGL_ARB_vertex_buffer_object", false},
        {"", false},
        {nullptr, false},
    };
    // The cases cover a name standing alone, first or last in the list, followed by a trailing
    // space, extended by a suffix, or given a prefix, plus an empty list and a null list.
    for (const auto& entry : cases) {
        EXPECT_EQ(ListsExtension(entry.List, "GL_ARB_vertex_buffer_object"), entry.Listed)
            << (entry.List != nullptr ? entry.List : "(none)");
    }
}

} // namespace
} // namespace tavren
