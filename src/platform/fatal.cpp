#include "platform/fatal.h"

#include <unistd.h>

namespace platform {

void Fatal(int errorNumber, const std::string& what) { throw FatalError(errorNumber, what); }

std::string FatalReport(const FatalError& error) {
    return "keyedit: error " + std::to_string(error.errorNumber()) + ": " + error.what();
}

void WriteFatalReport(const FatalError& error) {
    const std::string line = FatalReport(error) + "\n";
    // Nothing is left to do if stderr cannot take it.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace platform
