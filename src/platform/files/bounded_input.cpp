#include "platform/files/bounded_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace platform {

namespace {

// Reads up to limit bytes and one more, which tells that there are more.
bool ReadBounded(int fd, size_t limit, std::string& bytes, int& error) {
    std::array<char, io::kBufferSize> buffer;
    bytes.clear();
    while (bytes.size() <= limit) {
        const size_t wanted = std::min(buffer.size(), limit + 1 - bytes.size());
        const ssize_t n = io::ReadSome(fd, buffer.data(), wanted);
        if (n == 0) return true;
        if (n < 0) {
            error = errno;
            return false;
        }
        bytes.append(buffer.data(), static_cast<size_t>(n));
    }
    error = EFBIG;
    return false;
}

}  // namespace

std::optional<OpenedInput> OpenBoundedInput(const std::string& hostPath, size_t limit, int& error) {
    // Opened as it stands (a FIFO under the name then opens at once and is refused after it):
    // the directory's own reason stays EISDIR, any other file that is no regular one is told so.
    struct stat st {};
    io::Fd fd = io::OpenRegularFile(hostPath, O_RDONLY | O_NOCTTY, 0666, true, &st);
    if (!fd) {
        error = errno == ENXIO ? kNotARegularFile : errno;
        return std::nullopt;
    }
    // A file known to be too large is refused unread (a sparse one of many gigabytes).
    if (static_cast<uint64_t>(st.st_size) > limit) {
        error = EFBIG;
        return std::nullopt;
    }
    return OpenedInput{std::move(fd), static_cast<int64_t>(st.st_size), st.st_dev, st.st_ino};
}

std::optional<BoundedInput> ReadBoundedInput(const std::string& hostPath, size_t limit,
                                             int& error) {
    const std::optional<OpenedInput> opened = OpenBoundedInput(hostPath, limit, error);
    if (!opened) return std::nullopt;
    BoundedInput input{{}, true, opened->device, opened->inode};
    if (!ReadBounded(opened->fd.get(), limit, input.bytes, error)) return std::nullopt;
    return input;
}

std::optional<BoundedInput> ReadBoundedStandardInput(size_t limit, int& error) {
    BoundedInput input;
    struct stat st {};
    if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode))
        input = {"", true, st.st_dev, st.st_ino};
    if (!ReadBounded(STDIN_FILENO, limit, input.bytes, error)) return std::nullopt;
    return input;
}

bool NamesTheInput(const std::string& hostPath, const BoundedInput& input) {
    struct stat st {};
    return input.isFile && ::stat(hostPath.c_str(), &st) == 0 && st.st_dev == input.device &&
           st.st_ino == input.inode;
}

bool MayBeReplaced(const std::string& hostPath, int& error) {
    struct stat st {};
    if (::lstat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : kNotARegularFile;
        return false;
    }
    return true;
}

}  // namespace platform
