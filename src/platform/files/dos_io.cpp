/*
 * Wraps POSIX descriptors and file calls, reporting failure through return values and errno. Fd
 * owns a descriptor, and OpenRegularFile hands one out only after fstat has confirmed a regular
 * file. BlockWriter gathers output and passes it to WriteAll. Calls made through FileCalls can be
 * replaced by the caller, while stat and read go straight to the system.
 */
#include "platform/files/dos_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform::io {

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int Fd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void Fd::reset() {
    if (fd_ >= 0) ::close(release());
}

// The descriptor is given up before the result is known, so the destructor never repeats a failed
// close on a number that may by then belong to another file.
bool Fd::close(const FileCalls& calls) { return calls.close(release()) == 0; }

Fd OpenRegularFile(const std::string& hostPath, int flags, mode_t mode, bool knownRegular,
                   struct stat* status, const FileCalls& calls) {
    const auto notRegular = [](const struct stat& st) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        return Fd();
    };
    struct stat st {};
    // A failing stat is passed over: the file may be about to be created, and otherwise the open
    // reports the reason.
    if (!knownRegular && ::stat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return notRegular(st);
    // O_NONBLOCK guards against a FIFO put in place between the check and the open.
    Fd fd(calls.open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode));
    if (!fd) return fd;
    if (::fstat(fd.get(), &st) != 0) return Fd();
    if (!S_ISREG(st.st_mode)) return notRegular(st);
    if (status != nullptr) *status = st;
    // O_NONBLOCK may stay: it changes nothing for a regular file.
    return fd;
}

bool IsReadOnly(int dirFd, const char* name, const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0 || ::faccessat(dirFd, name, W_OK, 0) != 0;
}

bool WriteAll(int fd, const char* data, size_t size, const FileCalls& calls) {
    while (size > 0) {
        const ssize_t n = calls.write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool BlockWriter::append(int fd, const char* data, size_t size) {
    while (size > 0) {
        const size_t n = std::min(size, kBufferSize - used_);
        std::memcpy(block_.get() + used_, data, n);
        used_ += n;
        data += n;
        size -= n;
        // Given 100000 bytes and an empty block, 65536 are written here and 34464 stay gathered
        // until flush.
        if (used_ == kBufferSize && !flush(fd)) return false;
    }
    return true;
}

bool BlockWriter::flush(int fd) {
    const bool written = WriteAll(fd, block_.get(), used_, calls_);
    // Reset even after a failed write: the gathered bytes are gone, so a caller must not carry on
    // as if they were kept.
    used_ = 0;
    return written;
}

ssize_t ReadSome(int fd, char* data, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, data, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

uint64_t Digest(uint64_t digest, const char* data, size_t size) {
    constexpr uint64_t kOdd = 0x9E3779B97F4A7C15;
    if (size == 0) return digest;
    const auto mix = [](uint64_t h, uint64_t value) {
        h = (h ^ value) * kOdd;
        return h ^ (h >> 32);
    };
    // Four lanes of 8 bytes each, mixed independently, so that the multiplications overlap: the
    // digest of a rewrite's every byte costs little beside the reading.
    constexpr size_t kLanes = 4;
    // The size enters the first lane, so the result depends on how the bytes are split among
    // calls: digests compare only when taken over the same blocks.
    uint64_t lanes[kLanes] = {digest ^ size, digest ^ (kOdd << 1), digest ^ (kOdd << 2),
                              digest ^ (kOdd << 3)};
    size_t at = 0;
    for (; at + sizeof lanes <= size; at += sizeof lanes) {
        uint64_t words[kLanes];
        std::memcpy(words, data + at, sizeof words);
        for (size_t i = 0; i < kLanes; ++i) lanes[i] = mix(lanes[i], words[i]);
    }
    uint64_t h = lanes[0];
    for (size_t i = 1; i < kLanes; ++i) h = mix(h, lanes[i]);
    // Of 70 bytes, two rounds of 32 take 64 and the last 6 are mixed singly here.
    for (; at < size; ++at) h = mix(h, static_cast<unsigned char>(data[at]));
    return h;
}

std::string PathOfOpenFile(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char path[PATH_MAX];
    return ::realpath(link.c_str(), path) != nullptr ? path : link;
}

std::string DirectoryToOpen(const std::string& hostPath) {
    const size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For "/a" the substr below would give an empty name.
    if (slash == 0) return "/";
    return hostPath.substr(0, slash);
}

}  // namespace platform::io
