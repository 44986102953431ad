#include "Win32Saver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Boids/platform/win32/DisplayPower.h"
#include "ProfileFile.h"
#include "Tavren_PForm.h"
#include "Tavren_RForm.h"
#include "WideText.h"
#include "Win32Multimedia.h"
#include "WindowObject.h"
#include "saver/MultimediaLog.h"
#include "saver/ShowBitmaps.h"

namespace tavren::saver {

namespace {

namespace fs = std::filesystem;

constexpr wchar_t ShowFormClass[] = L"Tavren_S";
// The show form's own message: show the next posted message box.
constexpr UINT ShowPostedMessage = WM_APP + 1;
constexpr UINT_PTR Timer1Id = 1;
constexpr UINT_PTR Timer2Id = 2;
constexpr UINT_PTR Timer3Id = 3;
// GUID_CONSOLE_DISPLAY_STATE
constexpr GUID ConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

// The folder named by the environment variable, as the renderer reads it too.
std::optional<fs::path> FolderFromEnvironment(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    if (value == nullptr || *value == L'\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

// Whether an open file holds exactly `expected`; none when it cannot be read.
std::optional<bool> Holds(HANDLE file, std::span<const uint8_t> expected) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        return std::nullopt;
    }
    if (static_cast<uint64_t>(size.QuadPart) != expected.size()) {
        return false;
    }
    std::vector<uint8_t> chunk(1 << 20);
    for (size_t done = 0; done < expected.size();) {
        DWORD read = 0;
        const auto wanted = static_cast<DWORD>(std::min(expected.size() - done, chunk.size()));
        if (!ReadFile(file, chunk.data(), wanted, &read, nullptr) || read == 0) {
            return std::nullopt;
        }
        if (!std::equal(chunk.begin(), chunk.begin() + read, expected.begin() + done)) {
            return false;
        }
        done += read;
    }
    return true;
}

// The path the open file has now, through every link and junction on the way; the path it was
// opened by when the system cannot say.
std::wstring FinalPath(HANDLE file, const fs::path& openedAs) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) {
            return openedAs.wstring();
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

// Starts a program that looks for the libraries it needs in the system folder before its own,
// so that a library put beside it is not loaded in place of the system's. Where Windows does
// not know that rule (before Windows 10), it starts the program as before.
bool CreateProcessPreferringSystem(const std::wstring& program, std::wstring commandLine,
                                   STARTUPINFOW startup, PROCESS_INFORMATION& started) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<uint8_t> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    DWORD64 policy = PROCESS_CREATION_MITIGATION_POLICY_IMAGE_LOAD_PREFER_SYSTEM32_ALWAYS_ON;
    if (!storage.empty() && InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
        const bool withPolicy =
            UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_MITIGATION_POLICY,
                                      &policy, sizeof policy, nullptr, nullptr);
        STARTUPINFOEXW extended{};
        extended.StartupInfo = startup;
        extended.StartupInfo.cb = sizeof extended;
        extended.lpAttributeList = attributes;
        const bool created =
            withPolicy && CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                                         FALSE, EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                         &extended.StartupInfo, &started);
        DeleteProcThreadAttributeList(attributes);
        if (created) {
            return true;
        }
    }
    return CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &started);
}

} // namespace

Win32Saver::Win32Saver(HINSTANCE instance, Language language)
    : Instance(instance), Speaks(language) {}

Win32Saver::~Win32Saver() = default;

Language Win32Saver::UserLanguage() {
    return Speaks;
}

bool Win32Saver::WindowTitled(const std::string& title) {
    return FindWindowW(nullptr, Wide(title).c_str()) != nullptr;
}

bool Win32Saver::RunPreview(uint32_t hostWindow) {
    // A picture that does not decode leaves the black form alone.
    std::vector<uint8_t> picture;
    if (const auto jpeg = CarriedPicture("Preview")) {
        const PictureResult decoded = DecodeJpeg(*jpeg, "Preview.jpg");
        if (const auto* pixels = std::get_if<Picture>(&decoded)) {
            picture = EncodeBitmapFile(TopFirstRgb(*pixels));
        }
    }
    Preview = std::make_unique<Tavren_R>(Instance, std::move(picture));
    const auto host = reinterpret_cast<HWND>(static_cast<uintptr_t>(hostWindow));
    if (!Preview->Show(host)) {
        Preview.reset();
        return false;
    }
    return true;
}

fs::path Win32Saver::DataFolder() {
    return FolderFromEnvironment(L"TAVREN_DATA").value_or(fs::path(L"C:\\Tavren_Data"));
}

fs::path Win32Saver::ProgramFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            return fs::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

std::string Win32Saver::ReadIniValue(const std::string& section, const std::string& key,
                                     const fs::path& file) {
    return ReadProfileString(section, key, file);
}

void Win32Saver::WriteIniValue(const std::string& section, const std::string& key,
                               const std::string& value, const fs::path& file) {
    WriteProfileString(section, key, value, file);
}

void Win32Saver::ShowMessage(const std::string& text) {
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(TextsIn(Speaks).ProgramTitle).c_str(), MB_OK);
}

void Win32Saver::ShowSettingsDialog() {
    // The entry has loaded these too; the dialog keeps its own copy, which only "設定" writes.
    SaverSettings settings = LoadSettings(*this);
    Tavren_P dialog(Instance, *this, settings, Speaks);
    dialog.ShowModal();
}

int32_t Win32Saver::HideCursor() {
    return ::ShowCursor(FALSE);
}

void Win32Saver::LoadShowForm(const SaverState& state) {
    State = state;
    WNDCLASSW formClass{};
    formClass.lpfnWndProc = ShowFormProc;
    formClass.hInstance = Instance;
    formClass.hIcon = LoadIconW(Instance, MAKEINTRESOURCEW(1));
    formClass.lpszClassName = ShowFormClass;
    RegisterClassW(&formClass);
    // Loaded but never shown: the title is there for other copies' window lookups only.
    ShowForm = CreateWindowExW(0, ShowFormClass, Wide(ShowFormTitle).c_str(), WS_OVERLAPPEDWINDOW,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                               nullptr, Instance, this);
    if (ShowForm == nullptr) {
        return;
    }
    DisplayNotification = RegisterPowerSettingNotification(ShowForm, &ConsoleDisplayState,
                                                           DEVICE_NOTIFY_WINDOW_HANDLE);
    Multimedia = std::make_unique<Win32Multimedia>();
    MultimediaSystem* multimedia = Multimedia.get();
    if (const auto log = FolderFromEnvironment(L"TAVREN_MCI_LOG")) {
        MultimediaWitness = std::make_unique<MultimediaLog>(*Multimedia, *log);
        multimedia = MultimediaWitness.get();
    }
    Show = std::make_unique<Tavren_S>(*this, *multimedia, State, DataFolder());
    Show->Form_Load();
    FollowTimerFlags();
}

std::optional<std::vector<uint8_t>> Win32Saver::CarriedPicture(const std::string& name) {
    // Type 10: RT_RCDATA, which <windows.h> spells in ANSI only.
    const HRSRC resource = FindResourceW(Instance, Wide(name).c_str(), MAKEINTRESOURCEW(10));
    if (resource == nullptr) {
        return std::nullopt;
    }
    const HGLOBAL loaded = LoadResource(Instance, resource);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(Instance, resource));
}

ProgramCheck Win32Saver::StartProgram(const fs::path& program, std::span<const uint8_t> expected) {
    // Open for reading only, shared for reading only: until the start, nobody can write,
    // replace or delete the file, nor move the folders it lies in.
    const HANDLE file = CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return ProgramCheck::Unreadable;
    }
    const std::optional<bool> holds = Holds(file, expected);
    if (holds != true) {
        CloseHandle(file);
        return holds ? ProgramCheck::Differs : ProgramCheck::Unreadable;
    }
    // Started by the path of the file that was read, so that a junction turned elsewhere on the
    // way cannot put another program in its place.
    const std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    AllowSetForegroundWindow(ASFW_ANY);
    if (CreateProcessPreferringSystem(FinalPath(file, program), commandLine, startup, started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
    CloseHandle(file);
    return ProgramCheck::Matches;
}

void Win32Saver::PostMessageBox(const std::string& text) {
    PostedMessages.push_back(text);
    PostMessageW(ShowForm, ShowPostedMessage, 0, 0);
}

std::optional<CursorPoint> Win32Saver::CursorPosition() {
    POINT point{};
    if (!GetCursorPos(&point)) {
        return std::nullopt;
    }
    return CursorPoint{point.x, point.y};
}

int32_t Win32Saver::ShowCursor(bool show) {
    return ::ShowCursor(show ? TRUE : FALSE);
}

void Win32Saver::EndProgram() {
    ExitProcess(0);
}

int Win32Saver::RunForms() {
    if (ShowForm == nullptr && Preview == nullptr) {
        return 0;
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

LRESULT CALLBACK Win32Saver::ShowFormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* saver = WindowObject<Win32Saver>(window, message, lParam);
    if (saver != nullptr && saver->Show != nullptr) {
        if (const auto result = saver->HandleShowMessage(message, wParam, lParam)) {
            return *result;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::optional<LRESULT> Win32Saver::HandleShowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_POWERBROADCAST: {
        const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
        if (wParam != PBT_POWERSETTINGCHANGE || setting == nullptr ||
            setting->PowerSetting != ConsoleDisplayState || setting->DataLength < sizeof(DWORD)) {
            return std::nullopt;
        }
        DWORD state = 0;
        std::memcpy(&state, setting->Data, sizeof state);
        Show->DisplayPowerChanged(ConsoleDisplayIsOn(state));
        FollowTimerFlags();
        return TRUE;
    }
    case WM_SYSCOMMAND:
        if (const auto on = MonitorPowerIsOn(wParam, lParam)) {
            Show->DisplayPowerChanged(*on);
            FollowTimerFlags();
        }
        return std::nullopt; // Windows turns the display off or on
    case WM_TIMER:
        if (wParam == Timer1Id) {
            Show->Timer1_Timer();
        } else if (wParam == Timer2Id) {
            Show->Timer2_Timer();
        } else if (wParam == Timer3Id) {
            Show->Timer3_Timer();
        }
        FollowTimerFlags();
        return 0;
    case ShowPostedMessage:
        if (!PostedMessages.empty()) {
            const std::wstring text = Wide(PostedMessages.front());
            PostedMessages.pop_front();
            // Its own loop runs the form's timers, so the music and the cursor watch go on.
            MessageBoxW(nullptr, text.c_str(), Wide(TextsIn(Speaks).ProgramTitle).c_str(),
                        MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TOPMOST);
        }
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // The unload is never cancelled: it ends the program.
        Show->Form_QueryUnload();
        return 0;
    default:
        return std::nullopt;
    }
}

void Win32Saver::FollowTimerFlags() {
    const bool wanted[3] = {Show->Timer1Enabled, Show->Timer2Enabled, Show->Timer3Enabled};
    constexpr UINT intervals[3] = {Timer1Interval, Timer2Interval, Timer3Interval};
    for (UINT_PTR index = 0; index < 3; ++index) {
        if (wanted[index] == TimerRunning[index]) {
            continue;
        }
        if (wanted[index]) {
            SetTimer(ShowForm, Timer1Id + index, intervals[index], nullptr);
        } else {
            KillTimer(ShowForm, Timer1Id + index);
        }
        TimerRunning[index] = wanted[index];
    }
}

} // namespace tavren::saver
