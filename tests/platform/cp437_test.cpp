#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::Cp437ToUnicode;
using platform::UnicodeToCp437;

TEST(Cp437, GlyphsOfTheBytesTheScreensUse) {
    const std::pair<uint8_t, char32_t> cases[] = {
        {0x00, U' '},    {0x10, U'\u25BA'}, {0x1E, U'\u25B2'}, {0x1F, U'\u25BC'},
        {0x7F, U'\u2302'}, {'A', U'A'},     {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
        {0xC9, U'\u2554'}, {0xBC, U'\u255D'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'},
        {0xDC, U'\u2584'}, {0xFB, U'\u221A'}, {0x8E, U'\u00C4'}, {0xE1, U'\u00DF'},
        {0xFF, U'\u00A0'},
    };
    for (const auto& [byte, glyph] : cases) EXPECT_EQ(Cp437ToUnicode(byte), glyph) << int(byte);
}

TEST(Cp437, NoByteIsShownRawAndEveryGlyphIsDistinct) {
    std::set<char32_t> glyphs;
    for (int byte = 1; byte < 256; ++byte) {
        const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
        EXPECT_GE(glyph, U' ') << byte;
        EXPECT_NE(glyph, U'\x7F') << byte;
        glyphs.insert(glyph);
    }
    EXPECT_EQ(glyphs.size(), 255u);
}

TEST(Cp437, EveryByteButZeroRoundTrips) {
    for (int byte = 1; byte < 256; ++byte)
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(byte))), byte) << byte;
    EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
}

TEST(Cp437, CharactersOutsideTheCodePageAreRefused) {
    for (const char32_t c : {U'\u20AC', U'\u00C0', U'\u4E2D', U'\U0001F600'})
        EXPECT_FALSE(UnicodeToCp437(c).has_value()) << static_cast<uint32_t>(c);
}

}  // namespace
