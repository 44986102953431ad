/*
 * Draws into an X window owned by someone else. Open selects only structure events on it and
 * creates a GLX context on the window's own visual, made current there. PollEvent checks the stop
 * flag first, then turns the window's destruction or a change of its size into renderer events.
 * Width and Height hold the last size seen, set by Monitors and updated from ConfigureNotify.
 * HackRootWindow picks the window that --root draws on.
 */
#include "XHackPlatform.h"

#include "StopSignal.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace tavren {

XHackPlatform::XHackPlatform(Display* display, Window target) : X(display), Target(target) {}

std::vector<Monitor> XHackPlatform::Monitors() {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(X, Target, &attributes) == 0) {
        return {};
    }
    // Kept so that a ConfigureNotify with the same size delivers no Resized event.
    Width = attributes.width;
    Height = attributes.height;
    return {{{0, 0, Width, Height}, true}};
}

bool XHackPlatform::Open(const WindowRequest&, const MonitorLayout&, RendererEventSink& events) {
    Events = &events;
    // Only the size and the window's end are of interest; input stays with whoever has it.
    XSelectInput(X, Target, StructureNotifyMask);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(X, Target, &attributes) == 0) {
        Close();
        return false;
    }
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(X, VisualIDMask, &wanted, &count);
    int usesGl = 0;
    // glXGetConfig returns 0 on success, and GLX_USE_GL must also be set, or no context is made;
    // True asks for direct rendering.
    if (visual != nullptr && glXGetConfig(X, visual, GLX_USE_GL, &usesGl) == 0 && usesGl != 0) {
        Context = glXCreateContext(X, visual, nullptr, True);
    }
    if (visual != nullptr) {
        XFree(visual);
    }
    // Either failure closes again, which removes the event selection made above.
    if (Context == nullptr || !glXMakeCurrent(X, Target, static_cast<GLXContext>(Context))) {
        std::fprintf(stderr, "tavren: no OpenGL on window 0x%lx (visual 0x%lx)\n", Target,
                     static_cast<unsigned long>(wanted.visualid));
        Close();
        return false;
    }
    return true;
}

void XHackPlatform::Close() {
    if (Context != nullptr) {
        // Released from the window before it is destroyed.
        glXMakeCurrent(X, None, nullptr);
        glXDestroyContext(X, static_cast<GLXContext>(Context));
    }
    Context = nullptr;
    // The window is not ours: leave it as it is, only stop listening.
    XSelectInput(X, Target, NoEventMask);
    // Flushes the deselection to the server at once.
    XSync(X, False);
    Events = nullptr;
}

void XHackPlatform::SelectView(size_t) {
    if (Context != nullptr) {
        glXMakeCurrent(X, Target, static_cast<GLXContext>(Context));
    }
}

bool XHackPlatform::PollEvent() {
    // From the first poll on, a stop signal only sets the flag and no longer ends the process on
    // the spot.
    MarkFrameLoopRunning();
    if (StopRequested()) {
        Deliver(RendererEvent::CloseRequested());
        return true;
    }
    // Never blocks: with nothing queued the caller gets false.
    if (XPending(X) <= 0) {
        return false;
    }
    XEvent event;
    XNextEvent(X, &event);
    // Any other event is dropped, but the call still reports that one was taken.
    if (event.type == DestroyNotify && event.xdestroywindow.window == Target) {
        Deliver(RendererEvent::CloseRequested());
    } else if (event.type == ConfigureNotify && event.xconfigure.window == Target &&
               (event.xconfigure.width != Width || event.xconfigure.height != Height)) {
        Width = event.xconfigure.width;
        Height = event.xconfigure.height;
        Deliver(RendererEvent::Resized(Width, Height));
    }
    return true;
}

void XHackPlatform::SwapBuffers() {
    glXSwapBuffers(X, Target);
}

void XHackPlatform::Wait(double seconds) {
    SleepMonotonic(seconds, StopRequested);
}

GlProcLoader XHackPlatform::GlProcedures() const {
    return [](const char* name) {
        return reinterpret_cast<GlProcedure>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    };
}

void XHackPlatform::Deliver(const RendererEvent& event) {
    if (Events != nullptr) {
        Events->OnRendererEvent(event);
    }
}

Window HackRootWindow(Display* display, unsigned long saverWindow) {
    // A nonzero XSCREENSAVER_WINDOW value wins over any search.
    if (saverWindow != 0) {
        return saverWindow;
    }
    const Window root = DefaultRootWindow(display);
    const Atom virtualRoot = XInternAtom(display, "__SWM_VROOT", False);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = root;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) != 0) {
        // Stops at the first top-level child whose __SWM_VROOT property is exactly one window;
        // found still equal to root means none has been found yet.
        for (unsigned int index = 0; index < count && found == root; ++index) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(display, children[index], virtualRoot, 0, 1, False, XA_WINDOW,
                                   &type, &format, &items, &after, &value) == Success &&
                value != nullptr) {
                if (type == XA_WINDOW && items == 1) {
                    // Format-32 property data is stored as C longs, the size of a Window.
                    found = *reinterpret_cast<Window*>(value);
                }
                XFree(value);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

} // namespace tavren
