#pragma once
// The group screen: mode 1 create, 2 delete, 3 edit the entries of a group.
#include "app.h"

namespace keyfile {

void GroupMaintenance(App& app, int mode);

}  // namespace keyfile
