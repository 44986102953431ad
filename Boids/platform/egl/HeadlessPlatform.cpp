#include "HeadlessPlatform.h"

#include "../../OpenGL.h"

#include <algorithm>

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

bool HeadlessPlatform::PeekRendererMessage(RendererMessage& message) {
    if (QuitPosted) {
        QuitPosted = false;
        message = {MessageQuit, 0, 0};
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
