/*
 * Runs the settings dialog as a plain Win32 window with its own modal loop. CreateForm builds the
 * form: a fish panel with the count scroll bar, a music panel with the track combo box, radio
 * marks and file button, owner-drawn static labels and skinned CommandControls. Form_Load fills
 * them from the SaverSettings the dialog edits in place. The form and both panels share one window
 * procedure, which tells them apart by handle. Each surface paints a vertical shading, and each
 * label repaints the same rows beneath it. Save, Cancel and closing all end in Form_Unload, which
 * stops the loop.
 */
#include "Tavren_PForm.h"

#include <commdlg.h>
#include <shellapi.h>

#include <map>
#include <optional>
#include <variant>

#include "WideText.h"
#include "WindowObject.h"

namespace tavren::saver {

namespace {

// Form and panel classes both use WindowProc; HandleMessage compares window handles to tell the
// surfaces apart.
constexpr wchar_t FormClass[] = L"Tavren_P";
constexpr wchar_t PanelClass[] = L"Tavren_P_Panel";
// Ids of the children. The four button ids are matched in WM_COMMAND against BN_CLICKED
// notifications.
constexpr int HS_NumId = 101;
constexpr int BGM_RepeatId = 102;
constexpr int lbl_FnameId = 103;
constexpr int Cmd_BGMId = 201;
constexpr int Cmd_EtcId = 202;
constexpr int Cmd_SetId = 203;
constexpr int Cmd_CanId = 204;
enum class Surface { Form, MusicPanel, FishPanel };

// Converts left, top, width and height into a RECT. For example, Area(20, 20, 111, 13) gives {20,
// 20, 131, 33}.
RECT Area(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// The labels with fixed texts: where each text goes on its surface, and the thin black
// rectangle around each panel's heading.
struct LabelPlace {
    Surface On;
    RECT Area;
    const char* SaverTexts::*Text;
    bool Centred;
    std::optional<RECT> Frame;
};

// Coordinates are client pixels of the surface named first. Each panel heading also has a Frame,
// which CreateLabel folds into the label's window.
const LabelPlace FixedLabels[] = {
    {Surface::FishPanel, Area(20, 20, 111, 13), &SaverTexts::FishCount, true,
     Area(20, 16, 113, 21)},
    {Surface::FishPanel, Area(140, 24, 39, 13), &SaverTexts::Fewer, true, std::nullopt},
    {Surface::FishPanel, Area(272, 24, 27, 13), &SaverTexts::More, true, std::nullopt},
    {Surface::MusicPanel, Area(20, 24, 111, 13), &SaverTexts::Music, true, Area(20, 20, 113, 21)},
    {Surface::MusicPanel, Area(136, 56, 66, 13), &SaverTexts::RepeatTrack, false, std::nullopt},
    {Surface::Form, Area(12, 264, 165, 13), &SaverTexts::Credit, false, std::nullopt},
};

// Its text is set by HS_Num_Change from the fish count.
const RECT NumberLabel = Area(184, 8, 81, 13); // lbl_Num, on the fish panel
const RECT FileLabel = Area(68, 116, 357, 29); // lbl_Fname, on the music panel
// By the kinds' stored values: none, CD, file.
constexpr int MusicRowTop[3] = {76, 56, 96};
constexpr int RadioLeft = 20;
constexpr int RadioSize = 13;
constexpr int MusicLabelLeft = 36;

// A 13-pixel square on the kind's row. For example, CD gives {20, 56, 33, 69}. It is used for
// clicks and repaints, while the marks themselves are drawn 12×12.
RECT RadioRect(MusicKind kind) {
    return Area(RadioLeft, MusicRowTop[StoredValue(kind)], RadioSize, RadioSize);
}

// The rows of `area` in the colours of a shaded surface `height` rows high, of which the area's
// first row is row `firstRow`.
void PaintShading(HDC dc, const RECT& area, int32_t firstRow, int32_t height,
                  ShadedSurface surface) {
    // One brush per row, created and deleted in turn. The colour depends on the row's place in the
    // whole surface, so a label continues its parent's shading. For example, a label whose top is
    // panel row 116 paints its first row in row 116's colour.
    for (int32_t y = area.top; y <= area.bottom; ++y) {
        const auto colour = ShadingColour(firstRow + y - area.top, height, surface);
        const HBRUSH brush = CreateSolidBrush(RGB(colour[0], colour[1], colour[2]));
        const RECT row{area.left, y, area.right, y + 1};
        FillRect(dc, &row, brush);
        DeleteObject(brush);
    }
}

void FrameArea(HDC dc, const RECT& area) {
    // With the null brush only the outline is drawn, in black. Both old objects are selected back
    // afterwards.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

// The zoom between the cursor's start point and the window, as the caption animation draws it.
void AnimateBetween(HWND window, POINT point, bool opening) {
    RECT windowArea{};
    if (!GetWindowRect(window, &windowArea)) {
        return;
    }
    // A zero-sized rectangle at the point. Opening animates from it out to the window, and closing
    // animates back into it.
    const RECT pointArea{point.x, point.y, point.x, point.y};
    if (opening) {
        DrawAnimatedRects(window, IDANI_CAPTION, &pointArea, &windowArea);
    } else {
        DrawAnimatedRects(window, IDANI_CAPTION, &windowArea, &pointArea);
    }
}

// An existing class counts as success, so a second ShowModal in the same process can register
// again. Surfaces get a grey background brush.
bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HICON icon) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = CreateSolidBrush(RGB(192, 192, 192));
    windowClass.lpszClassName = name;
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Tab becomes BackTab while Shift's high bit is set, and the other keys come from the table. Any
// key not listed gives nothing, and ShowModal then dispatches the message as usual.
std::optional<DialogKey> DialogKeyOf(WPARAM virtualKey) {
    if (virtualKey == VK_TAB) {
        return (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? DialogKey::BackTab : DialogKey::Tab;
    }
    static const std::map<WPARAM, DialogKey> keys = {
        {VK_LEFT, DialogKey::Left},   {VK_RIGHT, DialogKey::Right},  {VK_UP, DialogKey::Up},
        {VK_DOWN, DialogKey::Down},   {VK_PRIOR, DialogKey::PageUp}, {VK_NEXT, DialogKey::PageDown},
        {VK_HOME, DialogKey::Home},   {VK_END, DialogKey::End},      {VK_ESCAPE, DialogKey::Escape},
        {VK_RETURN, DialogKey::Enter}};
    const auto found = keys.find(virtualKey);
    return found != keys.end() ? std::optional(found->second) : std::nullopt;
}

// A negative height asks for a character height of 13 pixels.
HFONT GothicFont(const wchar_t* face) {
    // 9.75 points at 96 dots per inch.
    return CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       VARIABLE_PITCH | FF_MODERN, face);
}

// The Japanese proportional Gothic, by the first of its names that the system has; the
// system's own choice for the first name otherwise.
HFONT JapaneseFont() {
    // Each name is tried by selecting its font into the screen DC and reading back the face
    // actually used. When a face is missing, the font mapper substitutes another one, the names
    // differ, and that font is deleted before the next try.
    constexpr const wchar_t* faces[] = {L"ＭＳ Ｐゴシック", L"MS PGothic", L"IPAPGothic"};
    const HDC screen = GetDC(nullptr);
    HFONT chosen = nullptr;
    for (const wchar_t* face : faces) {
        const HFONT font = GothicFont(face);
        const HGDIOBJ old = SelectObject(screen, font);
        wchar_t found[LF_FACESIZE] = {};
        GetTextFaceW(screen, LF_FACESIZE, found);
        SelectObject(screen, old);
        if (lstrcmpiW(found, face) == 0) {
            chosen = font;
            break;
        }
        DeleteObject(font);
    }
    ReleaseDC(nullptr, screen);
    // If none matched, a font is made under the first name and the mapper picks the face.
    return chosen != nullptr ? chosen : GothicFont(faces[0]);
}

// Latin text in the size of the Gothic: Tahoma, which every Windows since 2000 has and which
// links to an East Asian face for a Japanese file name.
HFONT EnglishFont() {
    return CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       VARIABLE_PITCH | FF_SWISS, L"Tahoma");
}

// Where a text `width` pixels wide goes when its place is `area`: the place itself, or wider
// where the text needs it, to the right of a left-aligned text and to both sides of a centred
// one.
RECT TextPlace(const RECT& area, int width, bool centred) {
    // For example, a text 120 pixels wide in a 111-pixel place misses 9 pixels. Centred, the left
    // edge moves 5 left and the right edge 5 right (9 / 2 + 1). Left-aligned, only the right edge
    // moves, by 9.
    RECT place = area;
    const int missing = width - (area.right - area.left);
    if (missing > 0) {
        place.left -= centred ? (missing + 1) / 2 : 0;
        place.right += centred ? missing / 2 + 1 : missing;
    }
    return place;
}

RECT Moved(const RECT& area, int dx, int dy) {
    RECT moved = area;
    OffsetRect(&moved, dx, dy);
    return moved;
}

} // namespace

Tavren_P::Tavren_P(HINSTANCE instance, SaverPlatform& platform, SaverSettings& settings,
                   Language language)
    : Instance(instance), Platform(platform), Settings(settings), Texts(TextsIn(language)) {
    // The dialog's single font, owned here and deleted in the destructor. Index 0 of RadioMarks is
    // the unmarked image, index 1 the marked one.
    Font = language == Language::Japanese ? JapaneseFont() : EnglishFont();
    RadioMarks[0] = static_cast<HBITMAP>(
        LoadImageW(instance, L"RadioOff", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    RadioMarks[1] = static_cast<HBITMAP>(
        LoadImageW(instance, L"RadioOn", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

Tavren_P::~Tavren_P() {
    // Form is null once Form_Unload has destroyed it; otherwise, as after a failed CreateForm, it
    // is destroyed here.
    if (Form != nullptr) {
        DestroyWindow(Form);
    }
    for (const HBITMAP mark : RadioMarks) {
        DeleteObject(mark);
    }
    DeleteObject(Font);
}

void Tavren_P::ShowModal() {
    if (!CreateForm()) {
        return;
    }
    // Form_Load runs before ShowWindow, so the position and values are set before the form becomes
    // visible.
    Form_Load();
    ShowWindow(Form, SW_SHOWNORMAL);
    UpdateWindow(Form);
    SetForegroundWindow(Form);
    SetFocus(HS_Num);
    MSG message{};
    // The loop ends once Form_Unload sets Unloaded, or on WM_QUIT. Keys that KeyDown handles are
    // neither translated nor dispatched.
    while (!Unloaded && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN && KeyDown(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool Tavren_P::CreateForm() {
    const HICON icon = LoadIconW(Instance, MAKEINTRESOURCEW(1));
    if (!RegisterWindowClass(Instance, FormClass, WindowProc, icon) ||
        !RegisterWindowClass(Instance, PanelClass, WindowProc, nullptr) ||
        !CommandControl::RegisterClass(Instance)) {
        return false;
    }
    constexpr DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // The outer size is derived from the client size the layout needs, for this style.
    RECT frame = Area(0, 0, DialogClientWidth, DialogClientHeight);
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    // this is passed as the creation parameter, as it is for each panel, so WindowProc can find
    // the dialog object.
    Form = CreateWindowExW(0, FormClass, Wide(Texts.DialogTitle).c_str(), style, CW_USEDEFAULT,
                           CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                           nullptr, nullptr, Instance, this);
    if (Form == nullptr) {
        return false;
    }
    auto panel = [&](int left, int top, int width, int height) {
        return CreateWindowExW(0, PanelClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                               left, top, width, height, Form, nullptr, Instance, this);
    };
    FishPanel = panel(12, 12, 453, 57);
    MusicPanel = panel(12, 80, 453, 169);

    HS_Num = CreateWindowExW(0, L"SCROLLBAR", nullptr,
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 184, 24, 81, 17,
                             FishPanel, reinterpret_cast<HMENU>(HS_NumId), Instance, nullptr);
    // The starting position is a placeholder; Form_Load sets it from the settings.
    SetScrollRange(HS_Num, SB_CTL, FishScrollMinimum, FishScrollMaximum, FALSE);
    SetScrollPos(HS_Num, SB_CTL, FishScrollInitial, FALSE);
    // A drop-down's height includes its list.
    BGM_Repeat = CreateWindowExW(
        0, L"COMBOBOX", nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, 92,
        52, 41, 20 + 200, MusicPanel, reinterpret_cast<HMENU>(BGM_RepeatId), Instance, nullptr);
    // Only the combo box gets the font by message; the labels are drawn with Font directly, and
    // the scroll bar shows no text.
    SendMessageW(BGM_Repeat, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    // Drawn by the panel over its own shading; its text is the path as shown.
    lbl_Fname = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW,
                                FileLabel.left, FileLabel.top, FileLabel.right - FileLabel.left,
                                FileLabel.bottom - FileLabel.top, MusicPanel,
                                reinterpret_cast<HMENU>(lbl_FnameId), Instance, nullptr);

    // Maps each LabelPlace's surface to the window that parents the label.
    const std::map<Surface, HWND> surfaces = {
        {Surface::Form, Form}, {Surface::FishPanel, FishPanel}, {Surface::MusicPanel, MusicPanel}};
    for (const LabelPlace& label : FixedLabels) {
        CreateLabel(surfaces.at(label.On), label.Area, label.Frame, Texts.*label.Text,
                    label.Centred);
    }
    // Created empty and filled by HS_Num_Change. It is still entered in Labels, so DrawLabel
    // paints it.
    lbl_Num = CreateLabel(FishPanel, NumberLabel, std::nullopt, "", true);
    for (const MusicKind kind : MusicKinds) {
        const char* text = Texts.MusicKinds[StoredValue(kind)];
        // Each music label is as wide as its text. The rectangle is kept for click testing,
        // repaint areas and the focus rectangle.
        MusicLabels[StoredValue(kind)] =
            Area(MusicLabelLeft, MusicRowTop[StoredValue(kind)], TextWidth(text), 13);
        CreateLabel(MusicPanel, MusicLabels[StoredValue(kind)], std::nullopt, text, false);
    }

    // CreateForm fails if any button could not be created. Cmd_BGM's parent is the music panel, so
    // its click reaches the panel's window procedure.
    Cmd_BGM = CommandControl::Create(MusicPanel, Cmd_BGMId, 36, 116, 29, 21, "...", Font);
    Cmd_Etc = CommandControl::Create(Form, Cmd_EtcId, 192, 264, 125, 25, Texts.OtherWorks, Font);
    Cmd_Set = CommandControl::Create(Form, Cmd_SetId, 320, 264, 73, 25, Texts.Save, Font);
    Cmd_Can = CommandControl::Create(Form, Cmd_CanId, 396, 264, 69, 25, Texts.Cancel, Font);
    return Cmd_BGM != nullptr && Cmd_Etc != nullptr && Cmd_Set != nullptr && Cmd_Can != nullptr;
}

int Tavren_P::TextWidth(const std::string& text) const {
    // Measured with the dialog font in a DC of the form; the form exists before any label is made.
    const HDC dc = GetDC(Form);
    const HGDIOBJ old = SelectObject(dc, Font);
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(Form, dc);
    return size.cx;
}

// A static control, so that the label's text is there for every program that reads windows
// (screen readers too); it lets the mouse through to the surface and is drawn by it.
HWND Tavren_P::CreateLabel(HWND surface, const RECT& area, const std::optional<RECT>& frame,
                           const std::string& text, bool centred) {
    // The window covers the text place and any frame. The text area and frame are stored relative
    // to the window's own origin, since DrawLabel draws in the label's DC. For example, the fish
    // heading's window is {20, 16, 133, 37}, its text area {0, 4, 111, 17} and its frame {0, 0,
    // 113, 21}.
    const RECT textPlace = TextPlace(area, TextWidth(text), centred);
    RECT place = textPlace;
    if (frame) {
        UnionRect(&place, &place, &*frame);
    }
    const HWND window =
        CreateWindowExW(0, L"STATIC", Wide(text).c_str(), WS_CHILD | WS_VISIBLE | SS_OWNERDRAW,
                        place.left, place.top, place.right - place.left, place.bottom - place.top,
                        surface, nullptr, Instance, nullptr);
    // A label whose window failed is not recorded and is not drawn.
    if (window != nullptr) {
        const auto inside = [&](const RECT& area) { return Moved(area, -place.left, -place.top); };
        Labels.push_back({window, inside(textPlace),
                          frame ? std::optional(inside(*frame)) : std::nullopt, centred});
    }
    return window;
}

void Tavren_P::Form_Load() {
    RECT frame{};
    GetWindowRect(Form, &frame);
    // DialogPosition places the form from the screen size and the form's outer size.
    const DialogPoint place =
        DialogPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                       frame.right - frame.left, frame.bottom - frame.top);
    SetWindowPos(Form, nullptr, place.Left, place.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // With init set, the enable argument is not used; each button reads its caption and draws.
    SetupCommands(true, true);

    // The bar is set from the stored count through FishScrollPosition.
    SetScrollPos(HS_Num, SB_CTL, FishScrollPosition(Settings.FishCount), TRUE);
    // The label shows the loaded number even where the bar cannot.
    HS_Num_Change();

    ShowMusicKind();

    // The box's text is set before the list is filled, so the edit field shows the stored track
    // text.
    SetWindowTextW(BGM_Repeat, Wide(TrackText(Settings.BGM_Track)).c_str());
    for (int32_t track = 0; track < TrackItemCount; ++track) {
        SendMessageW(BGM_Repeat, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Wide(TrackText(track)).c_str()));
    }
    ShowMusicFile();

    POINT cursor{};
    if (GetCursorPos(&cursor)) {
        // If the cursor cannot be read, StartX and StartY keep their earlier values. The same
        // point is used for the closing animation.
        StartX = static_cast<int16_t>(cursor.x);
        StartY = static_cast<int16_t>(cursor.y);
    }
    AnimateBetween(Form, POINT{StartX, StartY}, true);
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512))); // IDC_ARROW
}

void Tavren_P::Form_Unload() {
    // Both buttons, Escape and WM_CLOSE lead here; the guard keeps a second call from animating or
    // destroying again.
    if (Unloaded) {
        return;
    }
    Unloaded = true;
    AnimateBetween(Form, POINT{StartX, StartY}, false);
    DestroyWindow(Form);
    // Cleared so the destructor does not destroy the form a second time.
    Form = nullptr;
}

void Tavren_P::SetupCommands(bool init, bool enable) {
    for (CommandControl* command : {Cmd_BGM, Cmd_Etc, Cmd_Set, Cmd_Can}) {
        if (init) {
            command->Initialize();
        } else {
            command->SetEnabled(enable);
        }
    }
}

void Tavren_P::ShowMusicKind() {
    // MusicControlsFor decides which of the track box and file button are enabled. The repaint
    // then moves the radio mark.
    const MusicControls controls = MusicControlsFor(Settings.BGM_Kind);
    EnableWindow(BGM_Repeat, controls.TrackBoxEnabled ? TRUE : FALSE);
    Cmd_BGM->SetEnabled(controls.FileButtonEnabled);
    RepaintOn(MusicPanel, MusicKindsArea());
}

void Tavren_P::ChooseMusicKind(MusicKind kind) {
    Settings.BGM_Kind = kind;
    ShowMusicKind();
}

void Tavren_P::MusicPanelMouseDown(POINT at) {
    // The first kind whose radio square or label contains the point is chosen. A click anywhere
    // else on the panel does nothing.
    for (const MusicKind kind : MusicKinds) {
        const RECT image = RadioRect(kind);
        const RECT& label = MusicLabels[StoredValue(kind)];
        if (PtInRect(&image, at) || PtInRect(&label, at)) {
            ChooseMusicKind(kind);
            // The panel takes the focus, so the focus rectangle appears around the chosen label.
            SetFocus(MusicPanel);
            return;
        }
    }
}

void Tavren_P::RepaintOn(HWND surface, const RECT& area) const {
    InvalidateRect(surface, &area, TRUE);
}

void Tavren_P::HS_Num_Change() {
    // The number shown comes from Settings, not from the bar. Callers must update FishCount first,
    // as SetFishBar does.
    SetWindowTextW(lbl_Num, std::to_wstring(Settings.FishCount).c_str());
    InvalidateRect(lbl_Num, nullptr, FALSE);
}

void Tavren_P::HS_Num_Scroll(WORD request) {
    // Requests not listed, such as SB_ENDSCROLL, are ignored. Both thumb codes become Thumb, which
    // reads nTrackPos.
    static const std::map<WORD, ScrollRequest> requests = {
        {SB_LINELEFT, ScrollRequest::LineLeft}, {SB_LINERIGHT, ScrollRequest::LineRight},
        {SB_PAGELEFT, ScrollRequest::PageLeft}, {SB_PAGERIGHT, ScrollRequest::PageRight},
        {SB_LEFT, ScrollRequest::Leftmost},     {SB_RIGHT, ScrollRequest::Rightmost},
        {SB_THUMBTRACK, ScrollRequest::Thumb},  {SB_THUMBPOSITION, ScrollRequest::Thumb}};
    const auto found = requests.find(request);
    if (found == requests.end()) {
        return;
    }
    MoveFishBar(found->second);
}

void Tavren_P::MoveFishBar(ScrollRequest request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_ALL includes nTrackPos, the thumb's place while it is being dragged.
    info.fMask = SIF_ALL;
    GetScrollInfo(HS_Num, SB_CTL, &info);
    SetFishBar(FishScrollAfter(request, info.nPos, info.nTrackPos));
}

void Tavren_P::SetFishBar(int32_t position) {
    // An unchanged position leaves the count and the label alone.
    if (position != GetScrollPos(HS_Num, SB_CTL)) {
        SetScrollPos(HS_Num, SB_CTL, position, TRUE);
        Settings.FishCount = static_cast<int16_t>(position);
        HS_Num_Change();
    }
}

void Tavren_P::TurnWheel(int delta) {
    // Partial turns add up across messages. Two deltas of 60 give 120, one notch and remainder 0.
    // A single -60 gives 0 notches, since the division truncates, and is kept for the next turn.
    WheelTurned += delta;
    const int notches = WheelTurned / WHEEL_DELTA;
    WheelTurned -= notches * WHEEL_DELTA;
    SetFishBar(FishScrollAfterWheel(GetScrollPos(HS_Num, SB_CTL), notches));
}

bool Tavren_P::KeyDown(const MSG& message) {
    // Keys for windows outside the dialog are left to normal dispatch.
    if (message.hwnd != Form && !IsChild(Form, message.hwnd)) {
        return false;
    }
    const std::optional<DialogKey> key = DialogKeyOf(message.wParam);
    if (!key) {
        return false;
    }
    // Whether the track list is dropped down is passed on, so KeyInDialog can leave keys to the
    // open list.
    const bool trackListOpen = SendMessageW(BGM_Repeat, CB_GETDROPPEDSTATE, 0, 0) != 0;
    const DialogKeyAction action =
        KeyInDialog(*key, FocusedStop(), Settings.BGM_Kind, trackListOpen);
    if (const auto* stop = std::get_if<DialogStop>(&action)) {
        SetFocus(StopWindow(*stop));
    } else if (const auto* request = std::get_if<ScrollRequest>(&action)) {
        MoveFishBar(*request);
    } else if (const auto* kind = std::get_if<MusicKind>(&action)) {
        ChooseMusicKind(*kind);
    } else if (const auto* click = std::get_if<ClickButton>(&action)) {
        // A key held down clicks once.
        const bool repeated = (message.lParam & (1 << 30)) != 0;
        if (!repeated) {
            // Enter is delivered to the button through its Command, as the focused button's own
            // keys are.
            CommandControl::FromWindow(StopWindow(click->Button))->KeyDown(CommandKey::Enter);
        }
    } else if (std::holds_alternative<CloseDialog>(action)) {
        Cmd_Can_Click();
    } else {
        // Actions not listed above leave the key to normal dispatch.
        return false;
    }
    return true;
}

HWND Tavren_P::StopWindow(DialogStop stop) const {
    switch (stop) {
    case DialogStop::FishBar:
        return HS_Num;
    case DialogStop::MusicKinds:
        // The panel holds the focus for the music kinds, which have no windows of their own.
        return MusicPanel;
    case DialogStop::TrackBox:
        return BGM_Repeat;
    case DialogStop::FileButton:
        return Cmd_BGM->Window();
    case DialogStop::OtherWorks:
        return Cmd_Etc->Window();
    case DialogStop::Save:
        return Cmd_Set->Window();
    case DialogStop::Cancel:
        return Cmd_Can->Window();
    }
    return nullptr;
}

std::optional<DialogStop> Tavren_P::FocusedStop() const {
    const HWND focus = GetFocus();
    // The search follows DialogTabOrder. If no stop and no track box child has the focus, there is
    // no stop.
    for (const DialogStop stop : DialogTabOrder) {
        if (focus == StopWindow(stop)) {
            return stop;
        }
    }
    // The track box's text field is a window of its own inside it.
    if (focus != nullptr && IsChild(BGM_Repeat, focus)) {
        return DialogStop::TrackBox;
    }
    return std::nullopt;
}

RECT Tavren_P::MusicKindsArea() const {
    // The union starts empty; UnionRect ignores an empty rectangle, so the result spans only the
    // radios and labels.
    RECT area{};
    for (const MusicKind kind : MusicKinds) {
        const RECT radio = RadioRect(kind);
        const RECT& label = MusicLabels[StoredValue(kind)];
        UnionRect(&area, &area, &radio);
        UnionRect(&area, &area, &label);
    }
    // Grown by 2, which covers the focus rectangle that PaintSurface draws 1 pixel outside a
    // label.
    InflateRect(&area, 2, 2);
    return area;
}

void Tavren_P::Cmd_BGM_Click() {
    // One filter pair, each part ended by a NUL, the list by a second one.
    const std::wstring filter =
        Wide(Texts.FileFilterName) + L'\0' + Wide(MusicFileFilterPattern) + L'\0' + L'\0';
    const std::wstring title = Wide(Texts.FileBoxTitle);
    // The buffers start empty, so the box proposes no file name. nMaxFile and nMaxFileTitle leave
    // room for the terminator within 256.
    wchar_t file[256] = {};
    wchar_t fileTitle[256] = {};
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Form;
    request.hInstance = Instance;
    request.lpstrFilter = filter.c_str();
    request.lpstrFile = file;
    request.nMaxFile = 255;
    request.lpstrFileTitle = fileTitle;
    request.nMaxFileTitle = 255;
    request.lpstrTitle = title.c_str();
    request.Flags = 0;
    // A cancelled or failed box returns 0 and leaves the stored file unchanged. On success the
    // full path is stored as UTF-8.
    if (GetOpenFileNameW(&request) > 0) {
        Settings.BGM_File = Utf8(file);
        ShowMusicFile();
    }
}

void Tavren_P::ShowMusicFile() {
    const HDC dc = GetDC(lbl_Fname);
    const HGDIOBJ old = SelectObject(dc, Font);
    // PathForLabel fits the path to the label's width, measuring candidate texts with the dialog
    // font selected into the label's DC. The DC is released before the text is set.
    const std::string shown = PathForLabel(
        Settings.BGM_File, FileLabel.right - FileLabel.left, [&](std::string_view text) {
            const std::wstring wide = Wide(text);
            SIZE size{};
            GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
            return static_cast<int32_t>(size.cx);
        });
    SelectObject(dc, old);
    ReleaseDC(lbl_Fname, dc);
    SetWindowTextW(lbl_Fname, Wide(shown).c_str());
    InvalidateRect(lbl_Fname, nullptr, FALSE);
}

void Tavren_P::DrawFileLabel(const DRAWITEMSTRUCT& item) {
    RECT panel{};
    GetClientRect(MusicPanel, &panel);
    // The rows are shaded from FileLabel.top against the panel's full height, so the label matches
    // the shading behind it.
    PaintShading(item.hDC, item.rcItem, FileLabel.top, panel.bottom, ShadedSurface::Panel);
    const int length = GetWindowTextLengthW(lbl_Fname);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(lbl_Fname, text.data(), length + 1)));
    const HGDIOBJ oldFont = SelectObject(item.hDC, Font);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0, 0, 0));
    RECT box = item.rcItem;
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, oldFont);
}

void Tavren_P::DrawLabel(const LabelWindow& label, const DRAWITEMSTRUCT& item) {
    // The label's offset in its surface comes from MapWindowPoints. The shading uses the surface's
    // height and the form's or panel's colours, so the label blends into its parent.
    const HWND surface = GetParent(label.Window);
    RECT surfaceArea{};
    GetClientRect(surface, &surfaceArea);
    POINT top{0, 0};
    MapWindowPoints(label.Window, surface, &top, 1);
    PaintShading(item.hDC, item.rcItem, top.y, surfaceArea.bottom,
                 surface == Form ? ShadedSurface::Form : ShadedSurface::Panel);
    if (label.Frame) {
        FrameArea(item.hDC, *label.Frame);
    }
    const int length = GetWindowTextLengthW(label.Window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(label.Window, text.data(), length + 1)));
    const HGDIOBJ oldFont = SelectObject(item.hDC, Font);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0, 0, 0));
    // Text is drawn in the stored text area, which can lie inside a frame.
    RECT box = label.TextArea;
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &box,
              (label.Centred ? DT_CENTER : DT_LEFT) | DT_NOPREFIX | DT_SINGLELINE);
    SelectObject(item.hDC, oldFont);
}

void Tavren_P::Cmd_Set_Click() {
    // The settings file is in the platform's data folder.
    const auto file = Platform.DataFolder() / SettingsFileName;
    const int length = GetWindowTextLengthW(BGM_Repeat);
    std::wstring track(static_cast<size_t>(length) + 1, L'\0');
    // The track is read from the box's text, which can be typed as well as chosen, since the box
    // is a drop-down.
    track.resize(static_cast<size_t>(GetWindowTextW(BGM_Repeat, track.data(), length + 1)));
    // SaveDialogSettings writes each key through WriteIniValue and returns the track value kept in
    // Settings. The fish count comes from the bar's position.
    Settings.BGM_Track = SaveDialogSettings(
        [&](const char* key, const std::string& value) {
            Platform.WriteIniValue(SettingsSection, key, value, file);
        },
        GetScrollPos(HS_Num, SB_CTL), Settings.BGM_Kind, Utf8(track), Settings.BGM_File);
    Form_Unload();
}

void Tavren_P::Cmd_Can_Click() {
    Form_Unload();
}

void Tavren_P::Cmd_Etc_Click() {
    // The wait cursor shows while ShellExecuteW opens the page, and the arrow returns once it has
    // returned.
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514))); // IDC_WAIT
    ShellExecuteW(Form, L"open", Wide(OtherWorksPage).c_str(), L"", L"", SW_SHOWNORMAL);
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512))); // IDC_ARROW
}

void Tavren_P::PaintSurface(HWND surface) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(surface, &paint);
    RECT client{};
    GetClientRect(surface, &client);
    // The whole client is shaded, which is why WM_ERASEBKGND can skip erasing.
    PaintShading(dc, client, 0, client.bottom,
                 surface == Form ? ShadedSurface::Form : ShadedSurface::Panel);
    if (surface == MusicPanel) {
        const HDC marks = CreateCompatibleDC(dc);
        const std::optional<MusicKind> marked = MusicControlsFor(Settings.BGM_Kind).Marked;
        for (const MusicKind kind : MusicKinds) {
            // Comparing kind with the optional marked kind is false when nothing is marked, so
            // every radio then shows the unmarked image.
            const HGDIOBJ old = SelectObject(marks, RadioMarks[kind == marked ? 1 : 0]);
            BitBlt(dc, RadioLeft, MusicRowTop[StoredValue(kind)], 12, 12, marks, 0, 0, SRCCOPY);
            SelectObject(marks, old);
        }
        DeleteDC(marks);
        if (GetFocus() == MusicPanel) {
            // Around the chosen kind's label; the top one when none is marked.
            RECT focusArea = MusicLabels[StoredValue(marked.value_or(MusicKind::Cd))];
            InflateRect(&focusArea, 1, 1);
            DrawFocusRect(dc, &focusArea);
        }
    }
    EndPaint(surface, &paint);
}

LRESULT CALLBACK Tavren_P::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WindowObject gives the dialog object for this window, or null, in which case default
    // handling applies.
    auto* form = WindowObject<Tavren_P>(window, message, lParam);
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->HandleMessage(window, message, wParam, lParam);
}

LRESULT Tavren_P::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Shared by the form and both panels. WM_DRAWITEM arrives at the label's parent surface, and
    // WM_COMMAND at the button's parent.
    switch (message) {
    case WM_PAINT:
        PaintSurface(window);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every row
    case WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            item->hwndItem == lbl_Fname) {
            DrawFileLabel(*item);
            return TRUE;
        } else {
            for (const LabelWindow& label : Labels) {
                if (item->hwndItem == label.Window) {
                    DrawLabel(label, *item);
                    return TRUE;
                }
            }
        }
        break;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == HS_Num) {
            HS_Num_Scroll(LOWORD(wParam));
        }
        return 0;
    case WM_MOUSEWHEEL: {
        // The wheel moves the bar while it has the focus or the pointer is over its panel.
        const POINT pointer{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        RECT fishPanel{};
        GetWindowRect(FishPanel, &fishPanel);
        if (GetFocus() == HS_Num || PtInRect(&fishPanel, pointer)) {
            TurnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        }
        // Otherwise DefWindowProcW handles the wheel.
        break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Focus on the music panel is shown by the rectangle PaintSurface draws, so its area is
        // repainted on each change.
        if (window == MusicPanel) {
            RepaintOn(MusicPanel, MusicKindsArea());
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // As a dialog does: the focus goes back to the control that had it.
        if (window == Form) {
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(Form, focus)) {
                    // Only focus on a window inside the form is remembered.
                    LastFocus = focus;
                }
            } else {
                // The remembered window is used only while still enabled; otherwise the fish bar
                // takes the focus.
                SetFocus(LastFocus != nullptr && IsWindowEnabled(LastFocus) ? LastFocus : HS_Num);
            }
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Clicks on the music panel select a kind; on any surface, mouse presses return 0.
        if (window == MusicPanel) {
            MusicPanelMouseDown(
                POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        }
        return 0;
    case WM_COMMAND:
        // Only click notifications are routed; other WM_COMMAND messages get default handling.
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case Cmd_BGMId:
                Cmd_BGM_Click();
                return 0;
            case Cmd_EtcId:
                Cmd_Etc_Click();
                return 0;
            case Cmd_SetId:
                Cmd_Set_Click();
                return 0;
            case Cmd_CanId:
                Cmd_Can_Click();
                return 0;
            default:
                break;
            }
        }
        break;
    case WM_CLOSE:
        // Only the form's close unloads; the loop then ends, as Unloaded is set.
        if (window == Form) {
            Form_Unload();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace tavren::saver
