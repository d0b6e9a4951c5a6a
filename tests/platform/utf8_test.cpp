/*
 * Checks UTF-8 decoding against a table of valid and malformed byte strings, then encoding against
 * known bytes. Each table row becomes its own test: an empty fault means the text must decode to
 * the given characters, otherwise the reported fault must begin with the given words. The encoding
 * test finally feeds its bytes back to the decoder.
 */
#include "platform/files/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::DecodeUtf8;

// For a malformed row the characters are left empty and aren't compared.
struct Utf8Case {
    std::string name;
    std::string bytes;
    std::u32string characters;  // what a valid text decodes to
    std::string fault;          // the start of the fault; empty: valid
};

// Carries only the row; there is no state shared between cases.
class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, TakesValidTextAndRefusesEveryMalformedForm) {
    // The namespace is spelled out because the fixture has the same name as the result type.
    const platform::Utf8Decoding got = DecodeUtf8(GetParam().bytes);
    if (GetParam().fault.empty()) {
        EXPECT_TRUE(got.valid()) << got.fault;
        EXPECT_EQ(got.characters, GetParam().characters);
    } else {
        // Only the beginning is compared, so a row may leave out the byte position. If malformed
        // text were accepted, the empty fault would not match either.
        EXPECT_EQ(got.fault.substr(0, GetParam().fault.size()), GetParam().fault) << got.fault;
    }
}

// Positions count from 1 and name the byte where the bad character starts: "ab\x80" fails at byte
// 3, "\xc3\xc4" at byte 1. The rows sit at the limits: ED A0 80 would be U+D800 and ED BF BF
// U+DFFF, F4 90 80 80 would be U+110000, and F0 8F BF BF spells U+FFFF, which fits in three bytes.
// Row names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    ::testing::Values(
        Utf8Case{"Ascii", "a/z", U"a/z", ""},
        Utf8Case{"EveryLength", "\xc3\xa4\xe2\x94\x80\xf0\x9f\x98\x80", U"\u00e4\u2500\U0001F600",
                 ""},
        Utf8Case{"LargestOfEachLength", "\x7f\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf",
                 U"\u007f\u07ff\uffff\U0010FFFF", ""},
        Utf8Case{"EmptyText", "", U"", ""},
        Utf8Case{"OverlongSlashInTwoBytes", "a\xc0\xaf", U"", "an overlong form at byte 2"},
        Utf8Case{"OverlongNulInTwoBytes", "\xc0\x80", U"", "an overlong form"},
        Utf8Case{"OverlongInThreeBytes", "\xe0\x80\xaf", U"", "an overlong form"},
        Utf8Case{"OverlongInFourBytes", "\xf0\x8f\xbf\xbf", U"", "an overlong form"},
        Utf8Case{"FirstSurrogate", "\xed\xa0\x80", U"", "a surrogate"},
        Utf8Case{"LastSurrogate", "\xed\xbf\xbf", U"", "a surrogate"},
        Utf8Case{"BeyondTheLastCharacter", "\xf4\x90\x80\x80", U"", "a value beyond U+10FFFF"},
        Utf8Case{"StrayContinuationByte", "ab\x80", U"",
                 "a byte that starts no character at byte 3"},
        Utf8Case{"FiveByteLead", "\xf8\x88\x80\x80\x80", U"", "a byte that starts no character"},
        Utf8Case{"CutShortAtTheEnd", "\xe2\x94", U"", "a character cut short"},
        Utf8Case{"CutShortByAnAsciiByte", "\xe2x\x80", U"", "a character cut short"},
        // Latin-1 text: a lead byte is no continuation byte, whatever its high bit says.
        Utf8Case{"Latin1AfterALeadByte", "\xc3\xc4", U"", "a character cut short at byte 1"},
        Utf8Case{"LeadByteAsTheLastContinuation", "\xe2\x94\xc4", U"",
                 "a character cut short at byte 1"}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(Utf8Encoding, EveryLengthDecodesBack) {
    const std::u32string characters = U"a\u00e4\u2500\U0001F600\U0010FFFF";
    std::string bytes;
    for (const char32_t c : characters) platform::AppendUtf8(bytes, c);
    // Comparing with fixed bytes first keeps an encoder mistake from being hidden by a matching
    // one in the decoder. The lengths are 1, 2, 3, 4 and 4 bytes.
    EXPECT_EQ(bytes, "a\xc3\xa4\xe2\x94\x80\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf");
    EXPECT_EQ(DecodeUtf8(bytes).characters, characters);
}

}  // namespace
