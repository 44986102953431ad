#include "Textures.h"

#include "ExtOpenGL.h"
#include "MessageSink.h"
#include "SoftwareRasteriser.h"

#include <algorithm>

namespace tavren {

namespace {

constexpr GLenum GlTextureMaxAnisotropyExt = 0x84FE;
constexpr GLenum GlMaxTextureMaxAnisotropyExt = 0x84FF;
// Enough for a floor seen at a grazing angle to stay sharp into the distance.
constexpr GLfloat WantedAnisotropy = 8.0f;

// Minified, a texel is read from the mipmap level that matches its size on screen: without the
// levels far sand and folds of the floor shimmer from frame to frame. A GL in hardware blends
// the two nearest levels and takes more samples along the direction a surface is squeezed in,
// where it offers that, so far sand keeps its grain instead of blurring to its mean. A GL that
// draws with the processor pays for each sample with frame rate: it reads the nearest level
// alone.
void SetMinification() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer == nullptr || IsSoftwareRasteriser(renderer)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!ListsExtension(extensions, "GL_EXT_texture_filter_anisotropic") &&
        !ListsExtension(extensions, "GL_ARB_texture_filter_anisotropic")) {
        return;
    }
    GLfloat most = 1.0f;
    glGetFloatv(GlMaxTextureMaxAnisotropyExt, &most);
    glTexParameterf(GL_TEXTURE_2D, GlTextureMaxAnisotropyExt, std::min(most, WantedAnisotropy));
}

// A picture becomes a texture, a failure a message.
void UploadOrReport(const PictureResult& result, TextureName& texture) {
    if (const auto* failure = std::get_if<PictureFailure>(&result)) {
        RendererMessages().ShowMessage(failure->Text, failure->Caption);
        return;
    }
    const Picture& picture = std::get<Picture>(result);
    const GLenum format = picture.Format == PixelFormat::Rgba ? GL_RGBA : GL_RGB;
    texture = MakeTexture(picture.Width, picture.Height, format, picture.Pixels.data(),
                          picture.RowAlignment);
}

} // namespace

void LoadTexture(const std::string& fileName, TextureName& texture) {
    if (const auto result = ReadPictureFile(fileName)) {
        UploadOrReport(*result, texture);
    }
}

void LoadBmpFile(const std::string& fileName, TextureName& texture) {
    UploadOrReport(ReadBmpFile(fileName), texture);
}

void LoadJpegFile(const std::string& fileName, TextureName& texture) {
    UploadOrReport(ReadJpegFile(fileName), texture);
}

void LoadTgaFile(const std::string& fileName, TextureName& texture) {
    UploadOrReport(ReadTgaFile(fileName), texture);
}

TextureName MakeTexture(uint16_t width, uint16_t height, GLenum format, const uint8_t* pixels,
                        int rowAlignment) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    SetMinification();

    // The mipmap builder reads the rows with the unpack alignment; a tightly packed 24-bit
    // picture of an odd width would otherwise come out skewed and be read past its end.
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, rowAlignment);
    const GLint internalFormat = format == GL_RGBA ? GL_RGBA : 3;
    gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, format, GL_UNSIGNED_BYTE,
                      pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
    return name;
}

} // namespace tavren
