#pragma once
// A small file read whole and kept, read again only once it has changed: a file that is looked
// up many times (the message files) costs one status query a look instead of an open, reads
// and a close, and a change or removal is seen at the next look all the same.
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/dos_files.h"

namespace platform {

struct FileSnapshot {
    bool present = false;  // the file could be opened when last looked at
    std::string hostPath;  // where it was read
    FileState state;       // of the version read
    // Filled by the read alone (never cleared first), and never changed after it: copies of the
    // snapshot share it.
    std::shared_ptr<const char[]> data;
    size_t size = 0;
    std::string_view bytes() const { return {data.get(), size}; }
};

// Brings the snapshot up to the file at the DOS path: kept where the file read last is still
// there in the same state, else read anew. False (the snapshot emptied) when the file cannot be
// opened or read.
bool Refresh(FileSnapshot& snapshot, const std::string& dosPath);

}  // namespace platform
