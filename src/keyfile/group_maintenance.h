#pragma once
// The group screen: mode 1 create, 2 delete, 3 edit the entries of a group.
#include "app.h"
#include "keyfile/menu_forms.h"
#include "keyfile/model_names.h"

namespace keyfile {

inline constexpr int kCreateMode = 1, kDeleteMode = 2, kEditMode = 3;

// Runs until the user leaves the screen. A deletion that leaves the key file without any line
// deletes the file and empties the current key file name.
void GroupMaintenance(App& app, int mode);
void PaintGroupForm(App& app, int mode);
// Defines the group screen's window, before its form is painted.
void DefineGroupWindow(App& app);

}  // namespace keyfile
