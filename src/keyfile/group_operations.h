#pragma once
// Item 1 of the group screen (choose or create a group) and the deletion of the chosen group.
#include "app.h"
#include "keyfile/model_names.h"

namespace keyfile {

// Mode 1 asks for the number of a new group and appends the group at once; modes 2 and 3 choose
// an existing group from the list.
void ChooseGroup(App& app, int mode);
// Removes the group of the current group number: its separator line, its group line and its
// region. A key file left without any line is deleted and the current key file name emptied.
void DeleteGroup(App& app);
// After the file changed under the screen (an undo): the current group stays chosen while the
// file holds it, and comes back when the file holds it again; otherwise no group is chosen.
void ShowGroupAsTheFileHoldsIt(App& app);
// Opens the pick list of the key file's groups in the window slot: the new-group line (message
// 460) first when asked, then columns 3-4 of every group line in file order.
void ShowGroupList(App& app, int slot, bool withNewGroupLine);

}  // namespace keyfile
