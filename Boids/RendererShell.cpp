#include "RendererShell.h"

#include "CursorRule.h"

namespace tavren {

void RendererShell::RunRenderer() {
    if (!OpenRendererWindow(32)) {
        return;
    }
    StartCursorPos = Platform.CursorPosition();
    Platform.ShowRendererCursor(false);

    for (;;) {
        RendererMessage message;
        if (Platform.PeekRendererMessage(message)) {
            if (message.Message == MessageQuit) {
                break;
            }
            Platform.DispatchRendererMessage(message);
            continue;
        }
        Scene.DrawScene();
        Platform.SwapRendererBuffers();
        if (FrameEndsRun()) {
            break;
        }
        if (Pacer) {
            if (const double wait = Pacer->WaitAfterFrame(Platform.PacingSeconds()); wait > 0) {
                Platform.WaitSeconds(wait);
            }
        }
    }

    Platform.ShowRendererCursor(true);
    CloseRendererWindow();
    Scene.FreeScene();
}

bool RendererShell::FrameEndsRun() {
    if (KeyIsDown[KeyEscape]) {
        return true;
    }
    const ScreenPoint cursor = Platform.CursorPosition();
    return CursorLeftTheStart(StartCursorPos.X, StartCursorPos.Y, cursor.X, cursor.Y);
}

bool RendererShell::OpenRendererWindow(int32_t colourBits) {
    if (!Platform.RegisterRendererClass()) {
        return false;
    }
    const ScreenRect rect = Platform.RendererWindowRect();
    WindowWidth = rect.Width;
    WindowHeight = rect.Height;
    if (!Platform.CreateRendererWindow(rect) || !Platform.GetRendererDC() ||
        !Platform.SetRendererPixelFormat(colourBits) || !Platform.CreateRenderContext()) {
        CloseRendererWindow();
        return false;
    }
    Platform.StartTitleTimer();
    Platform.ShowRendererWindow();
    Scene.ResizeScene(WindowWidth, WindowHeight);
    Scene.SetUpScene();
    return true;
}

void RendererShell::CloseRendererWindow() {
    Platform.DeleteRenderContext();
    Platform.ReleaseRendererDC();
    Platform.DestroyRendererWindow();
    Platform.UnregisterRendererClass();
}

std::optional<intptr_t> RendererShell::RendererWindowProc(const RendererMessage& message) {
    switch (message.Message) {
    case MessageCreate:
        return 0;
    case MessageSize: {
        const auto packed = static_cast<uint32_t>(message.LParam);
        Scene.ResizeScene(static_cast<int32_t>(packed & 0xFFFF),
                          static_cast<int32_t>(packed >> 16));
        return 0;
    }
    case MessageClose:
        Platform.PostQuit();
        return 0;
    case MessageKeyDown:
    case MessageKeyUp:
        // Win32 key codes are below 256; anything else has no slot to record.
        if (message.WParam < KeyIsDown.size()) {
            KeyIsDown[message.WParam] = message.Message == MessageKeyDown;
        }
        return 0;
    case MessageTimer:
        if (message.WParam == TitleTimerId) {
            Platform.ResetTitle();
        }
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace tavren
