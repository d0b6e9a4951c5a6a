// Item 3 of the group screen in mode 2: the deletion of the chosen group.
#include "keyfile/group_operations.h"
#include "keyfile/screen_support.h"
#include "keyfile/undo.h"

namespace keyfile {

void DeleteGroup(App& app) {
    GroupDeletion deletion = model::DeleteGroup(KeyFilePathsOf(app), app.group.currentGroupNumber,
                                                RewriteSettingsOf(app));
    if (!Changed(app, deletion.outcome)) return;
    Remember(app, deletion.fileDeleted ? UndoEntry::Kind::FileDeleted : UndoEntry::Kind::Lines,
             kUndoneGroupDeletion, std::move(deletion.outcome.changes));
    if (deletion.fileDeleted) app.undoHistory.back().deletedFile = *deletion.fileDeleted;
    app.group.groupText.clear();
    if (deletion.fileDeleted) app.values.currentKeyFileName.clear();
}

}  // namespace keyfile
