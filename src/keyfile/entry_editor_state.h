#pragma once
// The state of one run of the entry editor, shared by the form and the kind-dependent items.
#include <optional>
#include <string>

#include "app.h"
#include "keyfile/model_names.h"
#include "keyfile/screen_support.h"
#include "model/key_file.h"

namespace keyfile {

inline constexpr int kInsertMode = 1, kDeleteEntryMode = 2, kChangeMode = 3;

struct EntryEditorState {
    int mode = kInsertMode;
    int entryNumber = 0;          // 1 to 40; kept when the state is reset
    std::string entryNumberText;  // two digits; empty = no entry chosen
    char entryKind = ' ';         // a blank = no kind chosen
    std::string kindDescription;
    bool firstMark = false, secondMark = false;
    std::string entryCode = "  ";  // "01" to "20", or two blanks
    std::string codeLabel;
    std::string freeField;
    std::string logoField;
    // A loaded text holds its whole field, all 80 columns; a prompt shows and edits the first 70
    // and keeps the rest when its value is confirmed as it stands.
    std::string mainText;  // the edited form (kind A: the escape form)
    std::string secondText;
    std::string firstPart, secondPart;  // kind P: either side of the first ","
    int listNumber = 0;                 // kind L; kept when the state is reset
    // Kind L: the entry has a list number (loaded or chosen), stored whatever its list line
    // reads; a blank one, or none since the kind was chosen, is stored blank.
    bool listNumberHeld = false;
    std::string previewLine;
    LineTable entryTable;
};

// Empties the entry as when the editor opens; the entry number and the list number stay.
void ResetEntryEditorState(EntryEditorState& state);

}  // namespace keyfile
