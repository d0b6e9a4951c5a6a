// Item 3 of the group screen in mode 2: the deletion of the chosen group.
#include "keyfile/group_operations.h"
#include "keyfile/screen_support.h"

namespace keyfile {

void DeleteGroup(App& app) {
    const GroupDeletion deletion =
        DeleteGroup(KeyFilePathsOf(app), app.group.currentGroupNumber, RewriteSettingsOf(app));
    if (!Changed(app, deletion.outcome)) return;
    app.group.groupText.clear();
    if (deletion.fileDeleted) app.values.currentKeyFileName.clear();
}

}  // namespace keyfile
