// Who may use a replaced file: the new file takes the old one's owner, group, mode, ACL and other
// extended attributes, and is refused where a user would get other rights than the old one gave.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/dos_io.h"

namespace platform::io {
namespace {

constexpr mode_t kPermissionBits = 0777;
constexpr char kAclName[] = "system.posix_acl_access";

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

// A POSIX access ACL, or the three classes of the permission bits where the file has none (the
// mask then hides nothing). Rights are read, write and search bits, 0 to 7.
struct Acl {
    mode_t owner = 0, owningGroup = 0, others = 0, mask = 7;
    std::vector<std::pair<uint32_t, mode_t>> users, groups;  // named entries
};

// The ACL of the access: its system.posix_acl_access attribute (a version word, then entries of
// a 16-bit tag, 16-bit rights and a 32-bit id, little-endian) or its mode. False for an attribute
// that is not such an ACL.
bool AclOf(const FileAccess& access, Acl& acl) {
    acl.owner = (access.mode >> 6) & 7;
    acl.owningGroup = (access.mode >> 3) & 7;
    acl.others = access.mode & 7;
    const auto found = std::find_if(access.attributes.begin(), access.attributes.end(),
                                    [](const auto& a) { return a.first == kAclName; });
    if (found == access.attributes.end()) return true;
    const std::string& bytes = found->second;
    constexpr size_t kHeader = 4, kEntry = 8;
    if (bytes.size() < kHeader || (bytes.size() - kHeader) % kEntry != 0) return false;
    const auto word = [&](size_t at, size_t size) {
        uint32_t value = 0;
        for (size_t i = size; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    if (word(0, 4) != 2) return false;
    for (size_t at = kHeader; at < bytes.size(); at += kEntry) {
        const uint32_t tag = word(at, 2), id = word(at + 4, 4);
        const mode_t rights = word(at + 2, 2) & 7;
        switch (tag) {
            case 0x01: acl.owner = rights; break;
            case 0x02: acl.users.emplace_back(id, rights); break;
            case 0x04: acl.owningGroup = rights; break;
            case 0x08: acl.groups.emplace_back(id, rights); break;
            case 0x10: acl.mask = rights; break;
            case 0x20: acl.others = rights; break;
            default: return false;
        }
    }
    return true;
}

// The rights that the ACL gives the user on a file of that owner and group, as the kernel's
// check finds them: the owner's entry, a named user's, the union of the groups the user belongs
// to, or the others'.
mode_t RightsOf(uid_t user, uid_t owner, gid_t group, const Acl& acl) {
    if (user == owner) return acl.owner;
    for (const auto& [id, rights] : acl.users)
        if (id == user) return rights & acl.mask;
    bool member = false;
    mode_t rights = 0;
    if (BelongsTo(user, group)) {
        member = true;
        rights |= acl.owningGroup & acl.mask;
    }
    for (const auto& [id, groupRights] : acl.groups)
        if (BelongsTo(user, id)) {
            member = true;
            rights |= groupRights & acl.mask;
        }
    return member ? rights : acl.others;
}

// Whether a file of the access's ACL and mode, but of the owner and group that the new file now
// has, gives every user exactly the rights the old file gave. The old and the new owner are
// checked by name; the members of the old and the new group as classes, whoever they are: one
// that is in either group alone gets the owning group's rights in one file and those of the
// named groups they may belong to, or of the others, in the other; so a group that changes must
// give no more and no less than the others, and nothing that a named group does not give too.
// Root is not checked: the system lets root do anything whatever the rights say.
bool KeepsEveryRight(const FileAccess& was, uid_t owner, gid_t group, const Acl& acl) {
    for (const uid_t user : {static_cast<uid_t>(was.owner), owner})
        if (user != 0 &&
            RightsOf(user, was.owner, was.group, acl) != RightsOf(user, owner, group, acl))
            return false;
    if (group == was.group) return true;
    const mode_t members = acl.owningGroup & acl.mask;
    if (members != acl.others) return false;
    return std::all_of(acl.groups.begin(), acl.groups.end(),
                       [&](const auto& g) { return (members & ~(g.second & acl.mask)) == 0; });
}

// The names of the file's extended attributes (each ends with a NUL); false with errno set.
bool AttributeNames(int fd, std::vector<char>& names) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP ? (names.clear(), true) : false;
        names.resize(static_cast<size_t>(size));
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;  // grown meanwhile: asked again
    }
}

bool AttributeValue(int fd, const char* name, std::string& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

// Makes the new file's attributes those of the access: those it has beyond them (an ACL that the
// directory's default ACL gave it, say) removed, each of the access's set. A value that cannot
// be set but is there already (a security label that the system gave) is kept.
bool GiveAttributes(int fd, const FileAccess& access, int& error) {
    std::vector<char> names;
    if (!AttributeNames(fd, names)) {
        error = errno;
        return false;
    }
    for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        const bool kept = std::any_of(access.attributes.begin(), access.attributes.end(),
                                      [&](const auto& a) { return a.first == name; });
        if (!kept && ::fremovexattr(fd, name) != 0 && errno != ENODATA) {
            error = errno;
            return false;
        }
    }
    for (const auto& [name, value] : access.attributes) {
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0) continue;
        error = errno;
        std::string now;
        if (!AttributeValue(fd, name.c_str(), now) || now != value) return false;
    }
    return true;
}

}  // namespace

FileState StateOf(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool ReadAccess(int fd, const struct stat& st, FileAccess& access) {
    access = {st.st_uid, st.st_gid, static_cast<uint32_t>(st.st_mode & kPermissionBits), {}};
    std::vector<char> names;
    if (!AttributeNames(fd, names)) return false;
    for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        std::string value;
        if (!AttributeValue(fd, names.data() + at, value)) {
            if (errno == ENODATA) continue;  // removed meanwhile
            return false;
        }
        access.attributes.emplace_back(names.data() + at, std::move(value));
    }
    return true;
}

bool GiveAccess(int fd, const FileAccess& access, int& error) {
    Acl acl;
    if (!AclOf(access, acl)) {
        error = EPERM;  // rights this program cannot read are rights it cannot promise to keep
        return false;
    }
    // Only root may give a file away; anyone may give it a group they belong to.
    if (::fchown(fd, access.owner, access.group) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), access.group);
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        error = errno;
        return false;
    }
    if (!KeepsEveryRight(access, now.st_uid, now.st_gid, acl)) {
        error = EPERM;
        return false;
    }
    // The mode first: setting the ACL afterwards gives the group bits its mask.
    if (::fchmod(fd, access.mode) != 0) {
        error = errno;
        return false;
    }
    return GiveAttributes(fd, access, error);
}

}  // namespace platform::io
