// What an OpenGL context offers beyond OpenGL 1.1 that the drawing uses: the ARB multitexture
// entry points, glDrawRangeElements and the ARB buffer objects. They are found once per context,
// when the scene is set up, into one GlCapabilities value that is handed to everything that
// draws.
#pragma once

#include <cstddef>
#include <string_view>

#include "OpenGL.h"
#include "RendererPlatform.h"

namespace tavren {

inline constexpr GLenum GlTexture0Arb = 0x84C0;
inline constexpr GLenum GlTexture1Arb = 0x84C1;
inline constexpr GLenum GlElementArrayBufferArb = 0x8893;
inline constexpr GLenum GlStaticDrawArb = 0x88E4;

using ActiveTextureFunction = void(APIENTRY*)(GLenum texture);
using MultiTexCoord2fFunction = void(APIENTRY*)(GLenum target, GLfloat s, GLfloat t);
using ClientActiveTextureFunction = void(APIENTRY*)(GLenum texture);
using DrawRangeElementsFunction = void(APIENTRY*)(GLenum mode, GLuint start, GLuint end,
                                                  GLsizei count, GLenum type, const void* indices);
using GenBuffersFunction = void(APIENTRY*)(GLsizei count, GLuint* buffers);
using DeleteBuffersFunction = void(APIENTRY*)(GLsizei count, const GLuint* buffers);
using BindBufferFunction = void(APIENTRY*)(GLenum target, GLuint buffer);
using BufferDataFunction = void(APIENTRY*)(GLenum target, std::ptrdiff_t size, const void* data,
                                           GLenum usage);

// How TModel::Draw sends a model: from vertex arrays (what the programs use), their corners in
// buffer objects where the GL offers them; from vertex arrays all in our memory (what a GL
// without buffer objects gets); or corner by corner in immediate mode, the drawing the arrays
// must match pixel for pixel.
enum class ModelDrawingPath { Arrays, ClientArrays, Corners };

struct GlCapabilities {
    // ARB_multitexture: the active texture unit, a unit's texture coordinate, and the unit
    // that glTexCoordPointer and the texture coordinate array address. Empty where the context
    // has them not; the drawing then sends its coordinates the single-texture way.
    ActiveTextureFunction ActiveTexture = nullptr;
    MultiTexCoord2fFunction MultiTexCoord2f = nullptr;
    ClientActiveTextureFunction ClientActiveTexture = nullptr;
    // glDrawElements with the range of the indices given, so that the driver need not search
    // them for it (OpenGL 1.2, or EXT_draw_range_elements).
    DrawRangeElementsFunction DrawRangeElements = nullptr;
    // Buffer objects in the GL's own memory (OpenGL 1.5, or ARB_vertex_buffer_object): all
    // four are set, or all four are empty. The model drawing keeps the corners of its meshes
    // in them, which then need not be copied to the GL at every draw.
    GenBuffersFunction GenBuffers = nullptr;
    DeleteBuffersFunction DeleteBuffers = nullptr;
    BindBufferFunction BindBuffer = nullptr;
    BufferDataFunction BufferData = nullptr;

    ModelDrawingPath DrawingPath = ModelDrawingPath::Arrays;

    bool HasBufferObjects() const { return GenBuffers != nullptr; }
};

// Whether the space-separated extension list (GL_EXTENSIONS) names the extension, as a whole
// word.
bool ListsExtension(const char* extensions, std::string_view name);

// What the current context offers, its entry points found through `load` (none without one),
// with models drawn along `path`. A rendering context must be current.
GlCapabilities FindGlCapabilities(GlProcLoader load,
                                  ModelDrawingPath path = ModelDrawingPath::Arrays);

} // namespace tavren
