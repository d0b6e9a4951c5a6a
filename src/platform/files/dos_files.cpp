// Record files, whole-file writes, and deleting and renaming files.
#include "platform/files/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/files/dos_io.h"
#include "platform/files/fatal.h"

namespace platform {

// ---- RecordFile ----

struct RecordFile::Impl {
    io::Fd fd;
    std::string hostPath;
    int recordSize = 0;
};

RecordFile::RecordFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RecordFile::RecordFile(RecordFile&&) noexcept = default;
RecordFile& RecordFile::operator=(RecordFile&&) noexcept = default;
RecordFile::~RecordFile() = default;

std::optional<RecordFile> RecordFile::open(const std::string& dosPath, int recordSize) {
    if (recordSize <= 0) return std::nullopt;
    auto impl = std::make_unique<Impl>();
    impl->hostPath = HostPath(dosPath);
    impl->recordSize = recordSize;
    impl->fd = io::OpenRegularFile(impl->hostPath, O_RDONLY);
    if (!impl->fd) return std::nullopt;
    return RecordFile(std::move(impl));
}

bool RecordFile::read(int64_t index, uint8_t* buffer) {
    const int64_t size = impl_->recordSize;
    if (index < 0 || index > INT64_MAX / size - 1) return false;
    const int64_t offset = index * size;
    int64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(impl_->fd.get(), buffer + done, static_cast<size_t>(size - done),
                                  static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fatal(errno, "cannot read " + impl_->hostPath);
        }
        if (n == 0) return false;  // the record runs past the end of the file
        done += n;
    }
    return true;
}

// ---- Whole files ----

bool EnsureFileExists(const std::string& dosPath, int& error, const FileCalls& calls,
                      bool* created) {
    if (created != nullptr) *created = false;
    // Exclusive creation: a file made meanwhile by someone else is never emptied, and a planted
    // symbolic link is not followed.
    const std::string host = HostPath(dosPath);
    io::Fd fd = io::OpenRegularFile(host, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666, false,
                                    nullptr, calls);
    error = 0;
    if (!fd) {
        // Something else of the name (a FIFO, a directory, a link leading nowhere) is what keeps
        // the file from being made, whatever the lookup behind it answers.
        const int reason = errno;
        struct stat st {};
        if (reason != EEXIST && ::lstat(host.c_str(), &st) != 0) {
            error = reason;
            return false;
        }
        if (FileExists(dosPath)) return true;
        error = EEXIST;
        return false;
    }
    if (fd.close(calls)) {
        if (created != nullptr) *created = true;
        return true;
    }
    // A file whose creation did not complete is not left behind as a new, empty key file.
    error = errno;
    ::unlink(host.c_str());
    return false;
}

bool FileExists(const std::string& dosPath) {
    struct stat st {};
    return ::stat(HostPath(dosPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& dosPath) {
    struct stat st {};
    return ::stat(HostPath(dosPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---- Errors ----

std::string ErrorText(int error) {
    // Untranslated: the message line shows code page 437, and a translation may hold characters
    // outside it.
    const char* text = ::strerrordesc_np(error);
    return text != nullptr ? text : "error " + std::to_string(error);
}

}  // namespace platform
