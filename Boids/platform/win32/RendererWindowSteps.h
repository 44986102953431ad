// The order in which the Win32 renderer opens its window and context and closes them again,
// over the platform's own steps, so that it is tested on every platform.
#pragma once

namespace tavren::win32 {

// Context, device context, window, class: each step on its own, whatever the others did.
template <typename Steps> void CloseRendererWindowInOrder(Steps& steps) {
    steps.DeleteContext();
    steps.ReleaseDC();
    steps.DestroyWindows();
    steps.UnregisterClasses();
}

// Class, window, device context, pixel format, context, title timer, window shown. A class
// that does not register ends the opening at once, touching nothing else; a later failure
// closes what exists. True when the window is open.
template <typename Steps> bool OpenRendererWindowInOrder(Steps& steps) {
    if (!steps.RegisterClasses()) {
        return false;
    }
    if (!steps.CreateWindows() || !steps.GetWindowDC() || !steps.SetPixelFormat() ||
        !steps.CreateContext()) {
        CloseRendererWindowInOrder(steps);
        return false;
    }
    steps.StartTitleTimer();
    steps.ShowWindow();
    return true;
}

} // namespace tavren::win32
