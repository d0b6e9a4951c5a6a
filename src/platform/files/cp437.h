#pragma once
// Code page 437, the PC's text-mode character set, and Unicode.
#include <cstdint>
#include <optional>

namespace platform {

// The glyph a cell byte shows: the whole code page including the symbols of 0x01-0x1F and
// 0x7F; byte 0 shows as a blank.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte that shows the given character, if code page 437 holds it. A blank is 0x20, never 0.
std::optional<uint8_t> UnicodeToCp437(char32_t character);

// The byte of the small letter for a capital letter that code page 437 holds in both cases
// (A to Z and the capitals with accents); every other byte itself.
uint8_t Cp437Lower(uint8_t byte);

}  // namespace platform
