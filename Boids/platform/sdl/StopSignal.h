// SIGTERM and SIGINT end the renderer with exit code 0 at once, whatever it is doing: in its
// frame loop the loop ends after the frame in progress; before the loop, or while a message is
// shown, the process ends on the spot (and so does a message box's child process).
#pragma once

namespace tavren {

void InstallStopSignals();
// True once a stop signal came; the frame loop then closes the window.
bool StopRequested();
// Called from the frame loop: from here on a stop signal waits for the frame in progress.
void MarkFrameLoopRunning();

// While one lives, a message is being shown and a stop signal ends the process at once.
class MessageShowing {
public:
    MessageShowing();
    ~MessageShowing();
    MessageShowing(const MessageShowing&) = delete;
    MessageShowing& operator=(const MessageShowing&) = delete;
};

} // namespace tavren
