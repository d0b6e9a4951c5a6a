#pragma once
// The code line screen: the code lines at the head of the key file.
#include "app.h"

namespace keyfile {

void CodeLineScreen(App& app);

}  // namespace keyfile
