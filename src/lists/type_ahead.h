#pragma once
// Type-ahead in a list: the characters typed within a second of each other are sought at the
// start of the lines, and the bar goes to the next line that begins with them.
#include <cstdint>
#include <optional>
#include <string>

#include "lists/list_lines.h"

namespace lists {

inline constexpr int64_t kTypeAheadPauseMs = 1000;  // a longer pause starts a new search

struct TypeAhead {
    std::string sought;  // small letters, no leading blanks
    int64_t lastKeyMs = 0;
};

// Whether a key is a character that type-ahead seeks.
inline bool IsTypeAheadCharacter(uint8_t key) { return key >= 32; }

// Adds the character typed at nowMs to what is sought and returns the number of the line for the
// bar: the first line, from the current line on and wrapping round, whose text (leading blanks
// left out, case ignored) begins with what is sought. A new search (the first character, or one
// after a pause) begins with the line after the current one, so that the same letter typed again
// goes on to the next line that begins with it; the current line is then its last candidate. A
// blank before any other character seeks nothing. nullopt when no line matches.
std::optional<int> TypeAheadLine(TypeAhead& t, uint8_t character, int64_t nowMs,
                                 const LineList& lines, int currentLine);
// What is sought is forgotten: the bar was moved otherwise.
inline void TypeAheadReset(TypeAhead& t) { t.sought.clear(); }

// Where the page goes when the bar goes to line n of a list of count lines with visibleRows
// rows: nullopt when the page shown (from topLine) holds line n; else the new top line, which
// keeps line n in the bar's row where it can and fills the page where the list has the lines.
std::optional<int> TopLineFor(int n, int topLine, int barRow, int count, int visibleRows);

}  // namespace lists
