/*
 * Implements the skinned push button's view for Win32. Each window of class Tavren_Command owns a
 * CommandControl, created on WM_NCCREATE and deleted on WM_NCDESTROY, and its pointer lives in
 * GWLP_USERDATA. Window messages become calls on Core, the Command that is given this object as
 * its view; the overrides below are how Core draws and clicks. DrawFace renders a white fill, a
 * gradient and skin pieces into an off-screen face bitmap. Paint copies that face and lays the
 * caption over it. The pointer leaving the button is detected by a 100 ms timer.
 */
#include "CommandControl.h"

#include <array>

#include "WideText.h"

namespace tavren::saver {

namespace {

constexpr wchar_t ClassName[] = L"Tavren_Command";
constexpr UINT_PTR MouseTimerId = 1;
constexpr UINT MouseTimerInterval = 100;
// The face's layout is in twips: 15 to a pixel at 96 dots per inch.
constexpr int TwipsPerPixel = 15;

// The six skins, in the order of CommandFace, loaded once for all buttons.
std::array<HBITMAP, 6> Skins{};

// Bitmap resource names of the instance, matched index for index with Skins.
constexpr std::array<const wchar_t*, 6> SkinNames = {L"SkinNormal",          L"SkinHighLight",
                                                     L"SkinHighLightSelect", L"SkinPressed",
                                                     L"SkinDisable",         L"SkinSelected"};

// Integer division truncates: 29 twips give 1 pixel, and 1125 give 75.
int Pixels(int32_t twips) {
    return static_cast<int>(twips / TwipsPerPixel);
}

} // namespace

bool CommandControl::RegisterClass(HINSTANCE instance) {
    // Only skins still null are loaded, so a later registration reuses the bitmaps and tries a
    // failed load again.
    for (size_t index = 0; index < Skins.size(); ++index) {
        if (Skins[index] == nullptr) {
            Skins[index] = static_cast<HBITMAP>(
                LoadImageW(instance, SkinNames[index], IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        }
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.lpszClassName = ClassName;
    // An existing class counts as success, so every call after the first returns true.
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

CommandControl* CommandControl::Create(HWND parent, int id, int x, int y, int width, int height,
                                       const std::string& caption, HFONT font) {
    // The font travels as the creation parameter, which WindowProc reads on WM_NCCREATE. The
    // instance is taken from the parent window.
    const HWND window = CreateWindowExW(
        0, ClassName, Wide(caption).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, width,
        height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), font);
    // Returns null when creation failed, since FromWindow maps a null window to null.
    return FromWindow(window);
}

CommandControl* CommandControl::FromWindow(HWND window) {
    if (window == nullptr) {
        return nullptr;
    }
    // Null for a window whose WM_NCCREATE has not run yet, or whose slot WM_NCDESTROY has cleared.
    return reinterpret_cast<CommandControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

CommandControl::CommandControl(HWND window, int width, int height, HFONT font, std::string caption)
    : Handle(window), Font(font), StoredCaption(std::move(caption)), Core(*this) {
    // The face bitmap is compatible with the window's screen DC and has the creation size;
    // DrawFace fills it later.
    const HDC screen = GetDC(window);
    FaceDc = CreateCompatibleDC(screen);
    FaceBitmap = CreateCompatibleBitmap(screen, width, height);
    // The DC's own bitmap is kept so the destructor can select it back. GDI does not delete a
    // bitmap that is still selected into a DC.
    FaceDcOld = SelectObject(FaceDc, FaceBitmap);
    ReleaseDC(window, screen);
    // Every 100 ms, WM_TIMER checks whether the cursor is still over this window.
    SetTimer(window, MouseTimerId, MouseTimerInterval, nullptr);
}

CommandControl::~CommandControl() {
    SelectObject(FaceDc, FaceDcOld);
    DeleteObject(FaceBitmap);
    DeleteDC(FaceDc);
}

void CommandControl::Initialize() {
    PropertyBag bag;
    // The caption given at creation is handed to Core under the "Caption" key, with an empty
    // second argument.
    bag["Caption"] = StoredCaption;
    Core.ReadProperties(bag, "");
    // Called after ReadProperties, once the bag's values are in Core.
    Core.ApplyEnabled();
}

bool CommandControl::Enabled() {
    return Core.Enabled();
}

void CommandControl::SetEnabled(bool enabled) {
    // A disabled button takes neither the focus nor the mouse.
    EnableWindow(Handle, enabled ? TRUE : FALSE);
    // The window is disabled before Core is told of the change.
    Core.SetEnabled(enabled);
}

void CommandControl::KeyDown(CommandKey key) {
    Core.KeyDown(key);
}

// The two vertices span the rectangle from its first to its last pixel. The channel values are
// copied unchanged from FaceGradient.
void CommandControl::PaintGradient(HDC dc, int width, int height, bool inverted) const {
    const GradientColours colours = FaceGradient(inverted);
    TRIVERTEX vertices[2] = {};
    vertices[0].x = 0;
    vertices[0].y = 0;
    vertices[0].Red = colours.A[0];
    vertices[0].Green = colours.A[1];
    vertices[0].Blue = colours.A[2];
    vertices[1].x = width - 1;
    vertices[1].y = height - 1;
    vertices[1].Red = colours.B[0];
    vertices[1].Green = colours.B[1];
    vertices[1].Blue = colours.B[2];
    // Upper left names vertex 1 and lower right vertex 0, as the face has always been painted.
    GRADIENT_RECT rectangle{1, 0};
    GradientFill(dc, vertices, 2, &rectangle, 1, GRADIENT_FILL_RECT_V);
}

// Layers are drawn in order: white, then the gradient, then the skin pieces. FacePieces works in
// twips, so the client size is multiplied by 15 and each piece divided back; a 75×25 pixel button
// asks for 1125×375 twips. Without a loaded skin, only the gradient shows.
void CommandControl::DrawFace(CommandFace face, bool gradientInverted) {
    RECT client{};
    GetClientRect(Handle, &client);
    FillRect(FaceDc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PaintGradient(FaceDc, client.right, client.bottom, gradientInverted);
    const HBITMAP skin = Skins[static_cast<size_t>(face)];
    if (skin != nullptr) {
        const HDC skinDc = CreateCompatibleDC(FaceDc);
        const HGDIOBJ old = SelectObject(skinDc, skin);
        // COLORONCOLOR drops stretched-away rows and columns instead of blending them.
        SetStretchBltMode(FaceDc, COLORONCOLOR);
        const int32_t width = client.right * TwipsPerPixel;
        const int32_t height = client.bottom * TwipsPerPixel;
        for (const FacePiece& piece : FacePieces(width, height)) {
            StretchBlt(FaceDc, Pixels(piece.X), Pixels(piece.Y), Pixels(piece.Width),
                       Pixels(piece.Height), skinDc, Pixels(piece.SourceX), Pixels(piece.SourceY),
                       Pixels(piece.SourceWidth), Pixels(piece.SourceHeight), SRCCOPY);
        }
        SelectObject(skinDc, old);
        DeleteDC(skinDc);
    }
    // The window is only invalidated; Paint shows the new face on the next WM_PAINT. No erase is
    // requested, since Paint covers the whole client.
    InvalidateRect(Handle, nullptr, FALSE);
}

void CommandControl::EnableCaption(bool enabled) {
    // Paint reads this flag: a disabled caption is drawn in the system's grey text colour.
    CaptionEnabled = enabled;
    InvalidateRect(Handle, nullptr, FALSE);
}

void CommandControl::SetCaptionColour(uint32_t colour) {
    // Paint reads this colour, and InvalidateRect makes it show.
    CaptionColour = static_cast<COLORREF>(colour);
    InvalidateRect(Handle, nullptr, FALSE);
}

void CommandControl::RaiseClick() {
    // Posted, so that a handler that closes the form runs after this control's message.
    PostMessageW(GetParent(Handle), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Handle));
}

void CommandControl::Paint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(Handle, &paint);
    RECT client{};
    GetClientRect(Handle, &client);
    // The back buffer lets the face and caption be composed off screen, then copied out at once.
    const HDC back = CreateCompatibleDC(dc);
    const HBITMAP backBitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    const HGDIOBJ oldBitmap = SelectObject(back, backBitmap);
    BitBlt(back, 0, 0, client.right, client.bottom, FaceDc, 0, 0, SRCCOPY);

    // The caption shown is Core's, not the one stored at creation.
    const std::wstring caption = Wide(Core.Caption);
    const HGDIOBJ oldFont = SelectObject(back, Font);
    SIZE text{};
    GetTextExtentPoint32W(back, caption.c_str(), static_cast<int>(caption.size()), &text);
    // CaptionTop also works in twips: a 16 pixel text height goes in as 240 twips, and the result
    // is divided back to pixels.
    const int top = Pixels(
        CaptionTop(client.bottom * TwipsPerPixel, static_cast<int32_t>(text.cy) * TwipsPerPixel));
    // The label spans the full width and one text line, and DrawTextW centres it horizontally.
    RECT label{0, top, client.right, top + text.cy};
    SetBkMode(back, TRANSPARENT);
    SetTextColor(back, CaptionEnabled ? CaptionColour : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(back, caption.c_str(), static_cast<int>(caption.size()), &label,
              DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(back, oldFont);

    // A single copy to the screen, after the face and caption are both in the back buffer, means
    // the face is never shown without its caption.
    BitBlt(dc, 0, 0, client.right, client.bottom, back, 0, 0, SRCCOPY);
    SelectObject(back, oldBitmap);
    DeleteObject(backBitmap);
    DeleteDC(back);
    EndPaint(Handle, &paint);
}

void CommandControl::ButtonUp(MouseButton button) {
    if ((GetKeyState(VK_LBUTTON) & GetKeyState(VK_RBUTTON) & GetKeyState(VK_MBUTTON) & 0x8000) ==
        0) {
        ReleaseCapture();
    }
    // Core hears of every release of the three mouse buttons.
    Core.MouseUp(button);
}

LRESULT CALLBACK CommandControl::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    // WM_NCCREATE is the first message that carries CREATESTRUCTW, so the object exists before the
    // messages that follow. Its face size is the creation size.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* control = new CommandControl(window, creation->cx, creation->cy,
                                           static_cast<HFONT>(creation->lpCreateParams),
                                           Utf8(creation->lpszName));
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    }
    CommandControl* control = FromWindow(window);
    // Messages that arrive before the object exists get default handling.
    if (control == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // WM_NCDESTROY is the window's last message. The slot is cleared before the delete, so any
    // later lookup finds null.
    if (message == WM_NCDESTROY) {
        KillTimer(window, MouseTimerId);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete control;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return control->Handle_(message, wParam, lParam);
}

LRESULT CommandControl::Handle_(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Paint covers the whole client from the face, so the background is not erased first.
        return 1;
    case WM_MOUSEMOVE:
        Core.MouseMove();
        return 0;
    case WM_LBUTTONDOWN:
        SetCapture(Handle);
        SetFocus(Handle);
        Core.MouseDown(MouseButton::Left);
        return 0;
    // Right and middle presses only take the capture; only the left button reaches Core's
    // MouseDown.
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        SetCapture(Handle);
        return 0;
    case WM_LBUTTONUP:
        ButtonUp(MouseButton::Left);
        return 0;
    case WM_RBUTTONUP:
        ButtonUp(MouseButton::Right);
        return 0;
    case WM_MBUTTONUP:
        ButtonUp(MouseButton::Middle);
        return 0;
    case WM_SETFOCUS:
        Core.GotFocus();
        return 0;
    case WM_KILLFOCUS:
        Core.LostFocus();
        return 0;
    case WM_TIMER:
        // Only the mouse timer is handled; other timer ids are ignored.
        if (wParam == MouseTimerId) {
            POINT cursor{};
            // A failed cursor read reports nothing. The pointer over any other window, including
            // this button's parent, counts as leaving.
            if (GetCursorPos(&cursor) && WindowFromPoint(cursor) != Handle) {
                Core.MouseLeft();
            }
        }
        return 0;
    case WM_KEYDOWN:
        // Space presses the button; held down, it repeats its key without pressing again.
        if (wParam == VK_SPACE) {
            Core.KeyDown(CommandKey::Space);
        }
        return 0;
    case WM_KEYUP:
        // Only Space is passed on, matching the key-down case.
        if (wParam == VK_SPACE) {
            Core.KeyUp(CommandKey::Space);
        }
        return 0;
    default:
        return DefWindowProcW(Handle, message, wParam, lParam);
    }
}

} // namespace tavren::saver
