// The glyphs of the code page on a terminal that does not speak UTF-8.
#include "platform/terminal/glyph_spelling.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/files/cp437.h"

namespace {

using platform::EightBitSpellings;
using platform::Spelling;

constexpr const char* kXtermAlternate = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

std::optional<std::string> Latin1(char32_t c) {
    if (c >= 256) return std::nullopt;
    return std::string(1, static_cast<char>(c));
}
std::optional<std::string> Ascii(char32_t c) {
    if (c >= 128) return std::nullopt;
    return std::string(1, static_cast<char>(c));
}
// A character set that puts some characters at 0x80-0x9F, as KOI8-R does its box drawing.
std::optional<std::string> LowHigh(char32_t c) {
    if (c == U'\u2500' || c == U'\u00e4') return std::string("\x80");
    return Ascii(c);
}

TEST(GlyphSpelling, TheLocaleFirstThenLineDrawingThenAStandIn) {
    struct Case {
        char32_t glyph;
        const char* acsc;
        std::optional<std::string> (*locale)(char32_t);
        Spelling spelling;
    };
    const Case cases[] = {
        {U'\u00e4', kXtermAlternate, Latin1, {"\xe4"}},     // ä of the locale
        {U'\u00e4', kXtermAlternate, Ascii, {"a"}},         // a stand-in in ASCII
        {U'\u2500', kXtermAlternate, Latin1, {"q", true}},  // ─ drawn
        {U'\u2554', kXtermAlternate, Latin1, {"l", true}},  // ╔ drawn single
        {U'\u2551', kXtermAlternate, Ascii, {"x", true}},   // ║
        {U'\u2500', "", Latin1, {"-"}},                     // no alternate set
        {U'\u2588', kXtermAlternate, Latin1, {"#"}},        // █: xterm has no block
        {U'\u2588', "00", Latin1, {"0", true}},             // a terminal with one
        {U'\u2580', kXtermAlternate, Latin1, {"o", true}},  // ▀ as the top scan line
        {U'\u2584', kXtermAlternate, Latin1, {"s", true}},  // ▄ as the bottom one
        {U'\u2580', "", Latin1, {"#"}},
        {U'\u00b7', kXtermAlternate, Latin1, {"\xb7"}},      // · of the locale
        {U'\u00b7', kXtermAlternate, Ascii, {"~", true}},    // · as the bullet
        {U'\u2500', kXtermAlternate, LowHigh, {"q", true}},  // never a byte 0x80-0x9F
        {U'\u00e4', kXtermAlternate, LowHigh, {"a"}},
        {U'\u25ba', "", Ascii, {">"}},  // ►
        {U'A', "", Ascii, {"A"}},
    };
    for (const Case& c : cases) {
        const platform::Spellings spellings = EightBitSpellings(c.locale, c.acsc);
        EXPECT_EQ(spellings.at(c.glyph), c.spelling) << static_cast<int>(c.glyph);
    }
}

TEST(GlyphSpelling, EveryGlyphHasAPrintableSpellingAndNoneIsAControl) {
    for (const auto locale : {Latin1, Ascii, LowHigh}) {
        for (const char* acsc : {kXtermAlternate, ""}) {
            const platform::Spellings spellings = EightBitSpellings(locale, acsc);
            for (int byte = 0; byte < 256; ++byte) {
                const Spelling& s =
                    spellings.at(platform::Cp437ToUnicode(static_cast<uint8_t>(byte)));
                ASSERT_FALSE(s.bytes.empty()) << byte;
                for (const char c : s.bytes) {
                    const auto b = static_cast<unsigned char>(c);
                    EXPECT_TRUE(b >= 0x20 && b != 0x7F && (b < 0x80 || b >= 0xA0)) << byte;
                }
            }
        }
    }
}

}  // namespace
