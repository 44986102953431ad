// The renderer on Windows: one borderless OpenGL window through Win32 and WGL.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <mmsystem.h>

#include <float.h>

#include "../../DataFolder.h"
#include "../../Multisampling.h"
#include "../../OpenGL.h"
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
#include <utility>
#include <vector>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace tavren {

static_assert(win32::WmCreate == WM_CREATE && win32::WmSize == WM_SIZE &&
              win32::WmClose == WM_CLOSE && win32::WmQuit == WM_QUIT &&
              win32::WmKeyDown == WM_KEYDOWN && win32::WmKeyUp == WM_KEYUP &&
              win32::WmTimer == WM_TIMER && win32::VkEscape == VK_ESCAPE &&
              win32::WmDisplayChange == WM_DISPLAYCHANGE);
static_assert(MessageSysCommand == WM_SYSCOMMAND && MessagePowerBroadcast == WM_POWERBROADCAST &&
              SysCommandMonitorPower == SC_MONITORPOWER &&
              PowerSettingChange == PBT_POWERSETTINGCHANGE);
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

namespace {

constexpr char ClassName[] = "OpenGL";
// The frames drawn so far, and the samples a pixel has, as properties of each window, for tests
// to read.
constexpr char FrameCountProperty[] = "TavrenFrames";
constexpr char SamplesProperty[] = "TavrenSamples";

// WGL_ARB_pixel_format and WGL_ARB_multisample.
constexpr int WglDrawToWindowArb = 0x2001;
constexpr int WglSupportOpenGlArb = 0x2010;
constexpr int WglDoubleBufferArb = 0x2011;
constexpr int WglPixelTypeArb = 0x2013;
constexpr int WglTypeRgbaArb = 0x202B;
constexpr int WglColorBitsArb = 0x2014;
constexpr int WglDepthBitsArb = 0x2022;
constexpr int WglSampleBuffersArb = 0x2041;
constexpr int WglSamplesArb = 0x2042;
using ChoosePixelFormatArbFunction = BOOL(WINAPI*)(HDC dc, const int* intAttributes,
                                                   const FLOAT* floatAttributes, UINT most,
                                                   int* formats, UINT* count);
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

// The WGL extensions of the current context, or an empty list.
std::string WglExtensions(HDC dc) {
    const char* extensions = nullptr;
    if (auto arb = WglFunction<const char*(WINAPI*)(HDC)>("wglGetExtensionsStringARB")) {
        extensions = arb(dc);
    } else if (auto ext = WglFunction<const char*(WINAPI*)()>("wglGetExtensionsStringEXT")) {
        extensions = ext();
    }
    return extensions != nullptr ? extensions : "";
}

bool Lists(const std::string& extensions, const char* name) {
    return (" " + extensions + " ").find(std::string(" ") + name + " ") != std::string::npos;
}

// Asks the driver for `interval` display refreshes per frame on the window of the current
// context, where it offers WGL_EXT_swap_control.
void RequestSwapInterval(HDC dc, int interval) {
    if (!Lists(WglExtensions(dc), "WGL_EXT_swap_control")) {
        return;
    }
    if (auto swapInterval = WglFunction<BOOL(WINAPI*)(int)>("wglSwapIntervalEXT")) {
        swapInterval(interval);
    }
}

// The classic pixel format: colour and depth as asked, one sample per pixel.
PIXELFORMATDESCRIPTOR ClassicFormat(const SurfaceRequest& surface) {
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(descriptor);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = static_cast<BYTE>(surface.ColourBits);
    descriptor.cDepthBits = static_cast<BYTE>(surface.DepthBits);
    return descriptor;
}

// The pixel format for the renderer's windows on `dc`, with its samples: a multisampled one
// where a context of the classic format, made on a window of its own, tells that the GL draws
// in hardware and offers them (WGL_ARB_pixel_format, WGL_ARB_multisample); else 0, for the
// classic format.
std::pair<int, int32_t> MultisampledFormat(HINSTANCE instance, HDC dc,
                                           const SurfaceRequest& surface) {
    if (surface.Samples <= 1) {
        return {0, 1};
    }
    HWND probe = CreateWindowExA(0, ClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance,
                                 nullptr);
    if (probe == nullptr) {
        return {0, 1};
    }
    std::pair<int, int32_t> chosen{0, 1};
    HDC probeDc = GetDC(probe);
    const PIXELFORMATDESCRIPTOR classic = ClassicFormat(surface);
    const int classicFormat = probeDc != nullptr ? ChoosePixelFormat(probeDc, &classic) : 0;
    if (classicFormat != 0 && ::SetPixelFormat(probeDc, classicFormat, &classic)) {
        if (HGLRC context = wglCreateContext(probeDc)) {
            if (wglMakeCurrent(probeDc, context)) {
                const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
                const std::string extensions = WglExtensions(probeDc);
                const auto choose =
                    WglFunction<ChoosePixelFormatArbFunction>("wglChoosePixelFormatARB");
                const int32_t samples =
                    WindowSamples(surface.Samples, name != nullptr ? name : "",
                                  choose != nullptr && Lists(extensions, "WGL_ARB_pixel_format") &&
                                      Lists(extensions, "WGL_ARB_multisample"));
                const int attributes[] = {WglDrawToWindowArb,
                                          GL_TRUE,
                                          WglSupportOpenGlArb,
                                          GL_TRUE,
                                          WglDoubleBufferArb,
                                          GL_TRUE,
                                          WglPixelTypeArb,
                                          WglTypeRgbaArb,
                                          WglColorBitsArb,
                                          surface.ColourBits,
                                          WglDepthBitsArb,
                                          surface.DepthBits,
                                          WglSampleBuffersArb,
                                          1,
                                          WglSamplesArb,
                                          samples,
                                          0};
                int format = 0;
                UINT count = 0;
                if (samples > 1 && choose(dc, attributes, nullptr, 1, &format, &count) &&
                    count > 0 && format != 0) {
                    chosen = {format, samples};
                }
                wglMakeCurrent(nullptr, nullptr);
            }
            wglDeleteContext(context);
        }
    }
    if (probeDc != nullptr) {
        ::ReleaseDC(probe, probeDc);
    }
    DestroyWindow(probe);
    return chosen;
}

LRESULT CALLBACK RendererWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class RendererWindow;

// What a window's procedure finds in its user data: the renderer and the view it shows.
struct ViewWindow {
    RendererWindow* Renderer = nullptr;
    size_t View = 0;
    HWND Window = nullptr;
    HDC DC = nullptr;
};

// The renderer's windows, one per view, their device contexts and the one rendering context
// that draws them all, with the steps that open and close them (in the order of
// RendererWindowSteps.h), and what the window procedure does with a message.
class RendererWindow {
public:
    // What the next opening makes.
    WindowRequest Request;
    MonitorLayout Layout;
    // Where events go while the windows are open; the window procedure reaches it through the
    // windows' user data.
    RendererEventSink* Events = nullptr;
    // The first is the primary monitor's.
    std::vector<ViewWindow> Views;
    size_t Selected = 0;
    HGLRC Context = nullptr;
    int32_t Samples = 1;
    uintptr_t Frames = 0;

    bool RegisterClasses() {
        WNDCLASSA windowClass{};
        windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = RendererWindowProc;
        windowClass.hInstance = Instance;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = ClassName;
        return RegisterClassA(&windowClass) != 0;
    }

    // A window over each view's monitor, each handing its view to its procedure.
    bool CreateWindows() {
        Views.clear();
        // Reserved first: each window keeps the address of its view for as long as it lives.
        Views.reserve(Layout.Views.size());
        for (const ScreenRect& rect : Layout.Views) {
            Views.push_back({this, Views.size()});
            ViewWindow& view = Views.back();
            view.Window = CreateWindowExA(
                WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_TOPMOST, ClassName,
                Request.Title.c_str(), WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.X, rect.Y,
                rect.Width, rect.Height, nullptr, nullptr, Instance, &view);
            if (view.Window == nullptr) {
                return false;
            }
        }
        if (Views.empty()) {
            return false;
        }
        DisplayNotification = RegisterPowerSettingNotification(
            Views.front().Window, &ConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
        return true;
    }

    bool GetWindowDC() {
        for (ViewWindow& view : Views) {
            view.DC = GetDC(view.Window);
            if (view.DC == nullptr) {
                return false;
            }
        }
        return true;
    }

    // One pixel format for every window, so that one context draws them all: multisampled where
    // it pays and the driver gives one, else the classic format.
    bool SetPixelFormat() {
        const auto [multisampled, samples] =
            MultisampledFormat(Instance, Views.front().DC, Request.Surface);
        if (multisampled != 0 && SetFormatOnEveryWindow(multisampled)) {
            Samples = samples;
            return true;
        }
        Samples = 1;
        const PIXELFORMATDESCRIPTOR classic = ClassicFormat(Request.Surface);
        const int format = ChoosePixelFormat(Views.front().DC, &classic);
        return format != 0 && SetFormatOnEveryWindow(format);
    }

    // The first view waits for its display's refresh; the others are shown as soon as drawn,
    // so that the frame is paced by one monitor alone.
    bool CreateContext() {
        Context = wglCreateContext(Views.front().DC);
        if (Context == nullptr) {
            return false;
        }
        for (size_t view = Views.size(); view-- > 0;) {
            if (!wglMakeCurrent(Views[view].DC, Context)) {
                return false;
            }
            RequestSwapInterval(Views[view].DC, view == 0 ? 1 : 0);
        }
        Selected = 0;
        return true;
    }

    // The timer ends with the window.
    void StartTitleTimer() {
        if (Request.TitleResetMilliseconds > 0) {
            for (const ViewWindow& view : Views) {
                SetTimer(view.Window, win32::TitleTimerId,
                         static_cast<UINT>(Request.TitleResetMilliseconds), nullptr);
            }
        }
    }

    void ShowWindow() {
        for (size_t view = Views.size(); view-- > 0;) {
            SetPropA(Views[view].Window, SamplesProperty,
                     reinterpret_cast<HANDLE>(static_cast<uintptr_t>(Samples)));
            ::ShowWindow(Views[view].Window, SW_SHOW);
        }
        SetForegroundWindow(Views.front().Window);
        SetFocus(Views.front().Window);
    }

    void SelectView(size_t view) {
        if (view < Views.size() && Context != nullptr && wglMakeCurrent(Views[view].DC, Context)) {
            Selected = view;
        }
    }

    void SwapBuffers() {
        if (Selected >= Views.size()) {
            return;
        }
        ::SwapBuffers(Views[Selected].DC);
        if (Selected != 0) {
            return;
        }
        ++Frames;
        for (const ViewWindow& view : Views) {
            SetPropA(view.Window, FrameCountProperty, reinterpret_cast<HANDLE>(Frames));
        }
    }

    // Each release clears its handle whether or not it succeeded: a handle is never used twice.
    void DeleteContext() {
        wglMakeCurrent(nullptr, nullptr);
        if (Context != nullptr) {
            wglDeleteContext(Context);
        }
        Context = nullptr;
    }

    void ReleaseDC() {
        for (ViewWindow& view : Views) {
            if (view.DC != nullptr) {
                ::ReleaseDC(view.Window, view.DC);
            }
            view.DC = nullptr;
        }
    }

    void DestroyWindows() {
        if (DisplayNotification != nullptr) {
            UnregisterPowerSettingNotification(DisplayNotification);
        }
        DisplayNotification = nullptr;
        for (ViewWindow& view : Views) {
            if (view.Window != nullptr) {
                RemovePropA(view.Window, FrameCountProperty);
                RemovePropA(view.Window, SamplesProperty);
                DestroyWindow(view.Window);
            }
            view.Window = nullptr;
        }
        Views.clear();
    }

    void UnregisterClasses() { UnregisterClassA(ClassName, Instance); }

    // The window procedure: the display's power noted, then the message answered as
    // RendererMessages.h says, a size for the view of the window it came to.
    LRESULT Answer(const ViewWindow& view, UINT message, WPARAM wParam, LPARAM lParam) {
        NoteDisplayPower(view.Window, message, wParam, lParam);
        win32::RendererMessageAnswer answer = win32::AnswerRendererMessage(message, wParam, lParam);
        if (answer.Event) {
            answer.Event->View = view.View;
            Deliver(*answer.Event);
        }
        if (answer.PostQuit) {
            PostQuitMessage(0);
        }
        if (answer.ResetTitle) {
            SetWindowTextA(view.Window, Request.Title.c_str());
        }
        return answer.PassToDefault ? DefWindowProcA(view.Window, message, wParam, lParam) : 0;
    }

    void Deliver(const RendererEvent& event) {
        if (Events != nullptr) {
            Events->OnRendererEvent(event);
        }
    }

    // While the display is off, the message loop waits for messages and draws nothing.
    bool DisplayOff = false;

private:
    bool SetFormatOnEveryWindow(int format) {
        PIXELFORMATDESCRIPTOR descriptor{};
        if (DescribePixelFormat(Views.front().DC, format, sizeof(descriptor), &descriptor) == 0) {
            return false;
        }
        for (const ViewWindow& view : Views) {
            if (!::SetPixelFormat(view.DC, format, &descriptor)) {
                return false;
            }
        }
        return true;
    }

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

    void SelectView(size_t view) override { Renderer.SelectView(view); }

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

    void SwapBuffers() override { Renderer.SwapBuffers(); }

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

// Messages before WM_NCCREATE, which brings the window's view, go to the default procedure, and
// so do those of a window without one (the probe of the pixel format).
LRESULT CALLBACK RendererWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* view = reinterpret_cast<ViewWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (view == nullptr || view->Renderer == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // During CreateWindowExA the view does not know its window yet.
    ViewWindow current = *view;
    current.Window = window;
    return view->Renderer->Answer(current, message, wParam, lParam);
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
