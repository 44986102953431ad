#include "HeadlessPlatform.h"

#include "../../OpenGL.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tavren {

HeadlessPlatform::HeadlessPlatform(HeadlessRenderer& target, int64_t frameLimit,
                                   SteppedClock* clock)
    : Target(target), Clock(clock) {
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

void HeadlessPlatform::PressKeyAfter(int64_t frame, uint32_t key) {
    Add(Messages, {frame, {MessageKeyDown, key, 0}});
}

void HeadlessPlatform::ReleaseKeyAfter(int64_t frame, uint32_t key) {
    Add(Messages, {frame, {MessageKeyUp, key, 0}});
}

void HeadlessPlatform::CloseAfter(int64_t frame) {
    Add(Messages, {frame, {MessageClose, 0, 0}});
}

void HeadlessPlatform::CloseAfterSeconds(double seconds) {
    CloseAtSeconds = PacingSeconds() + seconds;
}

double HeadlessPlatform::PacingSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void HeadlessPlatform::WaitSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool HeadlessPlatform::PeekRendererMessage(RendererMessage& message) {
    if (QuitPosted) {
        QuitPosted = false;
        message = {MessageQuit, 0, 0};
        return true;
    }
    if (CloseAtSeconds >= 0 && PacingSeconds() >= CloseAtSeconds) {
        CloseAtSeconds = -1;
        message = {MessageClose, 0, 0};
        return true;
    }
    if (NextMessage < Messages.size() && Messages[NextMessage].AfterFrame <= FramesDrawn) {
        message = Messages[NextMessage++].What;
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

void HeadlessPlatform::DispatchRendererMessage(const RendererMessage& message) {
    if (Shell != nullptr) {
        Shell->RendererWindowProc(message);
    }
}

void HeadlessPlatform::SwapRendererBuffers() {
    glFlush();
    ++FramesDrawn;
    if (Clock != nullptr) {
        Clock->Step();
    }
}

} // namespace tavren
