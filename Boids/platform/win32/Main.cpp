// The renderer on Windows: one borderless OpenGL window through Win32 and WGL.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <mmsystem.h>

#include <float.h>

#include "../../DataFolder.h"
#include "../../RendererShell.h"
#include "../../Scene.h"
#include "../../SceneConstants.h"
#include "../../Settings.h"
#include "DisplayPower.h"
#include "MessageBoxSink.h"
#include "PerformanceCounterClock.h"
#include "RendererMessages.h"
#include "RendererWindowSteps.h"

#include <cstring>
#include <string>
#include <vector>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace tavren {

static_assert(win32::WmCreate == WM_CREATE && win32::WmSize == WM_SIZE &&
              win32::WmClose == WM_CLOSE && win32::WmQuit == WM_QUIT &&
              win32::WmKeyDown == WM_KEYDOWN && win32::WmKeyUp == WM_KEYUP &&
              win32::WmTimer == WM_TIMER && win32::VkEscape == VK_ESCAPE);
static_assert(MessageSysCommand == WM_SYSCOMMAND && MessagePowerBroadcast == WM_POWERBROADCAST &&
              SysCommandMonitorPower == SC_MONITORPOWER &&
              PowerSettingChange == PBT_POWERSETTINGCHANGE);
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

namespace {

constexpr char ClassName[] = "OpenGL";
constexpr char CoverClassName[] = "Tavren_Cover";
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

GlProcedure WglProcedure(const char* name) {
    return reinterpret_cast<GlProcedure>(wglGetProcAddress(name));
}

template <typename Function> Function WglFunction(const char* name) {
    return reinterpret_cast<Function>(WglProcedure(name));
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

LRESULT CALLBACK RendererWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The renderer's window, its covers, device context and rendering context, with the steps that
// open and close them (in the order of RendererWindowSteps.h), and what the window procedure
// does with a message.
class RendererWindow {
public:
    // What the next opening makes.
    WindowRequest Request;
    MonitorLayout Layout;
    // Where events go while the window is open; the window procedure reaches it through the
    // window's user data.
    RendererEventSink* Events = nullptr;
    HWND Window = nullptr;
    HDC DC = nullptr;
    HGLRC Context = nullptr;
    uintptr_t Frames = 0;

    bool RegisterClasses() {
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

    // The renderer's window over its monitor, handing this object to its procedure, and a
    // plain black window over each of the others.
    bool CreateWindows() {
        const ScreenRect& rect = Layout.Renderer;
        Window = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_TOPMOST, ClassName,
                                 Request.Title.c_str(),
                                 WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.X, rect.Y,
                                 rect.Width, rect.Height, nullptr, nullptr, Instance, this);
        if (Window == nullptr) {
            return false;
        }
        DisplayNotification = RegisterPowerSettingNotification(Window, &ConsoleDisplayState,
                                                               DEVICE_NOTIFY_WINDOW_HANDLE);
        for (const ScreenRect& cover : Layout.Covers) {
            if (HWND coverWindow = CreateWindowExA(
                    WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, CoverClassName, "",
                    WS_POPUP | WS_VISIBLE, cover.X, cover.Y, cover.Width, cover.Height, nullptr,
                    nullptr, Instance, nullptr)) {
                Covers.push_back(coverWindow);
            }
        }
        return true;
    }

    bool GetWindowDC() {
        DC = GetDC(Window);
        return DC != nullptr;
    }

    // The classic pixel format: colour and depth as asked, one sample per pixel.
    bool SetPixelFormat() {
        PIXELFORMATDESCRIPTOR descriptor{};
        descriptor.nSize = sizeof(descriptor);
        descriptor.nVersion = 1;
        descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        descriptor.iPixelType = PFD_TYPE_RGBA;
        descriptor.cColorBits = static_cast<BYTE>(Request.Surface.ColourBits);
        descriptor.cDepthBits = static_cast<BYTE>(Request.Surface.DepthBits);
        const int format = ChoosePixelFormat(DC, &descriptor);
        return format != 0 && ::SetPixelFormat(DC, format, &descriptor);
    }

    bool CreateContext() {
        Context = wglCreateContext(DC);
        if (Context == nullptr || !wglMakeCurrent(DC, Context)) {
            return false;
        }
        RequestSwapInterval(DC);
        return true;
    }

    // The timer ends with the window.
    void StartTitleTimer() {
        if (Request.TitleResetMilliseconds > 0) {
            SetTimer(Window, win32::TitleTimerId, static_cast<UINT>(Request.TitleResetMilliseconds),
                     nullptr);
        }
    }

    void ShowWindow() {
        ::ShowWindow(Window, SW_SHOW);
        SetForegroundWindow(Window);
        SetFocus(Window);
    }

    // Each release clears its handle whether or not it succeeded: a handle is never used twice.
    void DeleteContext() {
        wglMakeCurrent(DC, nullptr);
        if (Context != nullptr) {
            wglDeleteContext(Context);
        }
        Context = nullptr;
    }

    void ReleaseDC() {
        if (DC != nullptr) {
            ::ReleaseDC(Window, DC);
        }
        DC = nullptr;
    }

    void DestroyWindows() {
        for (HWND cover : Covers) {
            DestroyWindow(cover);
        }
        Covers.clear();
        if (DisplayNotification != nullptr) {
            UnregisterPowerSettingNotification(DisplayNotification);
        }
        DisplayNotification = nullptr;
        if (Window != nullptr) {
            RemovePropA(Window, FrameCountProperty);
            DestroyWindow(Window);
        }
        Window = nullptr;
    }

    void UnregisterClasses() {
        UnregisterClassA(CoverClassName, Instance);
        UnregisterClassA(ClassName, Instance);
    }

    // The window procedure: the display's power noted, then the message answered as
    // RendererMessages.h says.
    LRESULT Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        NoteDisplayPower(window, message, wParam, lParam);
        const win32::RendererMessageAnswer answer =
            win32::AnswerRendererMessage(message, wParam, lParam);
        if (answer.Event) {
            Deliver(*answer.Event);
        }
        if (answer.PostQuit) {
            PostQuitMessage(0);
        }
        if (answer.ResetTitle) {
            SetWindowTextA(window, Request.Title.c_str());
        }
        return answer.PassToDefault ? DefWindowProcA(window, message, wParam, lParam) : 0;
    }

    void Deliver(const RendererEvent& event) {
        if (Events != nullptr) {
            Events->OnRendererEvent(event);
        }
    }

    // While the display is off, the message loop waits for messages and draws nothing.
    bool DisplayOff = false;

private:
    // Notes the display's power from the messages that report it; Windows' own handling goes
    // on. A message sent from elsewhere does not end the wait for one, so a display coming on
    // posts one to wake the loop.
    void NoteDisplayPower(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const bool wasOff = DisplayOff;
        if (message == WM_SYSCOMMAND) {
            if (const auto on = MonitorPowerIsOn(wParam, lParam)) {
                DisplayOff = !*on;
            }
        }
        const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
        if (message == WM_POWERBROADCAST && wParam == PBT_POWERSETTINGCHANGE &&
            setting != nullptr && setting->PowerSetting == ConsoleDisplayState &&
            setting->DataLength >= sizeof(DWORD)) {
            DWORD state = 0;
            std::memcpy(&state, setting->Data, sizeof state);
            DisplayOff = !ConsoleDisplayIsOn(state);
        }
        if (wasOff && !DisplayOff) {
            PostMessageA(window, WM_NULL, 0, 0);
        }
    }

    HINSTANCE Instance = GetModuleHandleA(nullptr);
    std::vector<HWND> Covers;
    HPOWERNOTIFY DisplayNotification = nullptr;
};

// The Win32 renderer: its window and contexts, its clock and its wait, all in this one object.
class Win32RendererPlatform final : public RendererPlatform, public RendererCursor {
public:
    Win32RendererPlatform() {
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

    // Without any monitor listed, the screen as the system metrics give it.
    std::vector<Monitor> Monitors() override {
        std::vector<Monitor> monitors;
        EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
        if (monitors.empty()) {
            monitors.push_back(
                {{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, true});
        }
        return monitors;
    }

    bool Open(const WindowRequest& request, const MonitorLayout& layout,
              RendererEventSink& events) override {
        Renderer.Request = request;
        Renderer.Layout = layout;
        Renderer.Events = &events;
        if (!win32::OpenRendererWindowInOrder(Renderer)) {
            Renderer.Events = nullptr;
            return false;
        }
        return true;
    }

    void Close() override {
        win32::CloseRendererWindowInOrder(Renderer);
        Renderer.Events = nullptr;
    }

    // One message a call. While the display is off the wait for one takes the frame's place.
    bool PollEvent() override {
        MSG message{};
        if (Renderer.DisplayOff) {
            if (GetMessageA(&message, nullptr, 0, 0) < 0) {
                return false;
            }
        } else if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            return false;
        }
        if (message.message == WM_QUIT) {
            Renderer.Deliver(RendererEvent::CloseRequested());
            return true;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
        return true;
    }

    void SwapBuffers() override {
        ::SwapBuffers(Renderer.DC);
        ++Renderer.Frames;
        SetPropA(Renderer.Window, FrameCountProperty, reinterpret_cast<HANDLE>(Renderer.Frames));
    }

    ClockSource& Clock() override { return Counter; }

    // A high-resolution waitable timer where Windows has one (10 version 1803 on); elsewhere a
    // sleep with the system timer at 1 ms for the run.
    void Wait(double seconds) override {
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

    GlProcLoader GlProcedures() const override { return WglProcedure; }

    ScreenPoint CursorPosition() override {
        POINT point{};
        GetCursorPos(&point);
        return {point.x, point.y};
    }

    void ShowCursor(bool show) override { ::ShowCursor(show ? TRUE : FALSE); }

private:
    RendererWindow Renderer;
    PerformanceCounterClock Counter;
    HANDLE WaitTimer = nullptr;
    bool SystemTimerRaised = false;
};

// Messages before WM_NCCREATE, which brings the window's object, go to the default procedure.
LRESULT CALLBACK RendererWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* renderer = reinterpret_cast<RendererWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (renderer == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return renderer->Answer(window, message, wParam, lParam);
}

} // namespace

} // namespace tavren

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Division by zero and invalid operations give infinities and NaN, never a trap.
    _controlfp(_MCW_EM, _MCW_EM);
    tavren::MessageBoxSink messages;
    tavren::SetRendererMessages(&messages);
    {
        tavren::Win32RendererPlatform platform;
        const std::string dataFolder =
            tavren::DataFolderPrefix(tavren::ReadDataFolderEnvironment());
        tavren::RendererScene scene(
            {.DataFolder = dataFolder,
             .FishSetting = tavren::ReadFishSetting(dataFolder + tavren::SettingsFile),
             .Clock = &platform.Clock()});
        tavren::RendererShell shell(platform, scene,
                                    {.Cursor = &platform, .Pacer = tavren::FramePacer()});
        shell.RunRenderer();
    }
    tavren::SetRendererMessages(nullptr);
    return 0;
}
