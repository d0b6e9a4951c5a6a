#pragma once
// The system calls through which files are created and written. The program uses the system's
// own; a test puts in calls that fail, to see that no failure of the disk costs a key file its
// contents.
#include <sys/types.h>

namespace platform {

struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};

const FileCalls& SystemFileCalls();

}  // namespace platform
