// The renderer's platform offscreen: the window is a HeadlessRenderer's framebuffer, and the
// cursor, the keys, close requests and the clock follow a script. Tests and tools run the
// shell's own loop with it, frame for frame as on a screen.
#pragma once

#include "../../RendererShell.h"
#include "../../Timer.h"
#include "HeadlessRenderer.h"

#include <cstdint>
#include <vector>

namespace tavren {

class HeadlessPlatform final : public RendererPlatform {
public:
    // The run is asked to close once frameLimit frames are drawn, unless the script ends it
    // first. clock, when given, is stepped after every frame.
    HeadlessPlatform(HeadlessRenderer& target, int64_t frameLimit, SteppedClock* clock = nullptr);

    // The shell whose window procedure takes the messages.
    void SetShell(RendererShell* shell) { Shell = shell; }

    // The script: each step happens once `frame` frames have been drawn (0: before the first).
    void MoveCursorAfter(int64_t frame, ScreenPoint position);
    void PressKeyAfter(int64_t frame, uint32_t key);
    void ReleaseKeyAfter(int64_t frame, uint32_t key);
    void CloseAfter(int64_t frame);
    // Asks the run to close once `seconds` of the steady clock have passed from now.
    void CloseAfterSeconds(double seconds);

    int64_t Frames() const { return FramesDrawn; }
    bool CursorShown() const { return CursorIsShown; }

    bool RegisterRendererClass() override { return true; }
    ScreenRect RendererWindowRect() override { return {0, 0, Target.Width(), Target.Height()}; }
    bool CreateRendererWindow(const ScreenRect&) override { return true; }
    bool GetRendererDC() override { return true; }
    bool SetRendererPixelFormat(int32_t) override { return true; }
    // The target's context is current from its construction on and outlives the run, so that
    // its pixels can be read afterwards.
    bool CreateRenderContext() override { return true; }
    void StartTitleTimer() override {}
    void ShowRendererWindow() override {}
    void DeleteRenderContext() override {}
    void ReleaseRendererDC() override {}
    void DestroyRendererWindow() override {}
    void UnregisterRendererClass() override {}

    bool PeekRendererMessage(RendererMessage& message) override;
    void DispatchRendererMessage(const RendererMessage& message) override;
    void SwapRendererBuffers() override;
    // Where the last cursor move due by now put it.
    ScreenPoint CursorPosition() override;
    void ShowRendererCursor(bool show) override { CursorIsShown = show; }
    void PostQuit() override { QuitPosted = true; }
    void ResetTitle() override {}
    // The steady clock of this machine and a real sleep, for runs that pace their frames.
    double PacingSeconds() override;
    void WaitSeconds(double seconds) override;

private:
    template <typename T> struct Step {
        int64_t AfterFrame = 0;
        T What;
    };
    // Adds step to steps behind those of the same frame or earlier.
    template <typename T> static void Add(std::vector<Step<T>>& steps, Step<T> step);

    HeadlessRenderer& Target;
    SteppedClock* Clock;
    RendererShell* Shell = nullptr;
    std::vector<Step<RendererMessage>> Messages;
    size_t NextMessage = 0;
    std::vector<Step<ScreenPoint>> CursorMoves;
    int64_t FramesDrawn = 0;
    double CloseAtSeconds = -1;
    bool CursorIsShown = true;
    bool QuitPosted = false;
};

} // namespace tavren
