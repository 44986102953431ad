/*
 * Opens a connection of its own to the display, finds the window's visual by its id and asks GLX
 * for its sample count, closing the connection before returning; -1 on any failure.
 */
#include "tests/e2e/GlxVisual.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavren::e2e {

int VisualSamples(const std::string& displayName, unsigned long window) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        return -1;
    }
    int samples = -1;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes)) {
        XVisualInfo wanted{};
        // With VisualIDMask only the visualid field of `wanted` is matched.
        wanted.visualid = XVisualIDFromVisual(attributes.visual);
        int count = 0;
        if (XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask, &wanted, &count)) {
            // glXGetConfig returns 0 on success, so a visual GLX cannot describe gives -1.
            if (glXGetConfig(display, visual, GLX_SAMPLES, &samples) != 0) {
                samples = -1;
            }
            XFree(visual);
        }
    }
    XCloseDisplay(display);
    return samples;
}

} // namespace tavren::e2e
