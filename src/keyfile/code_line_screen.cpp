#include "keyfile/code_line_screen.h"

namespace keyfile {

// The screen itself comes with the code line maintenance; until then the main menu's item 6
// reaches this entry point and returns at once.
void CodeLineScreen(App&) {}

}  // namespace keyfile
