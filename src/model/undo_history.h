#pragma once
// The changes this run made to key files, oldest first, each with what it takes to take it back:
// the lines it replaced (not copies of the file).
#include <cstdint>
#include <string>
#include <vector>

#include "model/key_file.h"

namespace model {

struct UndoEntry {
    enum class Kind {
        Lines,        // a rewrite: its changes are taken back
        FileCreated,  // a new, empty key file: deleted again while it is empty
        FileDeleted,  // a rewrite that left the file empty, which was then deleted: made anew
    };
    Kind kind = Kind::Lines;
    KeyFilePaths paths;
    std::string keyFileName;    // as it was chosen, to choose a file brought back again
    int16_t undoneMessage = 0;  // what the message line says once the change is taken back
    std::vector<LineChange> changes;
    // FileDeleted: the file as it was deleted (its names, owner, group, mode and attributes).
    platform::DeletedFile deletedFile;
};

using UndoHistory = std::vector<UndoEntry>;

}  // namespace model
