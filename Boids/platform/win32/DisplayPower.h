// What the window messages about the display's power mean, for the renderer and the show form:
// WM_POWERBROADCAST with PBT_POWERSETTINGCHANGE for GUID_CONSOLE_DISPLAY_STATE, and
// WM_SYSCOMMAND with SC_MONITORPOWER.
#pragma once

#include <cstdint>
#include <optional>

namespace tavren {

inline constexpr uint32_t MessageSysCommand = 0x0112;       // WM_SYSCOMMAND
inline constexpr uint32_t MessagePowerBroadcast = 0x0218;   // WM_POWERBROADCAST
inline constexpr uintptr_t SysCommandMonitorPower = 0xF170; // SC_MONITORPOWER
inline constexpr uintptr_t PowerSettingChange = 0x8013;     // PBT_POWERSETTINGCHANGE

// GUID_CONSOLE_DISPLAY_STATE's value: 0 off, 1 on, 2 dimmed (still showing).
constexpr bool ConsoleDisplayIsOn(uint32_t state) {
    return state != 0;
}

// SC_MONITORPOWER's argument: 2 off, 1 low power (still showing), -1 on. The low four bits of
// the command's word are Windows' own.
constexpr std::optional<bool> MonitorPowerIsOn(uintptr_t command, intptr_t argument) {
    if ((command & 0xFFF0) != SysCommandMonitorPower) {
        return std::nullopt;
    }
    return argument != 2;
}

} // namespace tavren
