#pragma once
// The system calls through which files are created, written and renamed. The program uses the
// system's own; a test puts in calls that fail, or that act as a second user or program at the
// chosen step, to see that no failure of the disk or change by somebody else costs a key file its
// contents or its rights.
#include <sys/types.h>

namespace platform {

struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    // The same within a directory that the rewrite holds open: every name is resolved relative
    // to it. renameat takes renameat2's flags (RENAME_NOREPLACE).
    int (*openat)(int dirFd, const char* name, int flags, mode_t mode);
    int (*renameat)(int dirFd, const char* from, const char* to, unsigned flags);
    int (*linkat)(int dirFd, const char* from, const char* to);
};

const FileCalls& SystemFileCalls();

}  // namespace platform
