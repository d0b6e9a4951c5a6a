#pragma once
// keyset's script: one change a line, in words. Words are parted by blanks or tabs; a word may be
// quoted, whole or in part, with "..." (in which \" and \\ stand for " and \) or '...' (taken as
// it stands), so that a value can hold blanks. A line whose first character other than a blank
// is "#", and a blank line, is a comment. The script is UTF-8; each character is taken as the code page 437
// byte that keyedit would store for it when typed.
#include <string>
#include <vector>

namespace keyset {

// One line of changes: where it stands, and its words as code page 437 bytes.
struct ScriptLine {
    std::string origin;  // "SCRIPT:LINE", for messages
    std::vector<std::string> words;
};

// Why a line cannot be read or a change cannot be made, with where it stands.
struct ScriptFault {
    std::string origin;
    std::string reason;
};

// The changes of a script's bytes, comments left out; origin is the script's name in messages.
// False, with the fault, at the first line that cannot be read (quotes left open, a byte that is
// not UTF-8, a character that code page 437 does not have).
// Lines are numbered from firstNumber.
bool ReadScript(const std::string& bytes, const std::string& origin, std::vector<ScriptLine>& lines,
                ScriptFault& fault, size_t firstNumber = 1);

// One line's words (before they are taken as code page 437), as ReadScript reads each line;
// false with the reason when a quote is not closed.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& reason);

}  // namespace keyset
