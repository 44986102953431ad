#include "StopSignal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace tavren {

namespace {

volatile sig_atomic_t Stop = 0;
volatile sig_atomic_t LoopRunning = 0;
volatile sig_atomic_t Showing = 0;
// The list of this process's children: a message box runs in one.
char ChildrenPath[64];

// Only async-signal-safe calls from here on.
void EndChildren() {
    const int file = open(ChildrenPath, O_RDONLY);
    if (file < 0) {
        return;
    }
    char text[512];
    const ssize_t length = read(file, text, sizeof text);
    close(file);
    pid_t child = 0;
    for (ssize_t index = 0; index < length; ++index) {
        if (text[index] >= '0' && text[index] <= '9') {
            child = child * 10 + (text[index] - '0');
        } else if (child != 0) {
            kill(child, SIGKILL);
            child = 0;
        }
    }
    if (child != 0) {
        kill(child, SIGKILL);
    }
}

void OnStopSignal(int) {
    Stop = 1;
    if (LoopRunning != 0 && Showing == 0) {
        return;
    }
    EndChildren();
    _exit(0);
}

} // namespace

void InstallStopSignals() {
    const int pid = static_cast<int>(getpid());
    std::snprintf(ChildrenPath, sizeof ChildrenPath, "/proc/%d/task/%d/children", pid, pid);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() {
    return Stop != 0;
}

void MarkFrameLoopRunning() {
    LoopRunning = 1;
}

bool TakeQuitOrStop(bool& quitPosted, RendererMessage& message) {
    MarkFrameLoopRunning();
    if (quitPosted) {
        quitPosted = false;
        message = {MessageQuit, 0, 0};
        return true;
    }
    if (StopRequested()) {
        message = {MessageClose, 0, 0};
        return true;
    }
    return false;
}

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void WaitMonotonicSeconds(double seconds) {
    const double until = MonotonicSeconds() + seconds;
    timespec wake{};
    wake.tv_sec = static_cast<time_t>(until);
    wake.tv_nsec = static_cast<long>((until - static_cast<double>(wake.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR &&
           !StopRequested()) {
    }
}

MessageShowing::MessageShowing() {
    Showing = 1;
    if (Stop != 0) {
        _exit(0);
    }
}

MessageShowing::~MessageShowing() {
    Showing = 0;
}

} // namespace tavren
