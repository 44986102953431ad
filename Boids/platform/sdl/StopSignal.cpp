/*
 * Stops the process on SIGTERM or SIGINT in one of two ways. The handler always sets a flag.
 * Inside the frame loop, with no message shown, it returns and leaves the loop to read the flag
 * through StopRequested. Otherwise it kills every child listed under /proc for this process and
 * exits with 0. InstallStopSignals must run first, since it builds that list's path.
 */
#include "StopSignal.h"

#include <csignal>
#include <cstdio>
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
    // The file holds decimal pids split by separators, and each non-digit ends one: "12 34" kills
    // 12 at the space and 34 after the loop. A failed read gives a negative length, so nothing is
    // killed.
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
    // Returns only while the frame loop runs and no message is up.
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

MessageShowing::MessageShowing() {
    Showing = 1;
    // A stop that came before the message ends the process now.
    if (Stop != 0) {
        _exit(0);
    }
}

MessageShowing::~MessageShowing() {
    Showing = 0;
}

} // namespace tavren
