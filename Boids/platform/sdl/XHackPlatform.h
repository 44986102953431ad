// The renderer on an X window it is given, as XScreenSaver's hacks draw: the daemon's window
// (--root) or any window (--window-id). A GLX context on that window's own visual, the view
// following the window's size, no window of its own, and no cursor: the run ends on SIGTERM,
// or when the window goes away, never on the user's input.
#pragma once

#include "../../RendererPlatform.h"
#include "../posix/MonotonicClock.h"

#include <X11/Xlib.h>

namespace tavren {

class XHackPlatform final : public RendererPlatform {
public:
    XHackPlatform(Display* display, Window target);

    // The target window's area is all the run covers.
    std::vector<Monitor> Monitors() override;
    // Watches the window's size and end, and makes a context on its visual: the window's own
    // pixel format stands for the surface asked for. The window's title is not the run's to
    // set.
    bool Open(const WindowRequest& request, const MonitorLayout& layout,
              RendererEventSink& events) override;
    // Leaves the window as it is, only stops listening to it.
    void Close() override;
    // The window is the one view: its context is made current on it again.
    void SelectView(size_t view) override;
    // A stop signal's close first, else the next event of the window: its end, a change of
    // its size.
    bool PollEvent() override;
    void SwapBuffers() override;
    ClockSource& Clock() override { return Monotonic; }
    // Cut short by a stop signal.
    void Wait(double seconds) override;
    GlProcLoader GlProcedures() const override;

private:
    void Deliver(const RendererEvent& event);

    Display* X;
    Window Target;
    RendererEventSink* Events = nullptr;
    void* Context = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    MonotonicClock Monotonic;
};

// The window --root draws on: XSCREENSAVER_WINDOW's (`saverWindow`, 0 when unset), else the
// virtual root a desktop may put over the root window, else the root window.
Window HackRootWindow(Display* display, unsigned long saverWindow);

} // namespace tavren
