// Who may change a replaced file: a new file takes the old one's owner, group and mode.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/dos_io.h"

namespace platform::io {
namespace {

constexpr mode_t kPermissionBits = 0777;

// The read, write and search bits of one class (owner 6, group 3, others 0), as 0 to 7.
mode_t Rights(mode_t mode, int shift) { return (mode >> shift) & 7; }

// Whether the user is a member of the group, by their primary group or a supplementary one.
// A user the system does not know belongs to no group.
bool BelongsTo(uid_t user, gid_t group) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return false;
    if (entry.pw_gid == group) return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) return false;
    }
    groups.resize(static_cast<size_t>(count));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Whether a file that now has the owner and group of `now` and the mode of `target` still gives
// everyone what `target` gave them.
bool TakesNoRight(const struct stat& target, const struct stat& now) {
    const mode_t mode = target.st_mode;
    const mode_t owner = Rights(mode, 6), group = Rights(mode, 3), others = Rights(mode, 0);
    // Members of a group that is not kept have only what everybody has.
    if (now.st_gid != target.st_gid && (group & ~others) != 0) return false;
    if (now.st_uid != target.st_uid && target.st_uid != 0) {
        const mode_t left = BelongsTo(target.st_uid, now.st_gid) ? group : others;
        if ((owner & ~left) != 0) return false;
    }
    return true;
}

}  // namespace

FileState StateOf(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool KeepAccess(int fd, const struct stat& target, int& error) {
    // Only root may give a file away; anyone may give it a group they belong to.
    if (::fchown(fd, target.st_uid, target.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        error = errno;
        return false;
    }
    if (!TakesNoRight(target, now)) {
        error = EPERM;
        return false;
    }
    if (::fchmod(fd, target.st_mode & kPermissionBits) != 0) {
        error = errno;
        return false;
    }
    return true;
}

}  // namespace platform::io
