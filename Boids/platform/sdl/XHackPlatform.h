// The renderer on an X window it is given, as XScreenSaver's hacks draw: the daemon's window
// (--root) or any window (--window-id). A GLX context on that window's own visual, the view
// following the window's size, no window of its own, no cursor hiding and no exit on keys or
// the mouse: the run ends on SIGTERM, or when the window goes away.
#pragma once

#include "../../RendererShell.h"
#include "StopSignal.h"

#include <X11/Xlib.h>

#include <functional>

namespace tavren {

class XHackPlatform final : public RendererPlatform {
public:
    // `shell` is set once the shell exists; `overlay` is drawn before each swap.
    XHackPlatform(Display* display, Window target, RendererShell*& shell,
                  std::function<void(int32_t width, int32_t height)> overlay);

    bool RegisterRendererClass() override { return true; }
    ScreenRect RendererWindowRect() override;
    bool CreateRendererWindow(const ScreenRect& rect) override;
    bool GetRendererDC() override { return true; }
    bool SetRendererPixelFormat(int32_t) override { return true; }
    bool CreateRenderContext() override;
    void StartTitleTimer() override {}
    void ShowRendererWindow() override {}
    void DeleteRenderContext() override;
    void ReleaseRendererDC() override {}
    void DestroyRendererWindow() override;
    void UnregisterRendererClass() override {}
    bool PeekRendererMessage(RendererMessage& message) override;
    void DispatchRendererMessage(const RendererMessage& message) override;
    void SwapRendererBuffers() override;
    // The cursor never counts: the daemon decides when the run ends.
    ScreenPoint CursorPosition() override { return {}; }
    void ShowRendererCursor(bool) override {}
    void PostQuit() override { QuitPosted = true; }
    void ResetTitle() override {}
    double PacingSeconds() override { return MonotonicSeconds(); }
    void WaitSeconds(double seconds) override { WaitMonotonicSeconds(seconds); }

private:
    Display* X;
    Window Target;
    RendererShell*& Shell;
    std::function<void(int32_t, int32_t)> Overlay;
    void* Context = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    bool QuitPosted = false;
};

// The window --root draws on: XSCREENSAVER_WINDOW's (`saverWindow`, 0 when unset), else the
// virtual root a desktop may put over the root window, else the root window.
Window HackRootWindow(Display* display, unsigned long saverWindow);

} // namespace tavren
