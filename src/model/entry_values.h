#pragma once
// The values that the main texts of the entry kinds store: the escape form of kind A, the L list
// lookup, and the numbers and texts as the key file writes them. The entry editor and the
// command-line tools read entries through these; the kinds themselves are entry_kind_table.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/messages.h"

namespace model {

// The L list: its title, then one line per list number, each beginning with it in three characters.
inline constexpr int16_t kLListTitle = 550, kLListFirst = 551, kLListLast = 657;

// The whole text fields of an entry line, of which the screens show the first 70 characters:
// columns 24-103 (main text) and 105-184 (second text). A field the user leaves as it is keeps
// what the screens do not show.
std::string WholeMainText(std::string_view line);
std::string WholeSecondText(std::string_view line);

// The escape form of kind A: characters 0 to 26, and "#" itself, as "#" followed by the
// character 96 codes higher. Decoding takes a "#" that is not the last character together with
// the next one.
std::string EscapeForm(const std::string& stored);
std::string DecodeEscapeForm(const std::string& edited);

// The text of the L list line with list number n (message 550 + n, or the first message from
// 551 on that begins with n).
std::string LListText(const model::MessageFiles& files, int n);

// A decimal number: digits between optional blanks; nullopt when it is none.
std::optional<int> DecimalValue(const std::string& text);
// The same, 0 when the text is not a number.
int NumberOf(const std::string& text);
// The text without its trailing blanks.
std::string WithoutTrailingBlanks(const std::string& text);
// Two digits, with a leading zero below 10.
std::string TwoDigits(int number);

}  // namespace model
