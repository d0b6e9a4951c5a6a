/*
 * Puts the terminal back when a signal ends or crashes the program. GuardTerminal stores the reset
 * text and shell modes in one static object, then installs the handlers. A first end signal is
 * just noted and a byte written to a pipe, so that code waiting on TerminationWakeFd wakes and can
 * ask PendingTermination. A second one, or a crash, restores the terminal at once and lets the
 * default action end the process.
 */
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kResetCapacity = 512;

// Static storage for the handlers (see the header).
struct Guard {
    volatile sig_atomic_t pending = 0;
    volatile sig_atomic_t active = 0;
    int wakeRead = -1, wakeWrite = -1;
    char reset[kResetCapacity] = {};
    size_t resetLength = 0;
    termios shellModes{};
};
Guard guard;

// Runs inside handlers, so it keeps to write and tcsetattr, which are async-signal-safe. Clearing
// active first keeps a crash during the restore from starting it again.
void EmergencyRestore() {
    if (!guard.active) return;
    guard.active = 0;
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, guard.reset, guard.resetLength);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &guard.shellModes);
}

void OnEndSignal(int signalNumber) {
    if (guard.pending != 0) {
        // Asked twice: the program is not looking for input, so do not wait for it.
        EmergencyRestore();
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
        // The raised signal stays blocked while its own handler runs; the default action takes it
        // on return.
        return;
    }
    guard.pending = signalNumber;
    const char byte = 1;
    // The interrupted code may be about to read errno, which a failed write would change.
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(guard.wakeWrite, &byte, 1);
    errno = saved;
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
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void GuardTerminal(const std::string& resetText, const termios& shellModes) {
    if (guard.wakeRead < 0) {
        int fds[2];
        if (::pipe(fds) == 0) {
            // Non-blocking at both ends: a full pipe cannot hang the handler, and the drain stops
            // once the pipe is empty.
            for (const int fd : fds) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
            guard.wakeRead = fds[0];
            guard.wakeWrite = fds[1];
        }
    }
    guard.resetLength = std::min(resetText.size(), kResetCapacity);
    std::memcpy(guard.reset, resetText.data(), guard.resetLength);
    guard.shellModes = shellModes;
    guard.pending = 0;
    guard.active = 1;
    for (const int s : kEndSignals) Install(s, OnEndSignal);
    for (const int s : kCrashSignals) Install(s, OnCrashSignal);
}

void UnguardTerminal() {
    guard.active = 0;
    for (const int s : kEndSignals) ::signal(s, SIG_DFL);
    for (const int s : kCrashSignals) ::signal(s, SIG_DFL);
}

int PendingTermination() { return guard.pending; }

int TerminationWakeFd() { return guard.wakeRead; }

// Empties the pipe but leaves pending set, which GuardTerminal clears.
void DrainTerminationWake() {
    char buffer[16];
    while (guard.wakeRead >= 0 && ::read(guard.wakeRead, buffer, sizeof buffer) > 0) {
    }
}

void RaiseDefault(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
    std::_Exit(128 + signalNumber);  // a signal that was blocked or ignored
}

}  // namespace platform
