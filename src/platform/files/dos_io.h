#pragma once
// POSIX helpers shared by the DOS file services (not part of their interface).
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/dos_files.h"
#include "platform/files/file_calls.h"

namespace platform::io {

inline constexpr size_t kBufferSize = 64 * 1024;

// An owned file descriptor, closed on destruction (errors ignored: callers that care call
// close() themselves).
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    void reset();
    // False (errno set) when the close reports an error.
    bool close(const FileCalls& calls = SystemFileCalls());

private:
    int fd_ = -1;
};

// Opens a regular file (reading or creating) and never anything else: a path that names a FIFO,
// a device, a socket or a directory is refused before it is opened, and the open itself does not
// block, so that such a file can never hang the program. Invalid Fd (errno set: EISDIR for a
// directory, ENXIO for any other file that is not a regular one) on failure.
// knownRegular: the caller has just seen a regular file (no link) under the path, which saves
// the check before the open; the check after it is made all the same. status, where given,
// receives the opened file's status from that check.
Fd OpenRegularFile(const std::string& hostPath, int flags, mode_t mode = 0666,
                   bool knownRegular = false, struct stat* status = nullptr,
                   const FileCalls& calls = SystemFileCalls());

// HostPath, and whether the whole path named a regular file as it was written (not through a
// symbolic link), as the lookup found it on its way.
std::string HostPathOfFile(const std::string& dosPath, bool& regularAsWritten);

// The read-only attribute of a file or directory (st: its status, links followed): set when its
// owner may not write it (chmod a-w, a mark that holds for root as well) or when this user may
// not.
bool IsReadOnly(int dirFd, const char* name, const struct stat& st);

// Writes all bytes, retrying interrupted and partial writes; false (errno set) on failure.
bool WriteAll(int fd, const char* data, size_t size, const FileCalls& calls = SystemFileCalls());

// Output gathered into blocks of kBufferSize bytes, each written whole with one call. A new file
// then grows by whole pages, which the kernel writes back to the disk far faster than writes that
// end inside a page.
class BlockWriter {
public:
    explicit BlockWriter(const FileCalls& calls = SystemFileCalls()) : calls_(calls) {}
    // Both return false (errno set) when a write fails.
    bool append(int fd, const char* data, size_t size);
    bool flush(int fd);  // writes what is gathered

private:
    const FileCalls& calls_;
    std::unique_ptr<char[]> block_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    size_t used_ = 0;
};

// One read, retrying an interrupted one; -1 (errno set) on failure.
ssize_t ReadSome(int fd, char* data, size_t size);

// The state that tells this version of a file from another (platform::FileState).
FileState StateOf(const struct stat& st);

// The access of the open file whose status is st; false (errno set) when its attributes cannot
// be read.
bool ReadAccess(int fd, const struct stat& st, FileAccess& access);

// Gives a new file (fd) the access of the file it replaces: the owner where the system allows
// it, the group where this user belongs to it, the permission bits and every extended attribute
// (the ACL among them). False, with error set, when a step fails or when what could not be kept
// would give any user other rights than the access gave (EPERM): the old and the new owner, the
// members of the old and of the new group, users and groups named in the ACL, and everyone else.
bool GiveAccess(int fd, const FileAccess& access, int& error);

// A digest of bytes, continued from an earlier one (start from 0): what tells one content of a
// file's first bytes from another.
uint64_t Digest(uint64_t digest, const char* data, size_t size);

// The path that the open file has now, for messages (what the system knows of it).
std::string PathOfOpenFile(int fd);

// The directory of a host path's file, to open: "." for a bare name.
std::string DirectoryToOpen(const std::string& hostPath);

}  // namespace platform::io
