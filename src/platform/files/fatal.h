#pragma once
// The one exception to "operations report through result values": a failed file operation
// outside an explicit check, or running out of memory, ends the program. It unwinds to main,
// which restores the terminal, prints one line and exits with kFatalExitCode.
#include <stdexcept>
#include <string>

namespace platform {

inline constexpr int kFatalExitCode = 2;  // 1 belongs to the start-up messages

class FatalError : public std::runtime_error {
public:
    FatalError(int errorNumber, const std::string& what)
            : std::runtime_error(what), errorNumber_(errorNumber) {}
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// Throws FatalError; errorNumber is the host's error number (errno) where there is one, else 0.
[[noreturn]] void Fatal(int errorNumber, const std::string& what);

// The line main prints: "keyedit: <what>: <the error number's reason in words>", or
// "keyedit: <what>" when there is no error number.
std::string FatalReport(const FatalError& error);
// Writes FatalReport and a line end to the standard error output.
void WriteFatalReport(const FatalError& error);

}  // namespace platform
