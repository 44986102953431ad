// The renderer's window procedure, message by message: what each Win32 message means for the
// run and what Windows is told. Plain C++ without <windows.h>, so that it is tested on every
// platform; the Win32 platform checks the numbers against the system's headers.
#pragma once

#include "../../RendererPlatform.h"

#include <cstdint>
#include <optional>

namespace tavren::win32 {

inline constexpr uint32_t WmCreate = 0x0001;        // WM_CREATE
inline constexpr uint32_t WmSize = 0x0005;          // WM_SIZE
inline constexpr uint32_t WmClose = 0x0010;         // WM_CLOSE
inline constexpr uint32_t WmQuit = 0x0012;          // WM_QUIT
inline constexpr uint32_t WmKeyDown = 0x0100;       // WM_KEYDOWN
inline constexpr uint32_t WmKeyUp = 0x0101;         // WM_KEYUP
inline constexpr uint32_t WmTimer = 0x0113;         // WM_TIMER
inline constexpr uint32_t WmDisplayChange = 0x007E; // WM_DISPLAYCHANGE
inline constexpr uintptr_t VkEscape = 0x1B;         // VK_ESCAPE

// The timer that sets the window's title again.
inline constexpr uintptr_t TitleTimerId = 1;

// What the window procedure does with a message.
struct RendererMessageAnswer {
    // What it means for the run, if anything.
    std::optional<RendererEvent> Event;
    // PostQuitMessage(0): a close request ends the message loop (and a modal loop running then).
    bool PostQuit = false;
    // SetWindowTextA with the title it has.
    bool ResetTitle = false;
    // Passed to DefWindowProcA, whose result is returned; every other message returns 0.
    bool PassToDefault = false;

    bool operator==(const RendererMessageAnswer&) const = default;
};

constexpr RendererMessageAnswer AnswerRendererMessage(uint32_t message, uintptr_t wParam,
                                                      intptr_t lParam) {
    switch (message) {
    case WmCreate:
        return {};
    case WmSize: {
        // The client width in the low word, the height in the high word, both unsigned.
        const auto packed = static_cast<uint32_t>(lParam);
        return {RendererEvent::Resized(static_cast<int32_t>(packed & 0xFFFF),
                                       static_cast<int32_t>(packed >> 16))};
    }
    case WmClose:
        // The window itself stays; the run's teardown destroys it.
        return {RendererEvent::CloseRequested(), true};
    case WmKeyDown:
    case WmKeyUp:
        if (wParam != VkEscape) {
            return {};
        }
        return {message == WmKeyDown ? RendererEvent::KeyDown(RendererKey::Escape)
                                     : RendererEvent::KeyUp(RendererKey::Escape)};
    case WmTimer:
        return {std::nullopt, false, wParam == TitleTimerId};
    case WmDisplayChange:
        // A monitor added or taken away, or a resolution changed: the windows no longer
        // match the monitors, and the run ends, as screensavers end on a change of display.
        return {RendererEvent::CloseRequested(), true, false, true};
    default:
        return {std::nullopt, false, false, true};
    }
}

} // namespace tavren::win32
