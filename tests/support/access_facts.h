#pragma once
// Everything that says who may use a file, as the tests compare it before and after a change:
// owner, group, mode, the ACL as getfacl shows it, and the attribute user.note.
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

namespace testsupport {

// What the shell command writes to its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

struct Access {
    uid_t owner;
    gid_t group;
    mode_t mode;
    std::string acl, note;
    bool operator==(const Access&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Access& a) {
    return out << a.owner << ":" << a.group << " 0" << std::oct << a.mode << std::dec << " ["
               << a.acl << "] note=" << a.note;
}

inline Access AccessOf(const std::filesystem::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    char note[64] = {};
    const ssize_t n = ::getxattr(file.c_str(), "user.note", note, sizeof note);
    return {
        st.st_uid, st.st_gid, st.st_mode & 07777,
        CommandOutput("getfacl --omit-header --absolute-names --numeric '" + file.string() + "'"),
        n > 0 ? std::string(note, static_cast<size_t>(n)) : ""};
}

}  // namespace testsupport
