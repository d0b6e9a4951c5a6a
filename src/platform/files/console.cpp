#include "platform/files/console.h"

#include <unistd.h>

#include "platform/files/dos_io.h"

namespace platform {

// Nothing is left to do when the output cannot take the text.
bool WriteStandardOutput(const std::string& text) {
    return io::WriteAll(STDOUT_FILENO, text.data(), text.size());
}

void WriteStandardError(const std::string& text) {
    [[maybe_unused]] const bool written = io::WriteAll(STDERR_FILENO, text.data(), text.size());
}

}  // namespace platform
