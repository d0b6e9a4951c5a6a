/*
 * Connects signal handlers with the terminal's input wait through one static record and a pipe.
 * GuardTerminal fills the record before it installs the handlers that read it. A first end signal
 * is noted and a byte written to the pipe, which wakes a wait on its read end; a second one or a
 * crash restores the terminal directly. The suspend handler wraps the one already installed, and
 * UnguardTerminal puts that one back.
 */
#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/termination.h"

namespace platform {

namespace {

constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kResetCapacity = 512;

// Static storage for the handlers (see the header).
struct Guard {
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t resumed = 0;
    struct sigaction suspend {};  // the library's suspend handler, which OnSuspend runs
    int wakeRead = -1, wakeWrite = -1;
    // Fixed buffers let the handlers write the texts without allocating memory or touching a
    // std::string.
    char reset[kResetCapacity] = {};
    size_t resetLength = 0;
    char suspendText[kResetCapacity] = {}, resumeText[kResetCapacity] = {};
    size_t suspendLength = 0, resumeLength = 0;
    termios shellModes{};
};
Guard guard;

void EmergencyRestore() {
    if (!guard.active) return;
    // Cleared before the writing, so a signal arriving during the restore does not start it again.
    guard.active = 0;
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, guard.reset, guard.resetLength);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &guard.shellModes);
}

void Wake() {
    const char byte = 1;
    // A handler can interrupt code between a failed call and its look at errno, so the value must
    // survive the write.
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(guard.wakeWrite, &byte, 1);
    errno = saved;
}

void WriteTerminal(const char* text, size_t length) {
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text, length);
    errno = saved;
}

// The library's handler stops the process and returns once it has been resumed.
void OnSuspend(int signalNumber, siginfo_t* info, void* context) {
    WriteTerminal(guard.suspendText, guard.suspendLength);
    // The flag tells which of the two handler forms was registered; calling the other would pass
    // the wrong arguments.
    if ((guard.suspend.sa_flags & SA_SIGINFO) != 0)
        guard.suspend.sa_sigaction(signalNumber, info, context);
    else
        guard.suspend.sa_handler(signalNumber);
    WriteTerminal(guard.resumeText, guard.resumeLength);
    // Set before Wake, so that whoever the pipe wakes already finds the flag.
    guard.resumed = 1;
    Wake();
}

bool IsHandler(const struct sigaction& action) {
    if ((action.sa_flags & SA_SIGINFO) != 0) return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void OnEndSignal(int signalNumber) {
    // Any of the four signals counts as the second: SIGINT followed by SIGTERM ends the program
    // here.
    if (TerminationSignal() != 0) {
        // Asked twice: the program is not looking for input, so do not wait for it.
        EmergencyRestore();
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
        // The raised signal is blocked while its own handler runs, so the default action strikes
        // on return.
        return;
    }
    TerminationSignal() = signalNumber;
    Wake();
}

void OnCrashSignal(int signalNumber) {
    EmergencyRestore();
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void Install(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted go on instead of failing with EINTR, so file
    // work is not disturbed by a noted signal.
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

void Keep(char (&to)[kResetCapacity], size_t& length, const std::string& text) {
    // Longer texts are cut at 512 bytes. No terminating zero is stored; the length alone bounds
    // the later write.
    length = std::min(text.size(), kResetCapacity);
    std::memcpy(to, text.data(), length);
}

}  // namespace

void GuardTerminal(const std::string& resetText, const termios& shellModes,
                   const SuspendTexts& suspendTexts) {
    // The pipe is made once and reused by later calls, so its descriptors stay the same.
    if (guard.wakeRead < 0) {
        int fds[2];
        // Non-blocking at both ends: a full pipe cannot hang a handler, and draining stops when
        // the pipe is empty.
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
            guard.wakeRead = fds[0];
            guard.wakeWrite = fds[1];
        }
    }
    Keep(guard.reset, guard.resetLength, resetText);
    Keep(guard.suspendText, guard.suspendLength, suspendTexts.suspend);
    Keep(guard.resumeText, guard.resumeLength, suspendTexts.resume);
    guard.shellModes = shellModes;
    TerminationSignal() = 0;
    guard.active = 1;
    for (const int s : kEndSignals) Install(s, OnEndSignal);
    for (const int s : kCrashSignals) Install(s, OnCrashSignal);
    guard.resumed = 0;
    struct sigaction suspend {};
    ::sigaction(SIGTSTP, nullptr, &suspend);
    // The curses library must have installed its handler before this call, otherwise nothing is
    // wrapped. The second test keeps a repeated call from saving OnSuspend as its own inner
    // handler, which would recurse without end.
    if (IsHandler(suspend) && suspend.sa_sigaction != OnSuspend) {
        guard.suspend = suspend;
        // Copying keeps the library's signal mask and other flags.
        struct sigaction action = suspend;
        action.sa_flags |= SA_SIGINFO;
        action.sa_sigaction = OnSuspend;
        ::sigaction(SIGTSTP, &action, nullptr);
    }
}

void UnguardTerminal() {
    guard.active = 0;
    for (const int s : kEndSignals) ::signal(s, SIG_DFL);
    for (const int s : kCrashSignals) ::signal(s, SIG_DFL);
    if (IsHandler(guard.suspend)) ::sigaction(SIGTSTP, &guard.suspend, nullptr);
    // An empty record fails IsHandler, so a second unguard leaves SIGTSTP alone.
    guard.suspend = {};
}

bool TakeResumed() {
    const bool resumed = guard.resumed != 0;
    guard.resumed = 0;
    return resumed;
}

int PendingTermination() { return TerminationSignal(); }

int TerminationWakeFd() { return guard.wakeRead; }

void DrainTerminationWake() {
    char buffer[16];
    // Reads up to 16 bytes at a time until none are left, since several signals may each have
    // added one.
    while (guard.wakeRead >= 0 && ::read(guard.wakeRead, buffer, sizeof buffer) > 0) {}
}

void RaiseDefault(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
    // Follows the shell's convention for death by signal: SIGINT, number 2, gives 130.
    std::_Exit(128 + signalNumber);  // a signal that was blocked or ignored
}

}  // namespace platform
