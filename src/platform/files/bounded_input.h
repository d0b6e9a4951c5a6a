#pragma once
// Files the command-line tools read whole, by host path, within a limit: never anything but a
// regular file, never a wait on a FIFO or a device, never more than the limit in memory.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/files/dos_io.h"

namespace platform {

// Why a file could not be read or replaced when it is no regular file (a FIFO, a device, a
// socket); every other reason is an errno value (EISDIR for a directory).
inline constexpr int kNotARegularFile = -1;

// An input read whole, and which file it was.
struct BoundedInput {
    std::string bytes;
    bool isFile = false;  // false: the standard input, a pipe perhaps
    dev_t device = 0;
    ino_t inode = 0;
};

// A regular file opened for reading: its descriptor, its size when it was opened, which file.
struct OpenedInput {
    io::Fd fd;
    int64_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// Opens the regular file at the host path for reading; nullopt with the reason when it cannot be
// opened, is no regular file or holds more than limit bytes.
std::optional<OpenedInput> OpenBoundedInput(const std::string& hostPath, size_t limit, int& error);
// The whole of the file at the host path, read in pieces, of at most limit bytes; nullopt with
// the reason when it cannot be read, is no regular file or holds more (EFBIG).
std::optional<BoundedInput> ReadBoundedInput(const std::string& hostPath, size_t limit, int& error);
// The same for the standard input, which may be a pipe (redirected from a file, it is that file).
std::optional<BoundedInput> ReadBoundedStandardInput(size_t limit, int& error);
// Whether the host path names the input's file: under another name, through a link, or the same.
bool NamesTheInput(const std::string& hostPath, const BoundedInput& input);
// Whether a file may be put in place at the host path: nothing there, a regular file or a link;
// false with the reason for a directory, a device, a FIFO (as root, /dev/null would be one).
bool MayBeReplaced(const std::string& hostPath, int& error);

}  // namespace platform
