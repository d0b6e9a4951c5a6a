#pragma once
// How a terminal whose character set is not UTF-8 shows the code page's glyphs: in the locale's
// own characters where it has them, frames and blocks in the line drawing of the terminal's
// alternate character set, and what neither holds as a plain ASCII stand-in.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform {

struct Spelling {
    std::string bytes;       // what the terminal is sent
    bool alternate = false;  // in the alternate character set (smacs ... rmacs)
    bool operator==(const Spelling&) const = default;
};
using Spellings = std::unordered_map<char32_t, Spelling>;

// The locale's bytes of a character; nullopt where its character set has none.
using LocaleBytes = std::function<std::optional<std::string>(char32_t)>;

// A spelling for each glyph of code page 437. acsc is the description's table of the alternate
// set (pairs of the VT100 line-drawing character and the terminal's own), empty where the
// terminal has no alternate set. A byte 0x80 to 0x9F is never sent: an 8-bit terminal reads it
// as a control (one of them sets a tab stop).
Spellings EightBitSpellings(const LocaleBytes& locale, const std::string& acsc);

// The locale's bytes of a character as the C library converts it (LC_CTYPE).
std::optional<std::string> CurrentLocaleBytes(char32_t character);

}  // namespace platform
