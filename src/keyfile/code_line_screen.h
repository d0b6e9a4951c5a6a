#pragma once
// The code line screen: the code lines at the head of the key file.
#include <optional>
#include <string>
#include <vector>

#include "app.h"
#include "keyfile/menu_forms.h"
#include "keyfile/model_names.h"

namespace keyfile {

// The screen's state, emptied each time the screen is entered; nothing of it survives leaving.
struct CodeLineState {
    std::string currentCode;  // at most two characters; empty: no code chosen
    // At most 70 characters from the list or the prompt, 80 once a stored text was padded.
    std::string codeText;
    // The code lines of the key file in file order, as listed by the last ChooseCode: entry k
    // belongs to line k + 2 of the code list. Every code line is listed, however many there are.
    std::vector<std::string> codeLineTable;
    // The table entry of the code chosen from the list; none for a typed code.
    std::optional<size_t> listedLine;
};

// Runs until the user leaves with item 5 or Esc; window slot 3 is closed then. Called only when
// a key file is chosen.
void CodeLineScreen(App& app);
void PaintCodeLineForm(App& app, const CodeLineState& state);
// Defines the code line screen's window, before its form is painted.
void DefineCodeLineWindow(App& app);

}  // namespace keyfile
