/*
 * Fills the table of file calls with the system's own functions, by position, so the entries must
 * keep the order of FileCalls' fields.
 */
#include "platform/files/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

const FileCalls& SystemFileCalls() {
    // Static, because holders such as BlockWriter keep a reference to it.
    static constexpr FileCalls kSystem = {
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        ::write,
        ::fsync,
        ::close,
        ::rename,
        [](int dirFd, const char* name, int flags, mode_t mode) {
            return ::openat(dirFd, name, flags, mode);
        },
        [](int dirFd, const char* from, const char* to, unsigned flags) {
            // One dirFd serves both names.
            return ::renameat2(dirFd, from, dirFd, to, flags);
        },
        [](int dirFd, const char* from, const char* to) {
            return ::linkat(dirFd, from, dirFd, to, 0);
        },
    };
    return kSystem;
}

}  // namespace platform
