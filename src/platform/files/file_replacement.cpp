// The crash-safe replacement of a file: write a temporary file beside it, sync it, rename it
// over the target, sync the directory. Writers of one directory take turns: by a lock on it, or
// by the exclusive creation of the temporary file where the file system cannot lock. The
// directory is opened once per turn, and every name is resolved in it.
#include <fcntl.h>
#include <linux/fs.h>  // RENAME_EXCHANGE, RENAME_NOREPLACE
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <functional>
#include <thread>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/files/dos_io.h"
#include "platform/files/fatal.h"  // DeleteFileIfEmpty's failed deletion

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
// Anything else there (a symbolic link, a FIFO, a directory) is refused and left alone, and so
// is a file the system does not let this user remove (another user's, in a sticky directory):
// EEXIST for both.
bool RemoveLeftOverTemp(int dir, const std::string& tempName) {
    struct stat st {};
    if (::fstatat(dir, tempName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) {
        errno = EEXIST;
        return false;
    }
    if (::unlinkat(dir, tempName.c_str(), 0) == 0) return true;
    // Another user's, in a sticky directory: the reason is the file that is there, not a
    // permission on the key file.
    if (errno == EPERM || errno == EACCES) errno = EEXIST;
    return false;
}

// Created anew and exclusively: nothing planted at the temporary name (a symbolic link, a hard
// link to another file, a FIFO) is ever opened or written through.
io::Fd CreateTemp(int dir, const std::string& tempName, const FileCalls& calls) {
    return io::Fd(calls.openat(dir, tempName.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

// Without a lock, whatever is at the temporary name may be a live writer's file, so it is waited
// for until the deadline and never removed; one left by a killed writer stops every rewrite of the
// directory until somebody deletes it.
io::Fd CreateTempWhenFree(int dir, const std::string& tempName, Clock::time_point deadline,
                          const FileCalls& calls) {
    for (;;) {
        io::Fd temp = CreateTemp(dir, tempName, calls);
        if (temp || errno != EEXIST || Clock::now() >= deadline) return temp;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// One writer's turn in a directory: the directory (locked where it can be) and the temporary
// file, which exists from the start of the turn to its end or its rename. The turn is taken in
// two steps, so that what the target's name stands for is looked at in the directory before a
// file left at the temporary name is removed.
struct Turn {
    std::string tempName;
    io::Fd dir;
    io::Fd temp;
    bool tempPresent = false;
    bool busy = false;  // another writer kept the directory past the wait
    Lock locked = Lock::Unsupported;
    Clock::time_point deadline;

    ~Turn() { end(); }

    // Opens the directory and waits for its lock.
    bool enter(const std::string& hostDirectory, int lockWaitMs, LockCall lock) {
        deadline = Clock::now() + std::chrono::milliseconds(lockWaitMs);
        dir = io::Fd(::open(hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!dir) return false;
        locked = LockDirectory(dir.get(), deadline, lock);
        busy = locked == Lock::Busy;
        return !busy;
    }

    // Makes the temporary file: where the directory is locked, after removing a left-over one.
    bool makeTemp(const FileCalls& calls) {
        if (locked == Lock::Held) {
            if (!RemoveLeftOverTemp(dir.get(), tempName)) return false;
            temp = CreateTemp(dir.get(), tempName, calls);
        } else {
            temp = CreateTempWhenFree(dir.get(), tempName, deadline, calls);
            busy = !temp && errno == EEXIST;
        }
        tempPresent = static_cast<bool>(temp);
        return tempPresent;
    }

    // The target looked at in the turn: where the directory is locked, before the left-over
    // temporary file is removed (a link to it must be refused, not emptied); where it is not,
    // only once the temporary file is made, which is what gives this writer its turn.
    bool lookAndMakeTemp(const std::function<bool()>& lookAtTarget, const FileCalls& calls) {
        if (locked == Lock::Held) return lookAtTarget() && makeTemp(calls);
        return makeTemp(calls) && lookAtTarget();
    }

    // Removes what stands at the temporary name unless it was renamed, and releases the lock.
    void end() {
        temp.reset();
        if (tempPresent) ::unlinkat(dir.get(), tempName.c_str(), 0);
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

std::string FileNameOf(const std::string& hostPath) {
    const size_t slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What a symbolic link of the directory holds; empty when the name is no link.
std::string LinkText(int dir, const std::string& name) {
    char text[PATH_MAX];
    const ssize_t n = ::readlinkat(dir, name.c_str(), text, sizeof text);
    return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

// The file that a name of the directory stands for.
struct Target {
    std::string name;      // as on disk, or as it is made
    std::string file;      // the file's own name: the link's target, or the name itself
    std::string linkText;  // empty: the name is no link
};

// A symbolic link is replaced through: its target gets the new contents and the link stays.
// Only a target in the link's own directory is taken, where the temporary file and the lock
// are, and never the temporary file itself, which a turn removes or replaces; a link that leads
// anywhere else is refused (EPERM).
bool Resolve(int dir, Target& target, const std::string& tempName, int& error) {
    target.file = target.name;
    target.linkText = LinkText(dir, target.name);
    if (target.linkText.empty()) return true;
    const std::string& text = target.linkText;
    const size_t slash = text.find_last_of('/');
    const std::string file = slash == std::string::npos ? text : text.substr(slash + 1);
    if (slash != std::string::npos) {
        const std::string directory = slash == 0 ? "/" : text.substr(0, slash);
        io::Fd linked(::openat(dir, directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat here {};
        struct stat there {};
        if (!linked || ::fstat(linked.get(), &there) != 0 || ::fstat(dir, &here) != 0) {
            error = errno;
            return false;
        }
        if (!SameFile(here, there)) {
            error = EPERM;
            return false;
        }
    }
    if (file.empty() || file == "." || file == ".." || SameNameIgnoringCase(file, tempName)) {
        error = EPERM;
        return false;
    }
    target.file = file;
    return true;
}

// Opens the file the target stands for, once: never through a further link (EPERM), never
// anything but a regular file (ENXIO), and without blocking on a FIFO put in place meanwhile.
// An invalid Fd with error 0 when there is no file of the name (a new file is made).
io::Fd OpenTarget(int dir, Target& target, const std::string& tempName, const FileCalls& calls,
                  int& error) {
    error = 0;
    if (!Resolve(dir, target, tempName, error)) return {};
    struct stat st {};
    if (::fstatat(dir, target.file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(st.st_mode)) {
        error = S_ISLNK(st.st_mode) ? EPERM : ENXIO;
        return {};
    }
    io::Fd fd(
        calls.openat(dir, target.file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    if (!fd) {
        error = errno == ELOOP ? EPERM : errno;
        if (error == ENOENT && target.linkText.empty()) error = 0;  // none: a new file
        return {};
    }
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISREG(st.st_mode) ? errno : ENXIO;
        return {};
    }
    return fd;
}

// Whether the name stands for the file open as fd (not through a link); open gets its status.
bool StandsThere(int dir, const std::string& name, int fd, struct stat& open) {
    struct stat atName {};
    return ::fstatat(dir, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &open) == 0 && SameFile(atName, open);
}

// Whether the target's names still stand for the file open as fd, and with state, whether it
// is still in that state.
bool StillTheOriginal(int dir, const Target& target, int fd,
                      const std::optional<ReadState>& state) {
    struct stat open {};
    return StandsThere(dir, target.file, fd, open) &&
           LinkText(dir, target.name) == target.linkText &&
           (!state || io::StateOf(open) == state->state);
}

// The digest of the file's first size bytes, taken by the blocks a TextReader reads.
bool DigestOf(int fd, int64_t size, uint64_t& digest) {
    char block[io::kBufferSize];
    digest = 0;
    for (int64_t at = 0; at < size;) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(size - at, io::kBufferSize));
        size_t got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd, block + got, want - got,
                                      static_cast<off_t>(at) + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        digest = io::Digest(digest, block, got);
        at += static_cast<int64_t>(got);
    }
    return true;
}

// A writer that does not take turns may append to the replaced file (open as original) between
// the last look at it and the rename. What it added there is added to the new file too, so that
// no line is lost: only while the file's first bytes are still those that were read (an append,
// not a rewrite in place: ESTALE otherwise). 0 when done, or the errno of the failure.
int CarryOverLateAppends(int dir, const Target& target, int original, const ReadState& state,
                         const struct stat& made, const FileCalls& calls) {
    int64_t carried = state.state.size;
    for (;;) {
        struct stat st {};
        if (::fstat(original, &st) != 0) return errno;
        if (st.st_size == carried) {
            if (carried == state.state.size && io::StateOf(st) != state.state) return ESTALE;
            return 0;
        }
        if (st.st_size < carried) return ESTALE;  // cut: no append
        if (carried == state.state.size) {
            uint64_t digest = 0;
            if (!DigestOf(original, carried, digest) || digest != state.digest) return ESTALE;
        }
        io::Fd out(calls.openat(dir, target.file.c_str(),
                                O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0));
        struct stat now {};
        if (!out || ::fstat(out.get(), &now) != 0) return errno;
        if (!SameFile(now, made)) return ESTALE;
        char block[io::kBufferSize];
        while (carried < st.st_size) {
            const size_t want =
                static_cast<size_t>(std::min<int64_t>(st.st_size - carried, io::kBufferSize));
            const ssize_t n = ::pread(original, block, want, static_cast<off_t>(carried));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : ESTALE;  // cut meanwhile: no append
            if (!io::WriteAll(out.get(), block, static_cast<size_t>(n), calls)) return errno;
            carried += n;
        }
        if (calls.fsync(out.get()) != 0 || !out.close(calls)) return errno;
    }
}

// Whether a rename failed because the file system takes no flags (RENAME_EXCHANGE,
// RENAME_NOREPLACE): some network file systems, and older kernels.
bool RenameTakesNoFlags(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Gives the finished temporary file the name unless a file of that name is there (EEXIST): by a
// rename that never replaces, or where the file system lacks one, a second name for the file and
// then the temporary name removed.
bool CreateOnlyIfAbsent(int dir, const std::string& tempName, const std::string& name,
                        const FileCalls& calls) {
    if (calls.renameat(dir, tempName.c_str(), name.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (!RenameTakesNoFlags(errno)) return false;
    if (calls.linkat(dir, tempName.c_str(), name.c_str()) != 0) return false;
    ::unlinkat(dir, tempName.c_str(), 0);
    return true;
}

// The access a file made anew gets: that of a newly created file.
bool GiveNewFileAccess(int fd, int& error) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) == 0) return true;
    error = errno;
    return false;
}

// The checks before a file is replaced, on the file open as fd: the rename would replace a
// read-only file as readily as any other, and would give one of its names a file of its own.
bool Replaceable(int dir, const Target& target, int fd, FileAccess& access, int& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        return false;
    }
    if (io::IsReadOnly(dir, target.file.c_str(), st)) {
        error = EACCES;
        return false;
    }
    if (st.st_nlink > 1) {
        error = EMLINK;
        return false;
    }
    if (io::ReadAccess(fd, st, access)) return true;
    error = errno;
    return false;
}

}  // namespace

int SystemLock(int fd, int operation) { return ::flock(fd, operation); }

struct FileReplacement::Impl {
    explicit Impl(const FileCalls& fileCalls) : calls(fileCalls), out(fileCalls) {}
    const FileCalls& calls;
    Target target;
    io::Fd original;  // the file being replaced, opened once; invalid: a file made anew
    Turn turn;
    io::BlockWriter out;
    int error = 0;  // the first failure: nothing is written after it

    void append(const char* data, size_t size) {
        if (error == 0 && !out.append(turn.temp.get(), data, size)) error = errno;
    }
    bool finishTemp(struct stat& made) {
        return error == 0 && out.flush(turn.temp.get()) && calls.fsync(turn.temp.get()) == 0 &&
               ::fstat(turn.temp.get(), &made) == 0 && turn.temp.close(calls);
    }
    // The directory's turn (with the target looked at in it), and the temporary file.
    bool start(const std::string& targetDosPath, const std::string& tempDosPath, int& reason,
               int lockWaitMs, LockCall lock, const std::function<bool()>& lookAtTarget) {
        reason = 0;
        turn.tempName = FileNameOf(HostPath(tempDosPath));
        if (turn.enter(io::DirectoryToOpen(HostPath(targetDosPath)), lockWaitMs, lock) &&
            turn.lookAndMakeTemp(lookAtTarget, calls))
            return true;
        reason = turn.busy ? EBUSY : errno;
        return false;
    }
    bool replace(const std::optional<ReadState>& unchangedSince, const struct stat& made);
    bool create();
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
    Turn& t = impl->turn;
    impl->target.name = FileNameOf(HostPath(targetDosPath));
    int lookError = 0;
    const auto open = [&] {
        impl->original = OpenTarget(t.dir.get(), impl->target, t.tempName, calls, lookError);
        return lookError == 0;
    };
    if (!impl->start(targetDosPath, tempDosPath, error, lockWaitMs, lock, open)) {
        if (lookError != 0) error = lookError;
        return std::nullopt;
    }
    FileAccess access;
    const bool given = impl->original ? Replaceable(t.dir.get(), impl->target, impl->original.get(),
                                                    access, error) &&
                                            io::GiveAccess(t.temp.get(), access, error)
                                      : GiveNewFileAccess(t.temp.get(), error);
    if (!given) return std::nullopt;
    return FileReplacement(std::move(impl));
}

std::optional<FileReplacement> FileReplacement::beginRestore(const std::string& targetDosPath,
                                                             const std::string& tempDosPath,
                                                             const DeletedFile& deleted, int& error,
                                                             int lockWaitMs, LockCall lock,
                                                             const FileCalls& calls) {
    auto impl = std::make_unique<Impl>(calls);
    if (!impl->start(targetDosPath, tempDosPath, error, lockWaitMs, lock, [] { return true; }))
        return std::nullopt;
    impl->target = {deleted.linkName.empty() ? deleted.name : deleted.linkName, deleted.name,
                    deleted.linkText};
    if (!io::GiveAccess(impl->turn.temp.get(), deleted.access, error)) return std::nullopt;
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

std::optional<TextReader> FileReplacement::readTarget(TextReader::LineEnds ends) const {
    if (!impl_->original) return std::nullopt;
    return TextReader::ofDescriptor(impl_->original.get(), ends);
}

// The file made anew under its name, and its link beside it: neither ever replaces a file that
// appeared meanwhile.
bool FileReplacement::Impl::create() {
    const int dir = turn.dir.get();
    if (!target.linkText.empty() && !LinkText(dir, target.name).empty()) {
        errno = EEXIST;
        return false;
    }
    if (!CreateOnlyIfAbsent(dir, turn.tempName, target.file, calls)) return false;
    turn.tempPresent = false;
    if (target.linkText.empty() ||
        ::symlinkat(target.linkText.c_str(), dir, target.name.c_str()) == 0)
        return true;
    const int reason = errno;
    ::unlinkat(dir, target.file.c_str(), 0);  // made a moment ago, and alone it is no undo
    errno = reason;
    return false;
}

// The new file exchanged with the original, so that the original stays at the temporary name
// until what was appended to it late is carried over, and goes back under its name should that
// fail. Where the file system cannot exchange, a plain rename, after which a failed carry-over
// can only be reported.
bool FileReplacement::Impl::replace(const std::optional<ReadState>& unchangedSince,
                                    const struct stat& made) {
    const int dir = turn.dir.get();
    if (!StillTheOriginal(dir, target, original.get(), unchangedSince)) {
        errno = ESTALE;
        return false;
    }
    const char* temp = turn.tempName.c_str();
    const char* file = target.file.c_str();
    const bool exchanged = calls.renameat(dir, temp, file, RENAME_EXCHANGE) == 0;
    if (!exchanged) {
        if (!RenameTakesNoFlags(errno)) return false;
        if (calls.renameat(dir, temp, file, 0) != 0) return false;
        turn.tempPresent = false;
    }
    // What the exchange took from the name must be the file that was checked: a name swapped in
    // between the last look and the exchange goes back.
    int failure = 0;
    struct stat taken {};
    if (exchanged && !StandsThere(dir, turn.tempName, original.get(), taken))
        failure = ESTALE;
    else if (unchangedSince)
        failure = CarryOverLateAppends(dir, target, original.get(), *unchangedSince, made, calls);
    if (failure == 0) return true;
    if (exchanged) calls.renameat(dir, temp, file, RENAME_EXCHANGE);
    errno = failure;
    return false;
}

bool FileReplacement::commit(int& error, const std::optional<ReadState>& unchangedSince) {
    Impl& r = *impl_;
    error = 0;
    struct stat made {};
    // The target's state is taken last, after the slow flush and sync, so that a change made by
    // a writer that does not take turns (another program appending) is seen up to the rename.
    const bool done =
        r.finishTemp(made) && (r.original ? r.replace(unchangedSince, made) : r.create());
    if (!done) {
        error = r.error != 0 ? r.error : (errno == EEXIST ? ESTALE : errno);
    } else {
        // The new file has its name: the target holds the new contents whatever the directory's
        // sync says (some file systems cannot sync a directory at all).
        r.calls.fsync(r.turn.dir.get());
    }
    impl_.reset();  // removes what stands at the temporary name: the original, after an exchange
    return done;
}

void FileReplacement::abort() { impl_.reset(); }

std::optional<DeletedFile> DeleteFileIfEmpty(const std::string& dosPath,
                                             const std::string& tempDosPath, int lockWaitMs,
                                             LockCall lock, const FileCalls& calls) {
    const std::string host = HostPath(dosPath);
    Turn turn;
    turn.tempName = FileNameOf(HostPath(tempDosPath));
    if (!turn.enter(io::DirectoryToOpen(host), lockWaitMs, lock)) return std::nullopt;
    const int dir = turn.dir.get();
    Target target{FileNameOf(host), {}, {}};
    int error = 0;
    io::Fd fd;
    const auto open = [&] {
        fd = OpenTarget(dir, target, turn.tempName, calls, error);
        return static_cast<bool>(fd);
    };
    if (!turn.lookAndMakeTemp(open, calls)) return std::nullopt;
    {
        std::optional<TextReader> reader =
            TextReader::ofDescriptor(fd.get(), TextReader::LineEnds::Dos, TextReader::Digest::None);
        // A character 26 ends the file for the line rules, but a file that goes on after it is
        // not empty.
        if (!reader || !reader->atEnd() || !reader->readWhole()) return std::nullopt;
    }
    DeletedFile deleted{
        target.file, target.linkText.empty() ? "" : target.name, target.linkText, {}};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || io::IsReadOnly(dir, target.file.c_str(), st) ||
        !io::ReadAccess(fd.get(), st, deleted.access) ||
        !StillTheOriginal(dir, target, fd.get(), std::nullopt))
        return std::nullopt;
    // The link goes first: should the program stop between the two, an empty file is left, never
    // a link that leads nowhere.
    const std::vector<std::string> names =
        target.linkText.empty() ? std::vector{target.file} : std::vector{target.name, target.file};
    for (const std::string& name : names) {
        if (::unlinkat(dir, name.c_str(), 0) != 0) {
            error = errno;
            turn.end();
            Fatal(error, "cannot delete " + io::DirectoryToOpen(host) + "/" + name);
        }
    }
    return deleted;
}

}  // namespace platform
