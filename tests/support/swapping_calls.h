#pragma once
// File calls that act as another user between a rewrite's last look at the key file and its
// rename: right before the rename, a symbolic link to SwapTo() is put under the key file's name
// (once; SwapTo() is emptied then), by SwapAsUser() where that is set (a child process of that
// user and group does it), by this process otherwise.
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/files/file_calls.h"

namespace testsupport {

inline std::string& SwapTo() {
    static std::string target;
    return target;
}

inline uid_t& SwapAsUser() {
    static uid_t user = 0;
    return user;
}

// Puts the link under the name; false when that fails.
inline bool PutLinkThere(int dir, const char* name) {
    if (SwapAsUser() == 0)
        return ::symlinkat(SwapTo().c_str(), dir, "SWAP.KEY") == 0 &&
               ::renameat(dir, "SWAP.KEY", dir, name) == 0;
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t user = SwapAsUser();
        const bool done = ::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 &&
                          ::setresuid(user, user, user) == 0 &&
                          ::symlinkat(SwapTo().c_str(), dir, "SWAP.KEY") == 0 &&
                          ::renameat(dir, "SWAP.KEY", dir, name) == 0;
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline const platform::FileCalls& SwappingBeforeTheRename() {
    static const platform::FileCalls calls = [] {
        platform::FileCalls swapping = platform::SystemFileCalls();
        swapping.renameat = [](int dir, const char* from, const char* to, unsigned flags) {
            if (!SwapTo().empty()) {
                EXPECT_TRUE(PutLinkThere(dir, to));
                SwapTo().clear();
            }
            return platform::SystemFileCalls().renameat(dir, from, to, flags);
        };
        return swapping;
    }();
    return calls;
}

}  // namespace testsupport
