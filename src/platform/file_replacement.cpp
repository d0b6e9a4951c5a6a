// The crash-safe replacement of a file: write a temporary file beside it, sync it, rename it
// over the target, sync the directory. Writers of one directory take turns by a lock on it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/dos_files.h"
#include "platform/dos_io.h"
#include "platform/fatal.h"

namespace platform {
namespace {

// Short, so that a waiting writer gets its turn between the rewrites of a busy one.
constexpr auto kLockPollInterval = std::chrono::milliseconds(1);

// An exclusive lock on the directory, or an invalid Fd when it could not be had in time.
io::Fd LockDirectory(const std::string& hostDirectory, int lockWaitMs) {
    io::Fd dir(::open(hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return dir;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockWaitMs);
    while (::flock(dir.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return io::Fd();
        std::this_thread::sleep_for(kLockPollInterval);
    }
    return dir;
}

// The permission bits the new file gets: the target's, or those of a newly created file.
mode_t PermissionsFor(const std::string& hostTarget) {
    struct stat st {};
    if (::stat(hostTarget.c_str(), &st) == 0) return st.st_mode & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A regular file at the temporary name can only be what a killed rewrite left: while the lock is
// held nobody else writes it. It is removed (a hard link to another file loses only this name).
// Anything else there (a symbolic link, a FIFO, a directory) is refused and left alone.
bool RemoveLeftOverTemp(const std::string& hostTemp) {
    struct stat st {};
    if (::lstat(hostTemp.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && ::unlink(hostTemp.c_str()) == 0;
}

}  // namespace

struct FileReplacement::Impl {
    std::string hostTarget, hostTemp;
    io::Fd dir;   // holds the lock
    io::Fd temp;
    bool tempPresent = false;
    io::BlockWriter out;

    // Removes the temporary file and releases the lock.
    void discard() {
        temp.reset();
        if (tempPresent) ::unlink(hostTemp.c_str());
        tempPresent = false;
        dir.reset();
    }

    // Cleans up first, so that the target is unchanged and no temporary file stays behind.
    [[noreturn]] void fail(const std::string& what, const std::string& path) {
        const int error = errno;
        discard();
        Fatal(error, what + " " + path);
    }

    void append(const char* data, size_t size) {
        if (!out.append(temp.get(), data, size)) fail("cannot write", hostTemp);
    }
    void flush() {
        if (!out.flush(temp.get())) fail("cannot write", hostTemp);
    }
};

FileReplacement::FileReplacement(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FileReplacement::FileReplacement(FileReplacement&&) noexcept = default;
FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
    if (this != &other) {
        abort();
        impl_ = std::move(other.impl_);
    }
    return *this;
}
FileReplacement::~FileReplacement() { abort(); }

std::optional<FileReplacement> FileReplacement::begin(const std::string& targetDosPath,
                                                      const std::string& tempDosPath,
                                                      int lockWaitMs) {
    auto impl = std::make_unique<Impl>();
    impl->hostTarget = HostPath(targetDosPath);
    impl->hostTemp = HostPath(tempDosPath);
    impl->dir = LockDirectory(io::DirectoryOf(impl->hostTarget), lockWaitMs);
    if (!impl->dir) return std::nullopt;

    if (!RemoveLeftOverTemp(impl->hostTemp)) return std::nullopt;
    // Created anew and exclusively: nothing planted at the temporary name (a symbolic link, a
    // hard link to another file, a FIFO) is ever opened or written through.
    impl->temp = io::Fd(::open(impl->hostTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               0600));
    if (!impl->temp) return std::nullopt;
    impl->tempPresent = true;
    if (::fchmod(impl->temp.get(), PermissionsFor(impl->hostTarget)) != 0) {
        impl->discard();
        return std::nullopt;
    }
    return FileReplacement(std::move(impl));
}

void FileReplacement::writeLine(const std::string& line) {
    impl_->append(line.data(), line.size());
    impl_->append("\r\n", 2);
}

void FileReplacement::commit() {
    Impl& r = *impl_;
    r.flush();
    if (::fsync(r.temp.get()) != 0) r.fail("cannot sync", r.hostTemp);
    if (!r.temp.close()) r.fail("cannot close", r.hostTemp);
    if (::rename(r.hostTemp.c_str(), r.hostTarget.c_str()) != 0)
        r.fail("cannot rename " + r.hostTemp + " to", r.hostTarget);
    r.tempPresent = false;
    // Some file systems cannot sync a directory (EINVAL); the rename has happened all the same.
    if (::fsync(r.dir.get()) != 0 && errno != EINVAL)
        r.fail("cannot sync the directory of", r.hostTarget);
    r.discard();
    impl_.reset();
}

void FileReplacement::abort() {
    if (!impl_) return;
    impl_->discard();
    impl_.reset();
}

}  // namespace platform
