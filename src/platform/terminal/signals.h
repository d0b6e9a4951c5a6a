#pragma once
// The signals that end the program while it owns the terminal. A request to end (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT) is only noted, and the terminal's input wait ends it at the next
// look for input, so that no file operation is cut short; a second such signal, or a crash
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), puts the terminal back at once and lets the
// signal take its course. A signal handler can reach only static storage, so this is the one
// place with process-wide state.
#include <termios.h>

#include <exception>
#include <string>

namespace platform {

// Thrown by the terminal when a signal asked the program to end; main restores the terminal
// and then ends the process by the same signal.
class TerminationRequest : public std::exception {
public:
    explicit TerminationRequest(int signalNumber) : signal_(signalNumber) {}
    int signalNumber() const { return signal_; }
    const char* what() const noexcept override { return "ended by a signal"; }

private:
    int signal_;
};

// What the terminal is sent around a suspension (Ctrl+Z): the modes of ours that the curses
// library's own suspend handler does not give back, and those it does not take again.
struct SuspendTexts {
    std::string suspend, resume;
};

// Installs the handlers. resetText is written to the terminal and shellModes set on it when
// the program must end without the curses library's help.
void GuardTerminal(const std::string& resetText, const termios& shellModes,
                   const SuspendTexts& suspendTexts = {});
// Puts the default dispositions back.
void UnguardTerminal();

// The signal that asked the program to end, or 0.
int PendingTermination();
// Readable when a termination signal arrived (a wait on the input includes it); -1 if unguarded.
int TerminationWakeFd();
// Empties the wake-up pipe.
void DrainTerminationWake();

// Whether the program was suspended (Ctrl+Z) and has been resumed since the last call: the
// curses library's suspend handler, which GuardTerminal wraps, has then drawn its own idea of
// the screen. A resume also makes TerminationWakeFd readable.
bool TakeResumed();

// Ends the process by the signal's default action.
[[noreturn]] void RaiseDefault(int signalNumber);

}  // namespace platform
