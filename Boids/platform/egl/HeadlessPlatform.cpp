/*
 * Runs the renderer shell without a screen. Script steps are kept sorted by frame and are released
 * one per PollEvent once FramesDrawn reaches them. SwapBuffers counts a frame only after the last
 * view is shown. A SteppedClock, when given, is stepped per frame and advanced by waits. Monitors
 * and view selection map onto the HeadlessRenderer's targets.
 */
#include "HeadlessPlatform.h"

#include "../../OpenGL.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tavren {

HeadlessPlatform::HeadlessPlatform(HeadlessRenderer& target, int64_t frameLimit,
                                   SteppedClock& clock)
    : HeadlessPlatform(target, frameLimit, static_cast<ClockSource&>(clock)) {
    // Set after the delegated constructor runs, so only this constructor ties frame counting and
    // waits to the clock.
    FrameClock = &clock;
}

HeadlessPlatform::HeadlessPlatform(HeadlessRenderer& target, int64_t frameLimit, ClockSource& clock)
    : Target(target), RunClock(clock) {
    // The frame limit is an ordinary script step, ordered among the steps added later.
    CloseAfter(frameLimit);
}

template <typename T> void HeadlessPlatform::Add(std::vector<Step<T>>& steps, Step<T> step) {
    // upper_bound places the new step after every step of an equal frame, so steps for one frame
    // happen in the order they were added.
    const auto later = std::upper_bound(
        steps.begin(), steps.end(), step.AfterFrame,
        [](int64_t frame, const Step<T>& other) { return frame < other.AfterFrame; });
    steps.insert(later, step);
}

void HeadlessPlatform::MoveCursorAfter(int64_t frame, ScreenPoint position) {
    Add(CursorMoves, {frame, position});
}

void HeadlessPlatform::PressKeyAfter(int64_t frame, RendererKey key) {
    Add(Script, {frame, RendererEvent::KeyDown(key)});
}

void HeadlessPlatform::ReleaseKeyAfter(int64_t frame, RendererKey key) {
    Add(Script, {frame, RendererEvent::KeyUp(key)});
}

void HeadlessPlatform::CloseAfter(int64_t frame) {
    Add(Script, {frame, RendererEvent::CloseRequested()});
}

void HeadlessPlatform::CloseAfterSeconds(double seconds) {
    CloseAtSeconds = ClockSeconds(RunClock) + seconds;
}

std::vector<Monitor> HeadlessPlatform::Monitors() {
    std::vector<Monitor> monitors;
    int32_t x = 0;
    for (size_t target = 0; target < Target.Targets(); ++target) {
        // Widths 640 and 800 give monitors at x 0 and 640; only target 0 is primary.
        monitors.push_back({{x, 0, Target.Width(target), Target.Height(target)}, target == 0});
        x += Target.Width(target);
    }
    return monitors;
}

bool HeadlessPlatform::Open(const WindowRequest&, const MonitorLayout& layout,
                            RendererEventSink& events) {
    // Each view binds a target of its own, so a layout with more views than targets is refused.
    if (layout.Views.size() > Target.Targets()) {
        return false;
    }
    Views = layout.Views.size();
    Events = &events;
    SelectView(0);
    return true;
}

void HeadlessPlatform::SelectView(size_t view) {
    Target.BindTarget(view);
    SelectedView = view;
}

void HeadlessPlatform::Close() {
    glFinish();
    Events = nullptr;
}

bool HeadlessPlatform::PollEvent() {
    if (Events == nullptr) {
        return false;
    }
    // The timed close is checked before the script and fires once; -1 marks it spent or unset.
    if (CloseAtSeconds >= 0 && ClockSeconds(RunClock) >= CloseAtSeconds) {
        CloseAtSeconds = -1;
        Events->OnRendererEvent(RendererEvent::CloseRequested());
        return true;
    }
    // One event per call: a step after frame 2 waits until two frames have been counted.
    if (NextEvent < Script.size() && Script[NextEvent].AfterFrame <= FramesDrawn) {
        Events->OnRendererEvent(Script[NextEvent++].What);
        return true;
    }
    return false;
}

ScreenPoint HeadlessPlatform::CursorPosition() {
    ScreenPoint position;
    // The moves are sorted, so the scan stops at the first one not yet due; before any move is due
    // the position is a default ScreenPoint.
    for (const Step<ScreenPoint>& move : CursorMoves) {
        if (move.AfterFrame > FramesDrawn) {
            break;
        }
        position = move.What;
    }
    return position;
}

void HeadlessPlatform::SwapBuffers() {
    glFlush();
    // With two views, the swap after view 0 returns here and only the swap after view 1 counts a
    // frame.
    if (SelectedView + 1 < Views) {
        return;
    }
    ++FramesDrawn;
    if (FrameClock != nullptr) {
        FrameClock->Step();
    }
}

void HeadlessPlatform::Wait(double seconds) {
    if (FrameClock != nullptr) {
        FrameClock->Advance(seconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace tavren
