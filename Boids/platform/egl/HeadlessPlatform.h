// The renderer's platform offscreen: each monitor's window is one of a HeadlessRenderer's
// targets, and the cursor, the keys, close requests and the time follow a script. Tests and tools
// run the shell's own loop with it, frame for frame as on a screen.
#pragma once

#include "../../RendererPlatform.h"
#include "../../Timer.h"
#include "HeadlessRenderer.h"

#include <cstdint>
#include <vector>

namespace tavren {

class HeadlessPlatform final : public RendererPlatform, public RendererCursor {
public:
    // The run is asked to close once frameLimit frames are drawn, unless the script ends it
    // first. On a stepped clock the run's time is the frames': the clock is stepped after every
    // frame (once its last view is shown), and a wait moves it on instead of sleeping. On any
    // other clock a wait sleeps.
    HeadlessPlatform(HeadlessRenderer& target, int64_t frameLimit, SteppedClock& clock);
    HeadlessPlatform(HeadlessRenderer& target, int64_t frameLimit, ClockSource& clock);

    // The script: each step happens once `frame` frames have been drawn (0: before the first).
    void MoveCursorAfter(int64_t frame, ScreenPoint position);
    void PressKeyAfter(int64_t frame, RendererKey key);
    void ReleaseKeyAfter(int64_t frame, RendererKey key);
    void CloseAfter(int64_t frame);
    // Asks the run to close once `seconds` of the clock have passed from now.
    void CloseAfterSeconds(double seconds);

    int64_t Frames() const { return FramesDrawn; }
    bool CursorShown() const { return CursorIsShown; }
    bool IsOpen() const { return Events != nullptr; }

    // The targets, as monitors side by side, the first primary.
    std::vector<Monitor> Monitors() override;
    // The target's context is current from its construction on and outlives the run, so that
    // its pixels can be read afterwards: opening and closing only start and end the events.
    bool Open(const WindowRequest& request, const MonitorLayout& layout,
              RendererEventSink& events) override;
    void Close() override;
    // Binds the view's target.
    void SelectView(size_t view) override;
    bool PollEvent() override;
    void SwapBuffers() override;
    ClockSource& Clock() override { return RunClock; }
    void Wait(double seconds) override;
    GlProcLoader GlProcedures() const override { return HeadlessRenderer::GlProcedures(); }

    // Where the last cursor move due by now put it.
    ScreenPoint CursorPosition() override;
    void ShowCursor(bool show) override { CursorIsShown = show; }

private:
    template <typename T> struct Step {
        int64_t AfterFrame = 0;
        T What;
    };
    // Adds step to steps behind those of the same frame or earlier.
    template <typename T> static void Add(std::vector<Step<T>>& steps, Step<T> step);

    HeadlessRenderer& Target;
    ClockSource& RunClock;
    SteppedClock* FrameClock = nullptr;
    RendererEventSink* Events = nullptr;
    size_t Views = 1;
    size_t SelectedView = 0;
    std::vector<Step<RendererEvent>> Script;
    size_t NextEvent = 0;
    std::vector<Step<ScreenPoint>> CursorMoves;
    int64_t FramesDrawn = 0;
    double CloseAtSeconds = -1;
    bool CursorIsShown = true;
};

} // namespace tavren
