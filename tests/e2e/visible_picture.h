#pragma once
// What a pane shows, from its capture with colours (capture-pane -e), in one canonical form:
// every cell as its glyph with its colours and attributes, the same picture giving the same
// text however the program drew it. A blank shows only its background, and tmux's capture
// leaves out the background of cells that an erase operation painted, so blanks are written
// as blanks alone.
#include <string>

namespace e2e {

std::string VisiblePicture(const std::string& capture);

}  // namespace e2e
