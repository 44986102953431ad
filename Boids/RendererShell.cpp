/*
 * Runs the renderer from start to finish. It opens one window per monitor view, sizes the scene
 * and sets it up, then loops: it handles platform events, draws every view and paces the frames.
 * Afterwards it closes the windows and frees the scene. Platform events come back through
 * OnRendererEvent, which sets QuitPosted, the key table and the view sizes that the loop and
 * FrameEndsRun read. When a cursor is given, it is hidden for the run, and its starting position
 * is kept for the exit test.
 */
#include "RendererShell.h"

#include "CursorRule.h"

namespace tavren {

namespace {

constexpr char RendererTitle[] = "Tavren_Quorin";
constexpr int32_t TitleResetMilliseconds = 1000;
// Where the GL draws in hardware: smooth edges and whole thin fins.
constexpr int32_t RendererSamples = 4;

// The key's underlying value is its index into KeyIsDown.
size_t KeySlot(RendererKey key) {
    return static_cast<size_t>(key);
}

} // namespace

WindowRequest RendererWindowRequest() {
    return {RendererTitle, TitleResetMilliseconds, SurfaceRequest{.Samples = RendererSamples}};
}

void RendererShell::RunRenderer() {
    if (!OpenRendererWindow()) {
        return;
    }
    RendererCursor* const cursor = Settings.Cursor;
    if (cursor != nullptr) {
        StartCursorPos = cursor->CursorPosition();
        cursor->ShowCursor(false);
    }

    while (!QuitPosted) {
        // A frame is drawn only once PollEvent finds no pending event, so queued events are all
        // handled first.
        if (Platform.PollEvent()) {
            continue;
        }
        DrawFrame();
        if (FrameEndsRun()) {
            break;
        }
        if (Settings.Pacer) {
            const double now = ClockSeconds(Platform.Clock());
            // A zero or negative wait means the frame is already late, so the next frame starts at
            // once.
            if (const double wait = Settings.Pacer->WaitAfterFrame(now); wait > 0) {
                Platform.Wait(wait);
            }
        }
    }

    if (cursor != nullptr) {
        cursor->ShowCursor(true);
    }
    CloseRendererWindow();
    Scene.FreeScene();
}

void RendererShell::DrawFrame() {
    Scene.DrawScene();
    Platform.SwapBuffers();
    // With a single view, the first window stays selected and needs no reselecting.
    if (Views < 2) {
        return;
    }
    for (size_t view = 1; view < Views; ++view) {
        Platform.SelectView(view);
        Scene.DrawView(view);
        Platform.SwapBuffers();
    }
    // Reselecting the first window makes the next DrawScene and swap go to it.
    Platform.SelectView(0);
}

bool RendererShell::FrameEndsRun() {
    // Without a cursor, only a CloseRequested event ends the run.
    if (Settings.Cursor == nullptr) {
        return false;
    }
    if (KeyIsDown[KeySlot(RendererKey::Escape)]) {
        return true;
    }
    const ScreenPoint cursor = Settings.Cursor->CursorPosition();
    return CursorLeftTheStart(StartCursorPos.X, StartCursorPos.Y, cursor.X, cursor.Y);
}

bool RendererShell::OpenRendererWindow() {
    const MonitorLayout layout = LayOutMonitors(Platform.Monitors());
    if (layout.Views.empty()) {
        return false;
    }
    WindowWidth = layout.Views.front().Width;
    WindowHeight = layout.Views.front().Height;
    if (!Platform.Open(Settings.Window, layout, *this)) {
        return false;
    }
    Views = layout.Views.size();
    // Each view is sized before SetUpScene, which expects the first ResizeScene to have been made.
    Scene.ResizeScene(WindowWidth, WindowHeight);
    for (size_t view = 1; view < Views; ++view) {
        Scene.ResizeView(view, layout.Views[view].Width, layout.Views[view].Height);
    }
    Scene.SetUpScene(Platform.GlProcedures());
    return true;
}

void RendererShell::CloseRendererWindow() {
    Platform.Close();
}

void RendererShell::OnRendererEvent(const RendererEvent& event) {
    switch (event.What) {
    case RendererEvent::Kind::CloseRequested:
        QuitPosted = true;
        break;
    case RendererEvent::Kind::Resized:
        if (event.View == 0) {
            Scene.ResizeScene(event.Width, event.Height);
        } else {
            Scene.ResizeView(event.View, event.Width, event.Height);
        }
        break;
    case RendererEvent::Kind::KeyDown:
    case RendererEvent::Kind::KeyUp:
        // A KeyUp clears the slot, and a KeyDown sets it.
        KeyIsDown[KeySlot(event.Key)] = event.What == RendererEvent::Kind::KeyDown;
        break;
    }
}

} // namespace tavren
