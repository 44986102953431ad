// The two ARB multitexture entry points the drawing shares, process-wide. They are fetched
// through the procedure loader of the platform, which each platform installs at its start.
#pragma once

#include "OpenGL.h"

namespace tavren {

inline constexpr GLenum GlTexture0Arb = 0x84C0;
inline constexpr GLenum GlTexture1Arb = 0x84C1;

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

// Fetches glDrawRangeElementsEXT, under its OpenGL 1.2 name or else its extension's. A
// rendering context must be current.
void FetchDrawRangeElements();

// Stores what the installed loader returns for all three, as it comes back (empty when no
// loader is installed). A rendering context must be current.
void FetchMultitextureEntryPoints();

} // namespace tavren
