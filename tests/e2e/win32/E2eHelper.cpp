// Looks at and pokes the windows of other programs from inside Wine, for the end-to-end tests.
//   metrics       the size of a maximised window with its caption:
//                 SM_CXMAXIMIZED and SM_CYMAXIMIZED + SM_CYCAPTION
//   find TITLE    the rectangle of the window titled TITLE: left top right bottom
//   class TITLE   its class name, style and extended style (hexadecimal)
//   close TITLE   posts WM_CLOSE to it, as any other program may
//   fish-setting FILE...
//                 for each settings file, the value of "Num" in "Section" as the Windows
//                 profile functions return it, or (missing), a tab, and the renderer's
//                 conversion of it
//   dialog-text TITLE
//                 the texts of the static controls of the window titled TITLE (a message box's
//                 message), one line each, UTF-8
//   texts TITLE   the class and the text of every window inside the window titled TITLE, a
//                 tab between them, one window a line, UTF-8; for a drop-down list the item
//                 it shows
//   string FILE ID
//                 string ID of the program FILE as Windows reads it for the user's language
//                 (LoadString), UTF-8
//   write-setting FILE SECTION KEY VALUE
//   read-setting FILE SECTION KEY
//                 the front end's own settings-file access; read prints the value, UTF-8
//   hold FILE, hold-readable FILE
//                 keeps FILE open, with no sharing or shared for reading only, until ended;
//                 prints "holding" once it is open
//   host TITLE    a borderless 200 x 150 window titled TITLE at 100, 100, as the display
//                 settings' preview window; prints its handle in decimal and runs until the
//                 window is closed
//   child TITLE   the first child window of the window titled TITLE: its class, its title
//                 and its rectangle in the parent's client area (left top right bottom)
//   focus TITLE   the window that has the keyboard focus in the thread of the window titled
//                 TITLE: its class and its title
//   scroll-pos TITLE
//                 the position of the first scroll bar control inside the window titled TITLE
//   frames TITLE  the frames the renderer's window titled TITLE has drawn (its "TavrenFrames")
//   monitors      each monitor Windows reports: left top right bottom, and 1 for the primary
//                 or 0, one a line
//   windows TITLE every top-level window titled TITLE: left top right bottom, the samples a
//                 pixel of the renderer's window has (its "TavrenSamples") and its frames
//   display-off TITLE, display-on TITLE
//                 sends it WM_POWERBROADCAST with the console display state 0 or 1, the data
//                 placed in the window's process as Windows does
//   monitor-off TITLE, monitor-on TITLE
//                 sends it WM_SYSCOMMAND with SC_MONITORPOWER 2 or -1
// Answers go to standard output, one line each. Exit code 0, 1 when no window has the title,
// 2 when the command line is wrong.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <shellapi.h>

#include <string>
#include <vector>

#include "Boids/Settings.h"
#include "saver/Tavren_B.h"
#include "saver/platform/win32/ProfileFile.h"
#include "saver/platform/win32/WideText.h"

namespace {

constexpr int Done = 0;
constexpr int NoSuchWindow = 1;
constexpr int UsageError = 2;

int PrintMetrics() {
    std::printf("%d %d\n", GetSystemMetrics(SM_CXMAXIMIZED),
                GetSystemMetrics(SM_CYMAXIMIZED) + GetSystemMetrics(SM_CYCAPTION));
    return Done;
}

int PrintRect(HWND window) {
    RECT rect{};
    if (!GetWindowRect(window, &rect)) {
        return NoSuchWindow;
    }
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return Done;
}

int PrintClass(HWND window) {
    char className[256] = {};
    if (GetClassNameA(window, className, sizeof(className)) == 0) {
        return NoSuchWindow;
    }
    const auto style = static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE));
    const auto exStyle = static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE));
    std::printf("%s %08lx %08lx\n", className, style, exStyle);
    return Done;
}

int PostClose(HWND window) {
    return PostMessageA(window, WM_CLOSE, 0, 0) ? Done : NoSuchWindow;
}

BOOL CALLBACK PrintStaticText(HWND child, LPARAM) {
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (lstrcmpiW(className, L"Static") == 0) {
        wchar_t text[1024] = {};
        GetWindowTextW(child, text, 1024);
        if (text[0] != L'\0') {
            std::printf("%s\n", tavren::saver::Utf8(text).c_str());
        }
    }
    return TRUE;
}

int PrintDialogText(HWND window) {
    EnumChildWindows(window, PrintStaticText, 0);
    return Done;
}

BOOL CALLBACK PrintClassAndText(HWND child, LPARAM) {
    wchar_t className[64] = {};
    wchar_t text[1024] = {};
    GetClassNameW(child, className, 64);
    GetWindowTextW(child, text, 1024);
    // A drop-down list has no text of its own: the item it shows.
    const LRESULT item = lstrcmpiW(className, L"ComboBox") == 0 && text[0] == L'\0'
                             ? SendMessageW(child, CB_GETCURSEL, 0, 0)
                             : CB_ERR;
    if (item != CB_ERR && SendMessageW(child, CB_GETLBTEXTLEN, item, 0) < 1024) {
        SendMessageW(child, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
    }
    std::printf("%s\t%s\n", tavren::saver::Utf8(className).c_str(),
                tavren::saver::Utf8(text).c_str());
    return TRUE;
}

int PrintTexts(HWND window) {
    EnumChildWindows(window, PrintClassAndText, 0);
    return Done;
}

int PrintString(const std::string& file, const std::string& id) {
    const HMODULE program =
        LoadLibraryExW(tavren::saver::Utf8Path(file).c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (program == nullptr) {
        return NoSuchWindow;
    }
    const wchar_t* text = nullptr;
    const int length = LoadStringW(program, static_cast<UINT>(std::atoi(id.c_str())),
                                   reinterpret_cast<wchar_t*>(&text), 0);
    const std::wstring found = length > 0 ? std::wstring(text, length) : std::wstring();
    std::printf("%s\n", tavren::saver::Utf8(found).c_str());
    FreeLibrary(program);
    return length > 0 ? Done : NoSuchWindow;
}

int PrintChild(HWND window) {
    const HWND child = GetWindow(window, GW_CHILD);
    wchar_t className[256] = {};
    wchar_t title[256] = {};
    RECT rect{};
    if (child == nullptr || !GetClassNameW(child, className, 256) || !GetWindowRect(child, &rect)) {
        return NoSuchWindow;
    }
    GetWindowTextW(child, title, 256);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    std::printf("%s\t%s\t%ld %ld %ld %ld\n", tavren::saver::Utf8(className).c_str(),
                tavren::saver::Utf8(title).c_str(), rect.left, rect.top, rect.right, rect.bottom);
    return Done;
}

int PrintFocus(HWND window) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) ||
        thread.hwndFocus == nullptr) {
        return NoSuchWindow;
    }
    wchar_t className[256] = {};
    wchar_t title[256] = {};
    GetClassNameW(thread.hwndFocus, className, 256);
    GetWindowTextW(thread.hwndFocus, title, 256);
    std::printf("%s\t%s\n", tavren::saver::Utf8(className).c_str(),
                tavren::saver::Utf8(title).c_str());
    return Done;
}

BOOL CALLBACK FindScrollBar(HWND child, LPARAM found) {
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (lstrcmpiW(className, L"ScrollBar") == 0) {
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
    }
    return TRUE;
}

int PrintScrollPosition(HWND window) {
    HWND bar = nullptr;
    EnumChildWindows(window, FindScrollBar, reinterpret_cast<LPARAM>(&bar));
    if (bar == nullptr) {
        return NoSuchWindow;
    }
    std::printf("%ld\n", static_cast<long>(SendMessageW(bar, SBM_GETPOS, 0, 0)));
    return Done;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int RunHost(const std::string& title) {
    WNDCLASSW hostClass{};
    hostClass.lpfnWndProc = HostProc;
    hostClass.hInstance = GetModuleHandleW(nullptr);
    hostClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    hostClass.lpszClassName = L"TavrenTestHost";
    RegisterClassW(&hostClass);
    const HWND window = CreateWindowExW(0, L"TavrenTestHost", tavren::saver::Wide(title).c_str(),
                                        WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 200, 150,
                                        nullptr, nullptr, hostClass.hInstance, nullptr);
    if (window == nullptr) {
        return NoSuchWindow;
    }
    std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
    std::fflush(stdout);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return Done;
}

int PrintFrames(HWND window) {
    std::printf("%llu\n", static_cast<unsigned long long>(
                              reinterpret_cast<uintptr_t>(GetPropA(window, "TavrenFrames"))));
    return Done;
}

// GUID_CONSOLE_DISPLAY_STATE
constexpr GUID ConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

int SendDisplayState(HWND window, DWORD state) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) {
        return NoSuchWindow;
    }
    unsigned char bytes[sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD)] = {};
    auto* setting = reinterpret_cast<POWERBROADCAST_SETTING*>(bytes);
    setting->PowerSetting = ConsoleDisplayState;
    setting->DataLength = sizeof(DWORD);
    std::memcpy(setting->Data, &state, sizeof state);
    void* remote =
        VirtualAllocEx(process, nullptr, sizeof bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    const bool sent = remote != nullptr &&
                      WriteProcessMemory(process, remote, bytes, sizeof bytes, nullptr) &&
                      (SendMessageA(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                                    reinterpret_cast<LPARAM>(remote)),
                       true);
    if (remote != nullptr) {
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return sent ? Done : NoSuchWindow;
}

int SendDisplayOff(HWND window) {
    return SendDisplayState(window, 0);
}

int SendDisplayOn(HWND window) {
    return SendDisplayState(window, 1);
}

int SendMonitorOff(HWND window) {
    SendMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    return Done;
}

int SendMonitorOn(HWND window) {
    SendMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, -1);
    return Done;
}

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info)) {
        const RECT& area = info.rcMonitor;
        std::printf("%ld %ld %ld %ld %d\n", area.left, area.top, area.right, area.bottom,
                    (info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? 1 : 0);
    }
    return TRUE;
}

int PrintMonitors() {
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
    return Done;
}

BOOL CALLBACK PrintWindowTitled(HWND window, LPARAM title) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    RECT rect{};
    if (std::strcmp(text, reinterpret_cast<const char*>(title)) == 0 &&
        GetWindowRect(window, &rect)) {
        std::printf("%ld %ld %ld %ld %llu %llu\n", rect.left, rect.top, rect.right, rect.bottom,
                    static_cast<unsigned long long>(
                        reinterpret_cast<uintptr_t>(GetPropA(window, "TavrenSamples"))),
                    static_cast<unsigned long long>(
                        reinterpret_cast<uintptr_t>(GetPropA(window, "TavrenFrames"))));
    }
    return TRUE;
}

int PrintWindowsTitled(const char* title) {
    EnumWindows(PrintWindowTitled, reinterpret_cast<LPARAM>(title));
    return Done;
}

struct WindowCommand {
    const char* Name;
    int (*Run)(HWND window);
};

constexpr WindowCommand WindowCommands[] = {
    {"find", PrintRect},           {"class", PrintClass},
    {"close", PostClose},          {"dialog-text", PrintDialogText},
    {"texts", PrintTexts},         {"child", PrintChild},
    {"focus", PrintFocus},         {"scroll-pos", PrintScrollPosition},
    {"frames", PrintFrames},       {"display-off", SendDisplayOff},
    {"display-on", SendDisplayOn}, {"monitor-off", SendMonitorOff},
    {"monitor-on", SendMonitorOn},
};

int PrintFishSettings(int count, char** files) {
    for (int index = 0; index < count; ++index) {
        const auto value = tavren::ReadProfileValue(files[index], "Section", "Num");
        std::printf("%s\t%d\n", value ? value->c_str() : "(missing)",
                    tavren::ReadFishSetting(files[index]));
    }
    return Done;
}

// The arguments as UTF-8, whatever the code page: titles, keys and paths may be Japanese.
std::vector<std::string> WideArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int index = 0; index < count; ++index) {
        utf8.push_back(tavren::saver::Utf8(arguments[index]));
    }
    LocalFree(arguments);
    return utf8;
}

int RunSettingCommand(const std::vector<std::string>& arguments) {
    using tavren::saver::Utf8Path;
    if (arguments[1] == "write-setting" && arguments.size() == 6) {
        return tavren::saver::WriteProfileString(arguments[3], arguments[4], arguments[5],
                                                 Utf8Path(arguments[2]))
                   ? Done
                   : NoSuchWindow;
    }
    if (arguments[1] == "read-setting" && arguments.size() == 5) {
        std::printf("%s\n", tavren::saver::ReadProfileString(arguments[3], arguments[4],
                                                             Utf8Path(arguments[2]))
                                .c_str());
        return Done;
    }
    return UsageError;
}

// Opens the file and keeps it open until the process is ended, as another program holding the
// file would: `hold` with no sharing at all, `hold-readable` for reading, shared for reading
// only. Says "holding" once the file is open.
int HoldFile(const std::string& file, bool readable) {
    HANDLE handle = CreateFileW(tavren::saver::Utf8Path(file).c_str(),
                                readable ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                                readable ? FILE_SHARE_READ : 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "%s: cannot be opened (error %lu)\n", file.c_str(), GetLastError());
        return NoSuchWindow;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    Sleep(INFINITE);
    CloseHandle(handle);
    return Done;
}

int Usage() {
    std::fputs(
        "usage: tavren-e2e-helper metrics | find TITLE | class TITLE | close TITLE | "
        "fish-setting FILE... | dialog-text TITLE | texts TITLE | string FILE ID | write-setting "
        "FILE SECTION KEY VALUE | "
        "read-setting FILE SECTION KEY | hold FILE | hold-readable FILE | host TITLE | child TITLE "
        "| focus TITLE | "
        "scroll-pos TITLE | frames TITLE | display-off TITLE | display-on TITLE | "
        "monitor-off TITLE | monitor-on TITLE | monitors | windows TITLE\n",
        stderr);
    return UsageError;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "metrics") == 0) {
        return PrintMetrics();
    }
    if (argc == 2 && std::strcmp(argv[1], "monitors") == 0) {
        return PrintMonitors();
    }
    if (argc == 3 && std::strcmp(argv[1], "windows") == 0) {
        return PrintWindowsTitled(argv[2]);
    }
    if (argc >= 2 && std::strcmp(argv[1], "fish-setting") == 0) {
        return PrintFishSettings(argc - 2, argv + 2);
    }
    const std::vector<std::string> arguments = WideArguments();
    if (argc >= 2 && std::strstr(argv[1], "-setting") != nullptr) {
        const int result = RunSettingCommand(arguments);
        return result == UsageError ? Usage() : result;
    }
    if (argc == 4 && arguments.size() == 4 && std::strcmp(argv[1], "string") == 0) {
        return PrintString(arguments[2], arguments[3]);
    }
    if (argc != 3 || arguments.size() != 3) {
        return Usage();
    }
    if (std::strcmp(argv[1], "hold") == 0 || std::strcmp(argv[1], "hold-readable") == 0) {
        return HoldFile(arguments[2], std::strcmp(argv[1], "hold-readable") == 0);
    }
    if (std::strcmp(argv[1], "host") == 0) {
        return RunHost(arguments[2]);
    }
    for (const WindowCommand& command : WindowCommands) {
        if (std::strcmp(argv[1], command.Name) == 0) {
            HWND window = FindWindowW(nullptr, tavren::saver::Wide(arguments[2]).c_str());
            return window != nullptr ? command.Run(window) : NoSuchWindow;
        }
    }
    return Usage();
}
