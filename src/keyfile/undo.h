#pragma once
// Taking back the changes this run made to the current key file, newest first.
#include <cstdint>
#include <vector>

#include "app.h"
#include "keyfile/model_names.h"
#include "model/key_file.h"
#include "model/undo_history.h"

namespace keyfile {

// Messages of the undo key: nothing to take back, and what each change taken back was.
inline constexpr int16_t kNothingToUndoMessage = 680;
inline constexpr int16_t kUndoneFlagSwitch = 681, kUndoneGroupCreation = 682,
                         kUndoneGroupDeletion = 683, kUndoneEntryStore = 684,
                         kUndoneEntryInsertion = 685, kUndoneEntryDeletion = 686,
                         kUndoneCodeLineStore = 687, kUndoneCodeLineDeletion = 688,
                         kUndoneKeyFileCreation = 689;

// Keeps a change made to the current key file so that it can be taken back.
void Remember(App& app, UndoEntry::Kind kind, int16_t undoneMessage,
              std::vector<LineChange> changes = {});

// Takes back the newest change this run made to the current key file (with no key file chosen:
// the deletion of an emptied file, which is chosen again; after the undo of a file's creation
// none is chosen). Only while the file is, around the change, as the change left it (see
// UndoChanges); otherwise nothing is written, the alarm and a message say that the file changed
// meanwhile, and the change stays to be taken back. Whether a change was taken back; the message
// line says which.
bool UndoLastChange(App& app);

}  // namespace keyfile
