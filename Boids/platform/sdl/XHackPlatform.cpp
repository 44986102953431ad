#include "XHackPlatform.h"

#include "StopSignal.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>

#include <utility>

namespace tavren {

XHackPlatform::XHackPlatform(Display* display, Window target, RendererShell*& shell,
                             std::function<void(int32_t, int32_t)> overlay)
    : X(display), Target(target), Shell(shell), Overlay(std::move(overlay)) {}

ScreenRect XHackPlatform::RendererWindowRect() {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(X, Target, &attributes) == 0) {
        return {};
    }
    Width = attributes.width;
    Height = attributes.height;
    return {0, 0, Width, Height};
}

bool XHackPlatform::CreateRendererWindow(const ScreenRect&) {
    // Only the size and the window's end are of interest; input stays with whoever has it.
    XSelectInput(X, Target, StructureNotifyMask);
    return true;
}

bool XHackPlatform::CreateRenderContext() {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(X, Target, &attributes) == 0) {
        return false;
    }
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(X, VisualIDMask, &wanted, &count);
    if (visual == nullptr) {
        return false;
    }
    int usesGl = 0;
    if (glXGetConfig(X, visual, GLX_USE_GL, &usesGl) == 0 && usesGl != 0) {
        Context = glXCreateContext(X, visual, nullptr, True);
    }
    XFree(visual);
    if (Context == nullptr || !glXMakeCurrent(X, Target, static_cast<GLXContext>(Context))) {
        std::fprintf(stderr, "tavren: no OpenGL on window 0x%lx (visual 0x%lx)\n", Target,
                     static_cast<unsigned long>(wanted.visualid));
        return false;
    }
    return true;
}

void XHackPlatform::DeleteRenderContext() {
    if (Context != nullptr) {
        glXMakeCurrent(X, None, nullptr);
        glXDestroyContext(X, static_cast<GLXContext>(Context));
    }
    Context = nullptr;
}

void XHackPlatform::DestroyRendererWindow() {
    // The window is not ours: leave it as it is, only stop listening.
    XSelectInput(X, Target, NoEventMask);
    XSync(X, False);
}

bool XHackPlatform::PeekRendererMessage(RendererMessage& message) {
    if (TakeQuitOrStop(QuitPosted, message)) {
        return true;
    }
    while (XPending(X) > 0) {
        XEvent event;
        XNextEvent(X, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == Target) {
            message = {MessageClose, 0, 0};
            return true;
        }
        if (event.type == ConfigureNotify && event.xconfigure.window == Target &&
            (event.xconfigure.width != Width || event.xconfigure.height != Height)) {
            Width = event.xconfigure.width;
            Height = event.xconfigure.height;
            message = {MessageSize, 0,
                       PackClientSize(static_cast<uint16_t>(Width), static_cast<uint16_t>(Height))};
            return true;
        }
    }
    return false;
}

void XHackPlatform::DispatchRendererMessage(const RendererMessage& message) {
    if (Shell != nullptr) {
        Shell->RendererWindowProc(message);
    }
}

void XHackPlatform::SwapRendererBuffers() {
    if (Overlay) {
        Overlay(Width, Height);
    }
    glXSwapBuffers(X, Target);
}

Window HackRootWindow(Display* display, unsigned long saverWindow) {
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
