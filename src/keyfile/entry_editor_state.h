#pragma once
// The state of one run of the entry editor, shared by the form and the kind-dependent items.
#include <optional>
#include <string>

#include "app.h"
#include "keyfile/key_file.h"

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
    std::string mainText;  // the edited form (kind A: the escape form)
    std::string secondText;
    std::string firstPart, secondPart;  // kind P
    int listNumber = 0;                 // kind L; kept when the state is reset
    std::string previewLine;
    LineTable entryTable;
};

// Empties the entry as when the editor opens; the entry number and the list number stay.
void ResetEntryEditorState(EntryEditorState& state);

// Small helpers of the entry screens.
// A typed value as a decimal number: digits between optional blanks; nullopt when it is none.
std::optional<int> DecimalValue(const std::string& text);
// The same, 0 when the text is not a number.
int NumberOf(const std::string& text);
std::string TwoDigits(int number);
// The alarm and a numbered message in the message line.
void Refuse(App& app, int16_t message);
// Closes the pick list in window slot 5 and gives the text window the whole screen again.
void ClosePickList(App& app);

}  // namespace keyfile
