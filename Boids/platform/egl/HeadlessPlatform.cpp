#include "HeadlessPlatform.h"

#include "../../OpenGL.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tavren {

HeadlessPlatform::HeadlessPlatform(HeadlessRenderer& target, int64_t frameLimit,
                                   SteppedClock& clock)
    : HeadlessPlatform(target, frameLimit, static_cast<ClockSource&>(clock)) {
    FrameClock = &clock;
}

HeadlessPlatform::HeadlessPlatform(HeadlessRenderer& target, int64_t frameLimit, ClockSource& clock)
    : Target(target), RunClock(clock) {
    CloseAfter(frameLimit);
}

template <typename T> void HeadlessPlatform::Add(std::vector<Step<T>>& steps, Step<T> step) {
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
    return {{{0, 0, Target.Width(), Target.Height()}, true}};
}

bool HeadlessPlatform::Open(const WindowRequest&, const MonitorLayout&, RendererEventSink& events) {
    Events = &events;
    return true;
}

void HeadlessPlatform::Close() {
    glFinish();
    Events = nullptr;
}

bool HeadlessPlatform::PollEvent() {
    if (Events == nullptr) {
        return false;
    }
    if (CloseAtSeconds >= 0 && ClockSeconds(RunClock) >= CloseAtSeconds) {
        CloseAtSeconds = -1;
        Events->OnRendererEvent(RendererEvent::CloseRequested());
        return true;
    }
    if (NextEvent < Script.size() && Script[NextEvent].AfterFrame <= FramesDrawn) {
        Events->OnRendererEvent(Script[NextEvent++].What);
        return true;
    }
    return false;
}

ScreenPoint HeadlessPlatform::CursorPosition() {
    ScreenPoint position;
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
