// The entry points beyond OpenGL 1.1 the drawing shares, process-wide: the ARB multitexture
// ones, glDrawRangeElements and the ARB buffer objects. They are fetched through the procedure
// loader of the platform, which each platform installs at its start.
#pragma once

#include <cstddef>
#include <string_view>

#include "OpenGL.h"

namespace tavren {

inline constexpr GLenum GlTexture0Arb = 0x84C0;
inline constexpr GLenum GlTexture1Arb = 0x84C1;
inline constexpr GLenum GlElementArrayBufferArb = 0x8893;
inline constexpr GLenum GlStaticDrawArb = 0x88E4;

using GlProcedure = void (*)();
// Returns the entry point of the given name in the current context, or nullptr.
using GlProcLoader = GlProcedure (*)(const char* name);

// Installs the platform's loader (wglGetProcAddress, SDL_GL_GetProcAddress, eglGetProcAddress).
void SetGlProcLoader(GlProcLoader loader);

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

// Empty at start; nothing clears them. Never call one while it is empty.
extern ActiveTextureFunction glActiveTextureARB;
extern MultiTexCoord2fFunction glMultiTexCoord2fARB;
// The unit that glTexCoordPointer and the texture coordinate array switch address; the
// array drawing of models needs it for the second unit.
extern ClientActiveTextureFunction glClientActiveTextureARB;

// glDrawElements with the range of the indices given, so that the driver need not search
// them for it (OpenGL 1.2, or the EXT_draw_range_elements extension); empty until fetched, and
// where neither is offered.
extern DrawRangeElementsFunction glDrawRangeElementsEXT;

// Buffer objects in the GL's own memory (OpenGL 1.5, or the ARB_vertex_buffer_object
// extension): all four are set, or all four are empty. The model drawing keeps the corners of
// its meshes in them, which then need not be copied to the GL at every draw.
extern GenBuffersFunction glGenBuffersARB;
extern DeleteBuffersFunction glDeleteBuffersARB;
extern BindBufferFunction glBindBufferARB;
extern BufferDataFunction glBufferDataARB;

// Whether the space-separated extension list (GL_EXTENSIONS) names the extension, as a whole
// word.
bool ListsExtension(const char* extensions, std::string_view name);

// Fetches glDrawRangeElementsEXT, under its OpenGL 1.2 name or else its extension's, and the
// buffer object entry points where the context offers them. A rendering context must be current.
void FetchArrayDrawingEntryPoints();

// Stores what the installed loader returns for all three, as it comes back (empty when no
// loader is installed). A rendering context must be current.
void FetchMultitextureEntryPoints();

} // namespace tavren
