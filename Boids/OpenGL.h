// OpenGL 1.1 and GLU for the drawing code shared by every platform.
#pragma once

#ifdef TAVREN_WITHOUT_GL
#error "OpenGL is not for this library: it builds and links without GL"
#endif

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include <GL/gl.h>
#include <GL/glu.h>

// Pushes the current matrix and pops it again at the end of the scope, also when an error
// passes through.
class PushedMatrix {
public:
    PushedMatrix() { glPushMatrix(); }
    ~PushedMatrix() { glPopMatrix(); }
    PushedMatrix(const PushedMatrix&) = delete;
    PushedMatrix& operator=(const PushedMatrix&) = delete;
};
