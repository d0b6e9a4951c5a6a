#pragma once
// Runs a command-line tool through the shell and collects what it writes.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testsupport {

struct Outcome {
    int status = -1;  // the exit code; -1 when the command did not exit normally
    std::string out;  // its standard output
};

inline Outcome Shell(const std::string& command) {
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        outcome.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// A path or word quoted for the shell (it must hold no "'").
inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

}  // namespace testsupport
