#pragma once
// Items 1 to 3 of the code line screen: choose a code, store its text, delete its lines.
#include "app.h"
#include "keyfile/code_line_screen.h"
#include "keyfile/model_names.h"

namespace keyfile {

// After the file changed under the screen (an undo): the code lines as the file holds them, and
// the current code's text as its first line holds it (empty without one).
void ShowCodeAsTheFileHoldsIt(App& app, CodeLineState& state);
// Lets the user pick a code from the key file's code lines, or enter a new one.
void ChooseCode(App& app, CodeLineState& state);
// Asks for the text of the current code and stores its code line: in place of every line with
// the code, or else directly before the first group line (at the end of a file without one).
void EditCodeText(App& app, CodeLineState& state);
// Removes every code line with the current code; the code is no longer chosen afterwards.
void DeleteCode(App& app, CodeLineState& state);

}  // namespace keyfile
