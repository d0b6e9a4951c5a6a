// The crash-safe replacement of a file: write a temporary file beside it, sync it, rename it
// over the target, sync the directory. Writers of one directory take turns: by a lock on it, or
// by the exclusive creation of the temporary file where the file system cannot lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>
#include <vector>

#include "platform/dos_files.h"
#include "platform/dos_io.h"
#include "platform/fatal.h"  // DeleteFileIfEmpty's failed deletion

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Short, so that a waiting writer gets its turn between the rewrites of a busy one.
constexpr auto kPollInterval = std::chrono::milliseconds(1);

enum class Lock { Held, Busy, Unsupported };

// Waits until the deadline for an exclusive lock on the directory. Any failure but a lock held
// elsewhere means that the file system cannot lock (NFS and CIFS answer ENOLCK, EBADF or
// EOPNOTSUPP).
Lock LockDirectory(int dirFd, Clock::time_point deadline, LockCall lock) {
    while (lock(dirFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return Lock::Unsupported;
        if (Clock::now() >= deadline) return Lock::Busy;
        std::this_thread::sleep_for(kPollInterval);
    }
    return Lock::Held;
}

// A regular file at the temporary name can only be what a killed rewrite left: while the lock is
// held nobody else writes it. It is removed (a hard link to another file loses only this name).
// Anything else there (a symbolic link, a FIFO, a directory) is refused and left alone.
bool RemoveLeftOverTemp(const std::string& hostTemp) {
    struct stat st {};
    if (::lstat(hostTemp.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) {
        errno = EEXIST;
        return false;
    }
    return ::unlink(hostTemp.c_str()) == 0;
}

// Created anew and exclusively: nothing planted at the temporary name (a symbolic link, a hard
// link to another file, a FIFO) is ever opened or written through.
io::Fd CreateTemp(const std::string& hostTemp, const FileCalls& calls) {
    return io::Fd(
        calls.open(hostTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

// Without a lock, whatever is at the temporary name may be a live writer's file, so it is waited
// for until the deadline and never removed; one left by a killed writer stops every rewrite of the
// directory until somebody deletes it.
io::Fd CreateTempWhenFree(const std::string& hostTemp, Clock::time_point deadline,
                          const FileCalls& calls) {
    for (;;) {
        io::Fd temp = CreateTemp(hostTemp, calls);
        if (temp || errno != EEXIST || Clock::now() >= deadline) return temp;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// One writer's turn in a directory: the directory (locked where it can be) and the temporary
// file, which exists from the start of the turn to its end or its rename.
struct Turn {
    std::string hostTemp;
    io::Fd dir;
    io::Fd temp;
    bool tempPresent = false;
    bool busy = false;  // another writer kept the directory past the wait

    ~Turn() { end(); }

    bool take(const std::string& hostDirectory, int lockWaitMs, LockCall lock,
              const FileCalls& calls = SystemFileCalls()) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(lockWaitMs);
        dir = io::Fd(::open(hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!dir) return false;
        switch (LockDirectory(dir.get(), deadline, lock)) {
            case Lock::Busy: busy = true; return false;
            case Lock::Held:
                if (!RemoveLeftOverTemp(hostTemp)) return false;
                temp = CreateTemp(hostTemp, calls);
                break;
            case Lock::Unsupported:
                temp = CreateTempWhenFree(hostTemp, deadline, calls);
                busy = !temp && errno == EEXIST;
                break;
        }
        tempPresent = static_cast<bool>(temp);
        return tempPresent;
    }

    // Removes the temporary file unless it was renamed, and releases the lock.
    void end() {
        temp.reset();
        if (tempPresent) ::unlink(hostTemp.c_str());
        tempPresent = false;
        dir.reset();
    }
};

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string NameOf(const std::string& hostPath) {
    const size_t slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// A symbolic link is replaced through: its target gets the new contents and the link stays.
// Only a target in the link's own directory is taken, where the temporary file and the lock
// are, and never the temporary file itself, which a turn removes or replaces; a link that leads
// anywhere else is refused (EPERM). Returns the host path to replace, or empty with error set.
std::string ReplacedFile(const std::string& hostPath, const std::string& hostTemp, int& error) {
    struct stat st {};
    if (::lstat(hostPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return hostPath;
    char target[PATH_MAX], directory[PATH_MAX];
    if (::realpath(hostPath.c_str(), target) == nullptr ||
        ::realpath(io::DirectoryOf(hostPath).c_str(), directory) == nullptr) {
        error = errno;
        return {};
    }
    if (io::DirectoryOf(target) != directory ||
        SameNameIgnoringCase(NameOf(target), NameOf(hostTemp))) {
        error = EPERM;
        return {};
    }
    return target;
}

// The new file's owner, group and mode: those of the file it replaces, or those of a newly
// created file.
bool GiveAccess(int tempFd, const std::string& hostTarget, int& error) {
    struct stat st {};
    if (::stat(hostTarget.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // The rename would replace a read-only file as readily as any other, and would give one
        // of its names a file of its own.
        if (io::IsReadOnly(AT_FDCWD, hostTarget.c_str(), st)) {
            error = EACCES;
            return false;
        }
        if (st.st_nlink > 1) {
            error = EMLINK;
            return false;
        }
        return io::KeepAccess(tempFd, st, error);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(tempFd, 0666 & ~mask) == 0) return true;
    error = errno;
    return false;
}

}  // namespace

int SystemLock(int fd, int operation) { return ::flock(fd, operation); }

struct FileReplacement::Impl {
    explicit Impl(const FileCalls& fileCalls) : calls(fileCalls), out(fileCalls) {}
    const FileCalls& calls;
    std::string hostTarget;
    io::Fd original;  // the file being replaced, kept open to see what is added to it late
    Turn turn;
    io::BlockWriter out;
    int error = 0;  // the first failure: nothing is written after it

    void append(const char* data, size_t size) {
        if (error == 0 && !out.append(turn.temp.get(), data, size)) error = errno;
    }
    // Ends the turn (the temporary file removed) and keeps the reason.
    bool fail(int& reason) {
        reason = error != 0 ? error : errno;
        turn.end();
        return false;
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
                                                      const std::string& tempDosPath, int& error,
                                                      int lockWaitMs, LockCall lock,
                                                      const FileCalls& calls) {
    auto impl = std::make_unique<Impl>(calls);
    error = 0;
    impl->turn.hostTemp = HostPath(tempDosPath);
    impl->hostTarget = ReplacedFile(HostPath(targetDosPath), impl->turn.hostTemp, error);
    if (impl->hostTarget.empty()) return std::nullopt;
    if (!impl->turn.take(io::DirectoryOf(impl->hostTarget), lockWaitMs, lock, calls)) {
        error = impl->turn.busy ? EBUSY : errno;
        return std::nullopt;
    }
    if (!GiveAccess(impl->turn.temp.get(), impl->hostTarget, error)) return std::nullopt;
    impl->original = io::Fd(::open(impl->hostTarget.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return FileReplacement(std::move(impl));
}

void FileReplacement::writeLine(const std::string& line) {
    impl_->append(line.data(), line.size());
    impl_->append("\r\n", 2);
}

void FileReplacement::writeEndOfFileMark() {
    constexpr char kEndOfFile = 26;
    impl_->append(&kEndOfFile, 1);
}

namespace {

// Whether the file at the path, and the file open as fd, are both in the state; false with errno
// set otherwise.
bool StillInState(const std::string& hostPath, int fd, const std::optional<FileState>& state) {
    if (!state) return true;
    struct stat atPath {};
    struct stat open {};
    if (state->inode == 0) {
        if (::lstat(hostPath.c_str(), &atPath) != 0 && errno == ENOENT) return true;
        errno = ESTALE;
        return false;
    }
    if (::stat(hostPath.c_str(), &atPath) == 0 && io::StateOf(atPath) == *state &&
        (fd < 0 || (::fstat(fd, &open) == 0 && io::StateOf(open) == *state)))
        return true;
    errno = ESTALE;
    return false;
}

// A writer that does not take turns may append to the replaced file between the last look at it
// and the rename. What it added there is added to the new file too, so that no line is lost.
void KeepLateAppends(int original, const std::string& hostTarget, const FileState& state) {
    struct stat st {};
    if (original < 0 || ::fstat(original, &st) != 0 || st.st_size <= state.size) return;
    io::Fd target(::open(hostTarget.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    if (!target) return;
    std::string late(static_cast<size_t>(st.st_size - state.size), '\0');
    const ssize_t n = ::pread(original, late.data(), late.size(), static_cast<off_t>(state.size));
    if (n > 0 && io::WriteAll(target.get(), late.data(), static_cast<size_t>(n)))
        ::fsync(target.get());
}

}  // namespace

bool FileReplacement::commit(int& error, const std::optional<FileState>& unchangedSince) {
    Impl& r = *impl_;
    Turn& t = r.turn;
    error = 0;
    // The target's state is taken last, after the slow flush and sync, so that a change made by
    // a writer that does not take turns (another program appending) is seen up to the rename.
    if (r.error != 0 || !r.out.flush(t.temp.get()) || r.calls.fsync(t.temp.get()) != 0 ||
        !t.temp.close(r.calls) || !StillInState(r.hostTarget, r.original.get(), unchangedSince) ||
        r.calls.rename(t.hostTemp.c_str(), r.hostTarget.c_str()) != 0) {
        const bool failed = r.fail(error);
        impl_.reset();
        return failed;
    }
    t.tempPresent = false;
    if (unchangedSince) KeepLateAppends(r.original.get(), r.hostTarget, *unchangedSince);
    // The rename has happened: the target holds the new contents whatever the directory's sync
    // says (some file systems cannot sync a directory at all).
    r.calls.fsync(t.dir.get());
    impl_.reset();
    return true;
}

void FileReplacement::abort() { impl_.reset(); }

bool DeleteFileIfEmpty(const std::string& dosPath, const std::string& tempDosPath, int lockWaitMs,
                       LockCall lock) {
    const std::string host = HostPath(dosPath);
    Turn turn;
    turn.hostTemp = HostPath(tempDosPath);
    int error = 0;
    const std::string target = ReplacedFile(host, turn.hostTemp, error);
    if (target.empty() || !turn.take(io::DirectoryOf(host), lockWaitMs, lock)) return false;
    {
        std::optional<TextReader> reader = TextReader::open(dosPath);
        // A character 26 ends the file for the line rules, but a file that goes on after it is
        // not empty.
        if (!reader || !reader->atEnd() || !reader->readWhole()) return false;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || io::IsReadOnly(AT_FDCWD, target.c_str(), st))
        return false;
    // The link goes first: should the program stop between the two, an empty file is left, never
    // a link that leads nowhere.
    for (const std::string& name : target == host ? std::vector{host} : std::vector{host, target}) {
        if (::unlink(name.c_str()) != 0) {
            error = errno;
            turn.end();
            Fatal(error, "cannot delete " + name);
        }
    }
    return true;
}

}  // namespace platform
