#pragma once
// The main menu and the key file choice.
#include <cstdint>
#include <string>

#include "app.h"

namespace keyfile {

void MainMenu(App& app);

}  // namespace keyfile
