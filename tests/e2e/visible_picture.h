#pragma once
// What a pane shows, from its capture with colours (capture-pane -e), in one canonical form:
// every cell as its glyph with its colours and attributes, the same picture giving the same
// text however the program drew it. A blank shows only its background (and a glyph painted in
// its own background colour is such a blank). tmux's capture leaves out the background of
// cells that an erase operation painted: where the terminal's description offers erasing in a
// colour (bce, as xterm's does), blankBackgrounds must be false, and blanks are written as
// blanks alone.
#include <string>

namespace e2e {

std::string VisiblePicture(const std::string& capture, bool blankBackgrounds = false);

}  // namespace e2e
