#include "platform/files/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Cp437Lower;
using platform::Cp437ToUnicode;
using platform::UnicodeToCp437;

// The published code page 437 glyphs, sixteen bytes a row; byte 0 shows as a blank, and the
// control codes and 0x7F show the PC's symbols for them.
const std::u32string kPublished[16] = {
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  U" !\"#$%&'()*+,-./", U"0123456789:;<=>?",
    U"@ABCDEFGHIJKLMNO", U"PQRSTUVWXYZ[\\]^_", U"`abcdefghijklmno",  U"pqrstuvwxyz{|}~⌂",
    U"ÇüéâäàåçêëèïîìÄÅ", U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  U"áíóúñÑªº¿⌐¬½¼¡«»",  U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧", U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  U"αßΓπΣσµτΦΘΩδ∞φε∩",  U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

char32_t Published(int byte) { return kPublished[byte / 16].at(byte % 16); }

TEST(Cp437, EveryByteShowsThePublishedGlyph) {
    for (const std::u32string& row : kPublished) ASSERT_EQ(row.size(), 16u);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(static_cast<uint32_t>(Cp437ToUnicode(static_cast<uint8_t>(byte))),
                  static_cast<uint32_t>(Published(byte)))
            << "byte " << byte;
}

// What a text compiler stores for a character, and what a typed character becomes.
TEST(Cp437, EveryPublishedGlyphIsStoredAsItsByte) {
    for (int byte = 1; byte < 256; ++byte)
        EXPECT_EQ(UnicodeToCp437(Published(byte)), byte) << "byte " << byte;
    EXPECT_EQ(UnicodeToCp437(U' '), 0x20);  // never 0, which shows the same
}

TEST(Cp437, CharactersOutsideTheCodePageAreRefused) {
    for (const char32_t c : {U'\u20AC', U'\u00C0', U'\u4E2D', U'\U0001F600'})
        EXPECT_FALSE(UnicodeToCp437(c).has_value()) << static_cast<uint32_t>(c);
}

TEST(Cp437, SmallLettersOfTheCapitals) {
    const std::vector<std::pair<uint8_t, uint8_t>> pairs = {
        {'A', 'a'},   {'Z', 'z'},   {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82},
        {0x92, 0x91}, {0x80, 0x87}, {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4}};
    for (const auto& [capital, small] : pairs) {
        EXPECT_EQ(Cp437Lower(capital), small) << int{capital};
        EXPECT_EQ(Cp437Lower(small), small) << int{small};
    }
    // No small letter in the code page, or no letter: the byte itself.
    for (const uint8_t byte : {uint8_t{0}, uint8_t{'1'}, uint8_t{'@'}, uint8_t{'['}, uint8_t{0xE2},
                               uint8_t{0xE1}, uint8_t{0xFF}})
        EXPECT_EQ(Cp437Lower(byte), byte) << int{byte};
}

}  // namespace
