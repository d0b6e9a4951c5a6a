#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/dos_io.h"

namespace platform {
namespace {

constexpr int kNameTries = 100;

// A new file beside the target, under the target's name followed by the process and a number,
// so that programs writing the same name at once never meet. Exclusive and without following a
// link: whatever already stands under such a name is left alone and the next number tried.
io::Fd CreateBeside(const std::string& hostTarget, mode_t mode, std::string& hostTemp,
                    const FileCalls& calls) {
    const std::string stem = hostTarget + "." + std::to_string(::getpid()) + ".";
    for (int k = 0; k < kNameTries; ++k) {
        hostTemp = stem + std::to_string(k);
        io::Fd fd(calls.open(hostTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             mode));
        if (fd || errno != EEXIST) return fd;
    }
    return io::Fd();
}

}  // namespace

bool ReplaceWholeFile(const std::string& host, const std::string& bytes, mode_t mode, int& error,
                      const FileCalls& calls) {
    std::string temp;
    io::Fd fd = CreateBeside(host, mode, temp, calls);
    if (!fd) {
        error = errno;
        return false;
    }
    const bool replaced = io::WriteAll(fd.get(), bytes.data(), bytes.size(), calls) &&
                          calls.fsync(fd.get()) == 0 && fd.close(calls) &&
                          calls.rename(temp.c_str(), host.c_str()) == 0;
    error = replaced ? 0 : errno;
    if (!replaced) ::unlink(temp.c_str());
    return replaced;
}

}  // namespace platform
