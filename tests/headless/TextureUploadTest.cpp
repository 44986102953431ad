// The texture loader in an offscreen OpenGL context: what the textures hold, read back level by
// level, and the state the upload leaves.
#include "tests/support/RealData.h"
#include "tests/unit/PictureFixtures.h"

#include "Boids/Textures.h"
#include "Boids/platform/egl/HeadlessRenderer.h"
#include "tools/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavren {
namespace {

using namespace testing_pictures;

// The folder of outside sample pictures. Tests that call TAVREN_SKIP_WITHOUT_REAL_DATA skip when
// it is not there.
const std::filesystem::path RealData = test::RealDataFolder();
const std::filesystem::path OutputFolder = TAVREN_TEST_OUTPUT;

// One mipmap level as GL hands it back. The bytes run four per texel, rows without padding, so
// level size fixes the buffer length.
struct Level {
    int Width = 0;
    int Height = 0;
    Bytes Rgba; // bottom row first
};

// Binds the texture, then asks the level for its size so the buffer can be sized before
// glGetTexImage writes into it. The bound texture and the pack alignment of 1 both stay set
// afterwards. With RGBA rows already a multiple of four bytes, the alignment only makes the tight
// layout explicit.
Level ReadLevel(TextureName texture, int level) {
    glBindTexture(GL_TEXTURE_2D, texture);
    Level result;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &result.Width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &result.Height);
    result.Rgba.resize(size_t(result.Width) * result.Height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, result.Rgba.data());
    return result;
}

// Offset (row * Width + column) * 4, rows counted from the bottom. For example, column 63 of row 0
// in a 64-wide level is bytes 252 to 255. Callers keep column and row inside the level.
Bytes TexelOf(const Level& level, int column, int row) {
    const auto start = level.Rgba.begin() + (size_t(row) * level.Width + column) * 4;
    return Bytes(start, start + 4);
}

// The texels of a picture as a texture of the same size gives them back: alpha 255 for RGB.
Bytes AsRgba(const Picture& picture) {
    // Texels of the decoded picture without any row fill. RGB pictures are widened below by one
    // 255 byte per three bytes.
    const Bytes texels = TightlyPackedTexels(picture);
    if (picture.Format == PixelFormat::Rgba) {
        return texels;
    }
    Bytes rgba;
    for (size_t index = 0; index < texels.size(); index += 3) {
        rgba.insert(rgba.end(), {texels[index], texels[index + 1], texels[index + 2], 255});
    }
    return rgba;
}

class TextureUploadTest : public testing::Test {
protected:
    // The offscreen context must exist before any GL call in a test. A HeadlessError becomes a
    // fatal failure with its text, so the test body does not run.
    void SetUp() override {
        try {
            Renderer = std::make_unique<HeadlessRenderer>(256, 128);
        } catch (const HeadlessError& error) {
            FAIL() << error.what();
        }
    }

    // LoadTexture writes the new name through its reference. The sink is not cleared between
    // loads, so a message from any earlier load in the same test also fails this check.
    TextureName Load(const std::string& fileName) {
        TextureName texture = 0;
        LoadTexture(fileName, texture);
        EXPECT_EQ(Messages.Messages, std::vector<PictureFailure>{}) << fileName;
        EXPECT_NE(texture, 0u) << fileName;
        return texture;
    }

    std::unique_ptr<HeadlessRenderer> Renderer;
    ScratchFolder Folder;
    RecordingSink Messages;
};

// Checks what a bitmap upload leaves behind in GL state, then spot-checks texels of the pattern.
TEST_F(TextureUploadTest, ABitmapBecomesAnRgbTextureWithEveryMipmapLevel) {
    const std::string file =
        Folder.Write("Tavren200.bmp", BitmapFixture{.Width = 64, .Height = 64}.Build());
    const TextureName texture = Load(file);

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<TextureName>(bound), texture) << "stays bound";
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    EXPECT_EQ(environment, GL_MODULATE);
    GLint magnification = 0;
    GLint minification = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnification);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
    EXPECT_EQ(magnification, GL_LINEAR);
    EXPECT_EQ(minification, GL_LINEAR_MIPMAP_NEAREST) << "from the levels, on this software GL";
    GLint alphaBits = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    EXPECT_EQ(alphaBits, 0) << "a bitmap texture has no alpha";

    const Level base = ReadLevel(texture, 0);
    ASSERT_EQ(base.Width, 64);
    ASSERT_EQ(base.Height, 64);
    for (const auto& [column, row] : {std::pair{0, 0}, {63, 0}, {5, 40}, {63, 63}}) {
        const Colour colour = PatternColour(column, row);
        EXPECT_EQ(TexelOf(base, column, row), (Bytes{colour[0], colour[1], colour[2], 255}))
            << column << ", " << row;
    }
    // A 64 x 64 base halves down to 32, 16, 8, 4, 2 and 1, so level 6 is the last and is one
    // texel.
    const Level last = ReadLevel(texture, 6);
    EXPECT_EQ(last.Width, 1);
    EXPECT_EQ(last.Height, 1);
}

// A zero SizeImage in the bitmap header makes the reader work out the pixel data size itself. The
// texels must match those of a file that gives it.
TEST_F(TextureUploadTest, ABitmapWithSizeImageZeroGivesTheSameTexture) {
    const TextureName given =
        Load(Folder.Write("given.bmp", BitmapFixture{.Width = 64, .Height = 64}.Build()));
    const TextureName computed = Load(Folder.Write(
        "computed.bmp", BitmapFixture{.Width = 64, .Height = 64, .SizeImage = 0}.Build()));
    EXPECT_EQ(ReadLevel(computed, 0).Rgba, ReadLevel(given, 0).Rgba);
}

// The pattern, texel for texel: sides that are powers of two keep the mipmap builder from
// scaling.
void ExpectPattern(const Level& level, int width, int height) {
    ASSERT_EQ(level.Width, width);
    ASSERT_EQ(level.Height, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const Colour colour = PatternColour(column, row);
            EXPECT_EQ(TexelOf(level, column, row), (Bytes{colour[0], colour[1], colour[2], 255}))
                << column << ", " << row;
        }
    }
}

TEST_F(TextureUploadTest, ABitmapWithSizeImageZeroAndFillBytesKeepsItsRows) {
    // Rows of 6 bytes and 2 fill bytes.
    const BitmapFixture fixture{.Width = 2, .Height = 4, .SizeImage = 0};
    // The fill bytes must be skipped row by row, or every row after the first would start two
    // bytes late and the pattern would shear.
    ExpectPattern(ReadLevel(Load(Folder.Write("fill.bmp", fixture.Build())), 0), 2, 4);
}

// Rows of blue, green, red (and alpha) without fill.
Bytes TgaRows(int width, int height, int bytesPerPixel) {
    Bytes data;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const Colour colour = PatternColour(column, row);
            data.insert(data.end(), {colour[2], colour[1], colour[0]});
            if (bytesPerPixel == 4) {
                // Alpha is column * 60 + row. That gives 0 at (0, 0) and 3 * 60 + 1 = 181 at (3,
                // 1), the two values checked below.
                data.push_back(static_cast<uint8_t>(column * 60 + row));
            }
        }
    }
    return data;
}

TEST_F(TextureUploadTest, ATightlyPackedTwentyFourBitTgaKeepsItsRows) {
    // Rows of 3 and of 6 bytes: not multiples of 4.
    for (const int width : {1, 2}) {
        // Image type 2 is the uncompressed true-colour TGA type.
        const std::string file = Folder.Write("narrow" + std::to_string(width) + ".tga",
                                              TgaFile(2, width, 4, 24, TgaRows(width, 4, 3)));
        ExpectPattern(ReadLevel(Load(file), 0), width, 4);
    }
    // Rows of 3 and 6 bytes only arrive intact if the upload unpacks them tightly. The loader must
    // then restore GL's default of 4, which other uploads rely on.
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the unpack alignment is left at its default";
}

TEST_F(TextureUploadTest, AThirtyTwoBitTgaKeepsItsAlpha) {
    const TextureName texture =
        Load(Folder.Write("alpha.tga", TgaFile(2, 4, 2, 32, TgaRows(4, 2, 4))));
    const Level level = ReadLevel(texture, 0);
    EXPECT_EQ(TexelOf(level, 0, 0)[3], 0);
    EXPECT_EQ(TexelOf(level, 3, 1)[3], 181);
}

// Power-of-two sizes mean the loader uploads the decoded picture unscaled. Level 0 must then equal
// the decoder's own texels, with RGB given alpha 255.
TEST_F(TextureUploadTest, RealPicturesOfPowerOfTwoSizesArriveTexelForTexel) {
    TAVREN_SKIP_WITHOUT_REAL_DATA();
    for (const char* file :
         {"bmp/scorched3d_gull.bmp", "jpeg/scorched3d_cannon.jpg", "tga/rgb32_top_left_rle.tga"}) {
        const std::string path = (RealData / file).string();
        const auto picture = ReadPictureFile(path);
        // The reader must give back a decoded Picture, not the other alternative of its result.
        ASSERT_TRUE(picture && std::holds_alternative<Picture>(*picture)) << file;
        EXPECT_EQ(ReadLevel(Load(path), 0).Rgba, AsRgba(std::get<Picture>(*picture))) << file;
    }
}

TEST_F(TextureUploadTest, AJpegOfAnyFormatIsOpaque) {
    TAVREN_SKIP_WITHOUT_REAL_DATA();
    const Level level = ReadLevel(Load((RealData / "jpeg/testorig.jpg").string()), 0);
    EXPECT_EQ(level.Width, 256) << "227 x 149 scaled to powers of two";
    EXPECT_EQ(level.Height, 128);
    // Starts at index 3 and steps by 4, so it visits every alpha byte. The message names the texel
    // index.
    for (size_t texel = 3; texel < level.Rgba.size(); texel += 4) {
        ASSERT_EQ(level.Rgba[texel], 255) << texel / 4;
    }
}

TEST_F(TextureUploadTest, ATextureDrawnOverTheTargetShowsThePicture) {
    TAVREN_SKIP_WITHOUT_REAL_DATA();
    const TextureName rose = Load((RealData / "jpeg/testorig.jpg").string());
    // Identity projection and modelview matrices map the quad's corners at -1 and 1 onto the whole
    // 256 x 128 target. Texture coordinates 0 to 1 stretch the 256 x 128 texture over it one texel
    // per pixel.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, rose);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);

    const std::vector<uint8_t> pixels = Renderer->ReadPixels();
    WritePng(OutputFolder / "texture-rose.png", Renderer->Width(), Renderer->Height(), pixels);
    // The red rose in the middle; the picture's bottom row at the bottom of the target.
    const uint8_t* middle = &pixels[(64 * 256 + 128) * 4];
    EXPECT_GT(middle[0], 180);
    EXPECT_LT(middle[1], 100);
    const uint8_t* bottomLeft = &pixels[(127 * 256 + 0) * 4];
    EXPECT_NEAR(bottomLeft[0], 89, 12);
    EXPECT_NEAR(bottomLeft[1], 103, 12);
    EXPECT_NEAR(bottomLeft[2], 77, 12);
}

// A checkerboard of single black and white texels, drawn sixteen times smaller than it is:
// read from its smaller levels it is an even grey; read from the full picture alone it would be
// whichever texels the pixel centres happen to hit, a pattern that crawls as the surface moves.
TEST_F(TextureUploadTest, AMinifiedTextureIsDrawnFromItsSmallerLevels) {
    constexpr uint16_t Side = 256;
    std::vector<uint8_t> checkers(size_t(Side) * Side * 3);
    for (size_t texel = 0; texel < size_t(Side) * Side; ++texel) {
        // Even column + row is white. For example, texel 257 is column 1, row 1, so it is white,
        // and its neighbours are black.
        const uint8_t value = ((texel % Side) + (texel / Side)) % 2 == 0 ? 255 : 0;
        checkers[texel * 3] = checkers[texel * 3 + 1] = checkers[texel * 3 + 2] = value;
    }
    const TextureName texture = MakeTexture(Side, Side, GL_RGB, checkers.data());
    // A software rasteriser (this one) reads one level, with no more samples.
    GLfloat anisotropy = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, 0x84FE, &anisotropy);
    EXPECT_EQ(anisotropy, 1.0f);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor3f(1, 1, 1);
    // 16 x 16 pixels at the target's lower left, each pixel's centre on a texel's centre.
    constexpr float Shift = 0.5f / Side;
    // Clip width 2 / 16 of the 256-pixel target is 16 pixels. The height 4 / 16 of the 128-pixel
    // target is also 16 pixels, so 256 texels cover 16 pixels, a factor of 16.
    constexpr float Edge = -1 + 2.0f / 16;
    glBegin(GL_QUADS);
    glTexCoord2f(Shift, Shift);
    glVertex2f(-1, -1);
    glTexCoord2f(1 + Shift, Shift);
    glVertex2f(Edge, -1);
    glTexCoord2f(1 + Shift, 1 + Shift);
    glVertex2f(Edge, -1 + 4.0f / 16);
    glTexCoord2f(Shift, 1 + Shift);
    glVertex2f(-1, -1 + 4.0f / 16);
    glEnd();
    glDisable(GL_TEXTURE_2D);

    const std::vector<uint8_t> pixels = Renderer->ReadPixels();
    // Rows 112 to 127 and columns 0 to 15 are the quad's 16 x 16 pixels. Averaged level by level,
    // black and white give about 128, hence the tolerance of 8.
    for (int row = 112; row < 128; ++row) {
        for (int column = 0; column < 16; ++column) {
            const uint8_t* pixel = &pixels[(size_t(row) * 256 + column) * 4];
            EXPECT_NEAR(pixel[0], 128, 8) << column << ", " << row;
        }
    }
}

// Loading the same file twice must give two live names; the loader neither reuses nor deletes the
// first.
TEST_F(TextureUploadTest, EveryLoadMakesANewTexture) {
    const std::string file = Folder.Write("twice.bmp", BitmapFixture{}.Build());
    const TextureName first = Load(file);
    const TextureName second = Load(file);
    EXPECT_NE(first, second);
    EXPECT_TRUE(glIsTexture(first));
    EXPECT_TRUE(glIsTexture(second));
}

TEST_F(TextureUploadTest, AFailedLoadReportsAndLeavesTheNameAsItWas) {
    // Type 3 is an uncompressed greyscale TGA. At 8 bits per pixel, the TGA reader refuses it.
    const std::string grey = Folder.Write("grey.tga", TgaFile(3, 1, 1, 8, {0}));
    // A zero name and an already set name both survive a failed load unchanged. Each attempt adds
    // its own message, hence two.
    for (const TextureName before : {TextureName{0}, TextureName{77}}) {
        TextureName texture = before;
        LoadTexture(grey, texture);
        EXPECT_EQ(texture, before);
    }
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_EQ(Messages.Messages[0],
              (PictureFailure{"Couldn't load \"" + grey + "\". Only 24 and 32bit TGA supported.",
                              "TGA File Error"}));
}

// Calling each reader directly, with no dispatch by LoadTexture, shows each one's own caption and
// wording for a file that is not there.
TEST_F(TextureUploadTest, EachReaderReportsThroughTheSink) {
    const std::string missing = (Folder.Path() / "missing").string();
    TextureName texture = 0;
    LoadBmpFile(missing + ".bmp", texture);
    LoadJpegFile(missing + ".jpg", texture);
    LoadTgaFile(missing + ".tga", texture);
    EXPECT_EQ(texture, 0u);
    EXPECT_EQ(Messages.Messages, (std::vector<PictureFailure>{
                                     {"Error opening " + missing + ".bmp", "BMP Unit"},
                                     {"Couldn't load JPG - \"" + missing + ".jpg\"", "JPG Unit"},
                                     {"File not found  - " + missing + ".tga", "TGA Texture"}}));
}

TEST_F(TextureUploadTest, ANameNoReaderTakesLoadsNothingAndShowsNothing) {
    const std::string file =
        Folder.Write("photo.jpeg", ReadFileBytes(RealData / "jpeg/testorig.jpg"));
    // The bytes are a valid JPEG, yet neither ".jpeg" nor a bare "bmp" with no dot picks a reader.
    // Choosing a reader goes by the name alone, and no choice means no message.
    for (const std::string& name : {file, std::string("bmp")}) {
        TextureName texture = 0;
        LoadTexture(name, texture);
        EXPECT_EQ(texture, 0u);
    }
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(TextureUploadTest, LoadTextureHasTheShapeModelsAreHandedALoaderOf) {
    // This initialisation compiles only while LoadTexture keeps the signature of
    // TextureLoaderFunction. The upper-case ".BMP" must still reach the bitmap reader.
    const TextureLoaderFunction loader = LoadTexture;
    TextureName texture = 0;
    loader(Folder.Write("sand.BMP", BitmapFixture{}.Build()), texture);
    EXPECT_NE(texture, 0u);
}

} // namespace
} // namespace tavren
