#pragma once
// The signal that asked the program to end (0: none), as the signal handlers note it (see
// platform/terminal/signals.h). Kept apart from them so that the file services, which link no terminal
// code, can end a long read when it is set.
#include <csignal>

namespace platform {

inline volatile std::sig_atomic_t& TerminationSignal() {
    static volatile std::sig_atomic_t signalNumber = 0;  // constant-initialised: no guard
    return signalNumber;
}

}  // namespace platform
