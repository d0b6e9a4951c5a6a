#pragma once
// The entry editor for the current group: mode 1 insert, 2 delete, 3 change.
#include "app.h"

namespace keyfile {

void EntryEditor(App& app, int mode);

}  // namespace keyfile
