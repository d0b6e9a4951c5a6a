#pragma once
// Whether a program sleeps in its wait for input: blocked in ppoll without a timeout, the state
// in which it has written everything it had to show and only input, a resize or a signal wakes
// it. A test waits for this state instead of for a time that assumes the machine's speed.
#include <sys/syscall.h>

#include <fstream>
#include <string>

namespace e2e {

inline bool WaitsForInput(int pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    // The call it is blocked in and its arguments (for ppoll: fds, count, timeout, ...).
    std::ifstream call(proc + "/syscall");
    long number = -1;
    std::string fds, count, timeout;
    if (call >> number >> fds >> count >> timeout) return number == SYS_ppoll && timeout == "0x0";
    // Where the call's arguments may not be read (another user's process under a ptrace
    // policy), the kernel function it sleeps in.
    std::ifstream channel(proc + "/wchan");
    std::string where;
    return channel >> where && where == "do_sys_poll";
}

}  // namespace e2e
