#pragma once
// File calls that act as another user between a rewrite's last look at the key file and its
// rename: right before the rename, a symbolic link to swapTo is put under the key file's name
// (once; swapTo is emptied then).
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/file_calls.h"

namespace testsupport {

inline std::string& SwapTo() {
    static std::string target;
    return target;
}

inline const platform::FileCalls& SwappingBeforeTheRename() {
    static const platform::FileCalls calls = [] {
        platform::FileCalls swapping = platform::SystemFileCalls();
        swapping.renameat = [](int dir, const char* from, const char* to, unsigned flags) {
            if (!SwapTo().empty()) {
                EXPECT_EQ(::symlinkat(SwapTo().c_str(), dir, "SWAP.KEY"), 0);
                EXPECT_EQ(::renameat(dir, "SWAP.KEY", dir, to), 0);
                SwapTo().clear();
            }
            return platform::SystemFileCalls().renameat(dir, from, to, flags);
        };
        return swapping;
    }();
    return calls;
}

}  // namespace testsupport
