// The renderer on Windows: one borderless OpenGL window through Win32 and WGL.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <mmsystem.h>

#include <float.h>

#include "../../DataFolder.h"
#include "../../DisplayPower.h"
#include "../../ExtOpenGL.h"
#include "../../MonitorLayout.h"
#include "../../Scene.h"
#include "MessageBoxSink.h"

#include <cstring>
#include <vector>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace tavren {

static_assert(MessageCreate == WM_CREATE && MessageSize == WM_SIZE && MessageClose == WM_CLOSE &&
              MessageQuit == WM_QUIT && MessageKeyDown == WM_KEYDOWN && MessageKeyUp == WM_KEYUP &&
              MessageTimer == WM_TIMER && KeyEscape == VK_ESCAPE);
static_assert(MessageSysCommand == WM_SYSCOMMAND && MessagePowerBroadcast == WM_POWERBROADCAST &&
              SysCommandMonitorPower == SC_MONITORPOWER &&
              PowerSettingChange == PBT_POWERSETTINGCHANGE);
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

namespace {

constexpr char ClassName[] = "OpenGL";
constexpr char CoverClassName[] = "Tavren_Cover";
constexpr char WindowTitle[] = "Tavren_Quorin";
// The frames drawn so far, as a property of the window, for tests to read.
constexpr char FrameCountProperty[] = "TavrenFrames";
// GUID_CONSOLE_DISPLAY_STATE
constexpr GUID ConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM monitors) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info)) {
        const RECT& area = info.rcMonitor;
        reinterpret_cast<std::vector<Monitor>*>(monitors)->push_back(
            {{area.left, area.top, area.right - area.left, area.bottom - area.top},
             (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

template <typename Function> Function WglFunction(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<GlProcedure>(wglGetProcAddress(name)));
}

// Asks the driver for one frame per display refresh, where it offers WGL_EXT_swap_control.
void RequestSwapInterval(HDC dc) {
    const char* extensions = nullptr;
    if (auto arb = WglFunction<const char*(WINAPI*)(HDC)>("wglGetExtensionsStringARB")) {
        extensions = arb(dc);
    } else if (auto ext = WglFunction<const char*(WINAPI*)()>("wglGetExtensionsStringEXT")) {
        extensions = ext();
    }
    if (extensions == nullptr || std::strstr(extensions, "WGL_EXT_swap_control") == nullptr) {
        return;
    }
    if (auto swapInterval = WglFunction<BOOL(WINAPI*)(int)>("wglSwapIntervalEXT")) {
        swapInterval(1);
    }
}

} // namespace

HWND RendererWindow = nullptr;
HDC RendererDC = nullptr;
HGLRC RenderContext = nullptr;

// The shell of the running renderer, for the window procedure.
static RendererShell* Shell = nullptr;
// While the display is off, the message loop waits for messages and draws nothing.
static bool DisplayOff = false;

// Notes the display's power from the messages that report it; Windows' own handling goes on.
// A message sent from elsewhere does not end the wait for one, so a display coming on posts
// one to wake the loop.
void NoteDisplayPower(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool wasOff = DisplayOff;
    if (message == WM_SYSCOMMAND) {
        if (const auto on = MonitorPowerIsOn(wParam, lParam)) {
            DisplayOff = !*on;
        }
    }
    const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
    if (message == WM_POWERBROADCAST && wParam == PBT_POWERSETTINGCHANGE && setting != nullptr &&
        setting->PowerSetting == ConsoleDisplayState && setting->DataLength >= sizeof(DWORD)) {
        DWORD state = 0;
        std::memcpy(&state, setting->Data, sizeof state);
        DisplayOff = !ConsoleDisplayIsOn(state);
    }
    if (wasOff && !DisplayOff) {
        PostMessageA(window, WM_NULL, 0, 0);
    }
}

LRESULT CALLBACK RendererWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    NoteDisplayPower(window, message, wParam, lParam);
    if (Shell != nullptr) {
        if (const auto result = Shell->RendererWindowProc({message, wParam, lParam})) {
            return *result;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class Win32RendererPlatform final : public RendererPlatform {
public:
    bool RegisterRendererClass() override {
        WNDCLASSA windowClass{};
        windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = RendererWindowProc;
        windowClass.hInstance = Instance;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = ClassName;
        if (RegisterClassA(&windowClass) == 0) {
            return false;
        }
        WNDCLASSA coverClass{};
        coverClass.lpfnWndProc = DefWindowProcA;
        coverClass.hInstance = Instance;
        coverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        coverClass.lpszClassName = CoverClassName;
        RegisterClassA(&coverClass);
        return true;
    }

    // The primary monitor, whole; the others get black covers when the window is made.
    ScreenRect RendererWindowRect() override {
        std::vector<Monitor> monitors;
        EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
        Layout = LayOutMonitors(
            monitors, {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
        return Layout.Renderer;
    }

    bool CreateRendererWindow(const ScreenRect& rect) override {
        RendererWindow =
            CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_TOPMOST, ClassName,
                            WindowTitle, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.X,
                            rect.Y, rect.Width, rect.Height, nullptr, nullptr, Instance, nullptr);
        if (RendererWindow == nullptr) {
            return false;
        }
        DisplayNotification = RegisterPowerSettingNotification(RendererWindow, &ConsoleDisplayState,
                                                               DEVICE_NOTIFY_WINDOW_HANDLE);
        for (const ScreenRect& cover : Layout.Covers) {
            if (HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                              CoverClassName, "", WS_POPUP | WS_VISIBLE, cover.X,
                                              cover.Y, cover.Width, cover.Height, nullptr, nullptr,
                                              Instance, nullptr)) {
                Covers.push_back(window);
            }
        }
        return true;
    }

    bool GetRendererDC() override {
        RendererDC = GetDC(RendererWindow);
        return RendererDC != nullptr;
    }

    bool SetRendererPixelFormat(int32_t colourBits) override {
        PIXELFORMATDESCRIPTOR descriptor{};
        descriptor.nSize = sizeof(descriptor);
        descriptor.nVersion = 1;
        descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        descriptor.iPixelType = PFD_TYPE_RGBA;
        descriptor.cColorBits = static_cast<BYTE>(colourBits);
        descriptor.cDepthBits = 16;
        const int format = ChoosePixelFormat(RendererDC, &descriptor);
        return format != 0 && SetPixelFormat(RendererDC, format, &descriptor);
    }

    bool CreateRenderContext() override {
        RenderContext = wglCreateContext(RendererDC);
        if (RenderContext == nullptr || !wglMakeCurrent(RendererDC, RenderContext)) {
            return false;
        }
        RequestSwapInterval(RendererDC);
        return true;
    }

    void StartTitleTimer() override { SetTimer(RendererWindow, TitleTimerId, 1000, nullptr); }

    void ShowRendererWindow() override {
        ShowWindow(RendererWindow, SW_SHOW);
        SetForegroundWindow(RendererWindow);
        SetFocus(RendererWindow);
    }

    // Each release clears its handle whether or not it succeeded: a handle is never used twice.
    void DeleteRenderContext() override {
        wglMakeCurrent(RendererDC, nullptr);
        if (RenderContext != nullptr) {
            wglDeleteContext(RenderContext);
        }
        RenderContext = nullptr;
    }

    void ReleaseRendererDC() override {
        if (RendererDC != nullptr) {
            ReleaseDC(RendererWindow, RendererDC);
        }
        RendererDC = nullptr;
    }

    void DestroyRendererWindow() override {
        for (HWND cover : Covers) {
            DestroyWindow(cover);
        }
        Covers.clear();
        if (DisplayNotification != nullptr) {
            UnregisterPowerSettingNotification(DisplayNotification);
        }
        DisplayNotification = nullptr;
        if (RendererWindow != nullptr) {
            RemovePropA(RendererWindow, FrameCountProperty);
            DestroyWindow(RendererWindow);
        }
        RendererWindow = nullptr;
    }

    void UnregisterRendererClass() override {
        UnregisterClassA(CoverClassName, Instance);
        UnregisterClassA(ClassName, Instance);
    }

    // With the display off there is always a message: the wait for one takes the frame's place.
    bool PeekRendererMessage(RendererMessage& message) override {
        if (DisplayOff) {
            if (GetMessageA(&LastMessage, nullptr, 0, 0) < 0) {
                return false;
            }
        } else if (!PeekMessageA(&LastMessage, nullptr, 0, 0, PM_REMOVE)) {
            return false;
        }
        message = {LastMessage.message, LastMessage.wParam, LastMessage.lParam};
        return true;
    }

    void DispatchRendererMessage(const RendererMessage&) override {
        TranslateMessage(&LastMessage);
        DispatchMessageA(&LastMessage);
    }

    void SwapRendererBuffers() override {
        SwapBuffers(RendererDC);
        ++Frames;
        SetPropA(RendererWindow, FrameCountProperty, reinterpret_cast<HANDLE>(Frames));
    }

    ScreenPoint CursorPosition() override {
        POINT point{};
        GetCursorPos(&point);
        return {point.x, point.y};
    }

    void ShowRendererCursor(bool show) override { ShowCursor(show ? TRUE : FALSE); }
    void PostQuit() override { PostQuitMessage(0); }
    void ResetTitle() override { SetWindowTextA(RendererWindow, WindowTitle); }

    double PacingSeconds() override {
        LARGE_INTEGER count{};
        QueryPerformanceCounter(&count);
        return static_cast<double>(count.QuadPart) / static_cast<double>(CounterFrequency);
    }

    // A high-resolution waitable timer where Windows has one (10 version 1803 on); elsewhere a
    // sleep with the system timer at 1 ms for the run.
    void WaitSeconds(double seconds) override {
        if (WaitTimer != nullptr) {
            LARGE_INTEGER due{};
            due.QuadPart = -static_cast<LONGLONG>(seconds * 1e7); // relative, 100 ns units
            if (SetWaitableTimer(WaitTimer, &due, 0, nullptr, nullptr, FALSE) &&
                WaitForSingleObject(WaitTimer, INFINITE) == WAIT_OBJECT_0) {
                return;
            }
        }
        Sleep(static_cast<DWORD>(seconds * 1000));
    }

    Win32RendererPlatform() {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        CounterFrequency = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
        WaitTimer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                           TIMER_ALL_ACCESS);
        if (WaitTimer == nullptr) {
            SystemTimerRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
        }
    }

    ~Win32RendererPlatform() override {
        if (WaitTimer != nullptr) {
            CloseHandle(WaitTimer);
        }
        if (SystemTimerRaised) {
            timeEndPeriod(1);
        }
    }

    Win32RendererPlatform(const Win32RendererPlatform&) = delete;
    Win32RendererPlatform& operator=(const Win32RendererPlatform&) = delete;

private:
    HINSTANCE Instance = GetModuleHandleA(nullptr);
    MSG LastMessage{};
    MonitorLayout Layout;
    std::vector<HWND> Covers;
    LONGLONG CounterFrequency = 1;
    HANDLE WaitTimer = nullptr;
    bool SystemTimerRaised = false;
    HPOWERNOTIFY DisplayNotification = nullptr;
    uintptr_t Frames = 0;
};

void RunRenderer() {
    Win32RendererPlatform platform;
    RendererScene scene(SceneInputsFromDataFolder(DataFolderPrefix(ReadDataFolderEnvironment())));
    RendererShell shell(platform, scene, FramePacer());
    Shell = &shell;
    shell.RunRenderer();
    Shell = nullptr;
}

} // namespace tavren

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Division by zero and invalid operations give infinities and NaN, never a trap.
    _controlfp(_MCW_EM, _MCW_EM);
    tavren::MessageBoxSink messages;
    tavren::SetRendererMessages(&messages);
    tavren::SetGlProcLoader([](const char* name) {
        return reinterpret_cast<tavren::GlProcedure>(wglGetProcAddress(name));
    });
    tavren::RunRenderer();
    tavren::SetRendererMessages(nullptr);
    return 0;
}
