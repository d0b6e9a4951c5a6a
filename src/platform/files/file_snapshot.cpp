#include "platform/files/file_snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/files/dos_io.h"

namespace platform {

namespace {

bool Unchanged(const FileSnapshot& snapshot) {
    struct stat st {};
    return snapshot.present && ::stat(snapshot.hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           io::StateOf(st) == snapshot.state;
}

bool ReadWhole(FileSnapshot& snapshot, const std::string& dosPath) {
    bool regular = false;
    snapshot.hostPath = io::HostPathOfFile(dosPath, regular);
    struct stat st {};
    const io::Fd fd = io::OpenRegularFile(snapshot.hostPath, O_RDONLY, 0666, regular, &st);
    if (!fd) return false;
    // The version of this status, read up to its size: a file changed after it (grown, say)
    // is in another state by then, and the next look reads it again.
    const auto size = static_cast<size_t>(st.st_size);
    const std::shared_ptr<char[]> data = std::make_shared_for_overwrite<char[]>(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = io::ReadSome(fd.get(), data.get() + done, size - done);
        if (got < 0) return false;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    snapshot.data = data;
    snapshot.size = done;
    snapshot.state = io::StateOf(st);
    return true;
}

}  // namespace

bool Refresh(FileSnapshot& snapshot, const std::string& dosPath) {
    if (Unchanged(snapshot)) return true;
    snapshot.present = ReadWhole(snapshot, dosPath);
    if (!snapshot.present) snapshot = FileSnapshot{};
    return snapshot.present;
}

}  // namespace platform
