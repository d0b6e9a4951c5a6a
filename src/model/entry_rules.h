#pragma once
// The rules by which the entry editor and the code line screen accept values and build the
// lines they store: the ranges of the numbers, the characters a key file keeps, the two parts of
// kind P, the stored form of kind A and of a new code. The screens and keyset take them from here.
#include <string>
#include <utility>

#include "model/key_file.h"

namespace model {

inline constexpr int kLastGroupNumber = 99;
inline constexpr int kLastEntryNumber = kLineTableSlots;  // the entries the editor addresses
inline constexpr int kEntryCodeCount = 20;                // entry codes "01" to "20"
// The widths of the prompts: a key file name (kind C) and a logo name, the one character of
// kind K, a text (second text, code text, kinds A and others), the parts of kind P.
inline constexpr int kNameWidth = 8, kCharacterWidth = 1, kTextWidth = kTextReadLength;
inline constexpr int kFirstPartWidth = 40, kSecondPartWidth = 30;
inline constexpr char kPartSeparator = ',';

// Whether a typed number is a group (1 to 99) or an entry number (1 to 40).
bool IsGroupNumber(int number);
bool IsEntryNumber(int number);

// The marker column of an entry line: "*" for the first mark, else "$" for the second, else "|".
char MarkerOf(bool firstMark, bool secondMark);

// Kind P: the text before its first "," and all of it after; without a "," the whole text is
// the second part.
std::pair<std::string, std::string> MainTextParts(const std::string& mainText);
// The main text of the two parts. A "," in the first part would split the text elsewhere when
// it is loaded again: such a first part is refused (FirstPartIsKept).
std::string JoinedParts(const std::string& firstPart, const std::string& secondPart);
bool FirstPartIsKept(const std::string& firstPart);

// Whether a stored text can be read back: character 13 would end its line and character 26 the
// file.
bool KeepsTheFileReadable(const std::string& stored);
// Kind A: the escape form decoded, in the 80 columns of the main text.
std::string StoredEscapedText(const std::string& edited);

// A new code: a blank followed by the typed character, a letter a to z in upper case.
std::string NewCode(char typed);

}  // namespace model
