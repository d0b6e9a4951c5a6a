#include "platform/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_files.h"
#include "platform/dos_io.h"

namespace platform {

// Nothing is left to do when the output cannot take the text.
void WriteStandardOutput(const std::string& text) {
    [[maybe_unused]] const bool written = io::WriteAll(STDOUT_FILENO, text.data(), text.size());
}

void WriteStandardError(const std::string& text) {
    [[maybe_unused]] const bool written = io::WriteAll(STDERR_FILENO, text.data(), text.size());
}

bool DirectoryExists(const std::string& dosPath) {
    struct stat st {};
    return ::stat(HostPath(dosPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
