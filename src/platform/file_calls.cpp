/*
 * Supplies the system's own POSIX calls as the table of file operations.
 */
#include "platform/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

const FileCalls& SystemFileCalls() {
    // open is variadic, so a lambda gives it the pointer's fixed signature.
    static constexpr FileCalls kSystem = {
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        ::write,
        ::fsync,
        ::close,
        ::rename,
    };
    return kSystem;
}

}  // namespace platform
