#include "platform/terminal/pc_colours.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(PcColours, DepthFromTheTerminalAndNoColor) {
    struct Case {
        int colours;
        std::optional<std::string> noColor;
        ColourDepth depth;
    };
    const Case cases[] = {
        {256, std::nullopt, ColourDepth::Vga256},   {16777216, std::nullopt, ColourDepth::Direct},
        {16, std::nullopt, ColourDepth::Ansi16},    {8, std::nullopt, ColourDepth::Ansi8},
        {0, std::nullopt, ColourDepth::Monochrome}, {-1, std::nullopt, ColourDepth::Monochrome},
        {256, "1", ColourDepth::Monochrome},        {256, "", ColourDepth::Vga256},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseColourDepth(c.colours, c.noColor), c.depth) << c.colours;
    EXPECT_EQ(VideoModeFor(ColourDepth::Monochrome), 7);
    EXPECT_EQ(VideoModeFor(ColourDepth::Ansi8), 3);
}

TEST(PcColours, AnsiOrderSwapsTheBlueAndRedBits) {
    // PC: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 grey, +8 intense.
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), ansi[pc]) << pc;
}

TEST(PcColours, VgaShadesTakeTheNearestFixedEntries) {
    EXPECT_EQ(Nearest256(0, 0, 0), 16);
    EXPECT_EQ(Nearest256(255, 255, 255), 231);
    // The VGA palette (00, 55, AA, FF levels; brown AA5500) on the 256-colour cube and grey ramp:
    // AA is nearest cube level 175, 55 nearest 95; the greys AAAAAA and 555555 take ramp entries
    // 168 and 88. Never one of the themed first 16.
    const int vga256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(Vga256Colour(pc), vga256[pc]) << pc;
}

TEST(PcColours, CellStylesAtEachDepth) {
    // 0x1E: yellow on blue. 0x9F: intense white on blue with the blink bit (bright background).
    EXPECT_EQ(StyleOf(0x1E, ColourDepth::Ansi16), (CellStyle{11, 4}));
    EXPECT_EQ(StyleOf(0x9F, ColourDepth::Ansi16), (CellStyle{15, 12}));
    EXPECT_EQ(StyleOf(0x9F, ColourDepth::Vga256), (CellStyle{231, Vga256Colour(9)}));
    // Direct colours are the VGA shades themselves; black stays clear of the palette entries.
    EXPECT_EQ(StyleOf(0x71, ColourDepth::Direct), (CellStyle{0x0000AA, 0xAAAAAA}));
    EXPECT_EQ(StyleOf(0x0F, ColourDepth::Direct), (CellStyle{0xFFFFFF, 0x000100}));
    EXPECT_EQ(StyleOf(0xE6, ColourDepth::Direct), (CellStyle{0xAA5500, 0xFFFF55}));
    CellStyle boldYellow{3, 4};
    boldYellow.bold = true;
    EXPECT_EQ(StyleOf(0x1E, ColourDepth::Ansi8), boldYellow);
    EXPECT_EQ(StyleOf(0x9E, ColourDepth::Ansi8), boldYellow);  // no bright background on 8
}

// A glyph in its background's own colour shows as a blank where the depth shows it so.
TEST(PcColours, AGlyphInItsOwnBackgroundIsBlankWhereTheDepthShowsItSo) {
    struct Case {
        uint8_t attribute;
        ColourDepth depth;
        bool blank;
    };
    const Case cases[] = {
        {0x77, ColourDepth::Vga256, true},
        {0x77, ColourDepth::Ansi16, true},
        {0x77, ColourDepth::Ansi8, true},
        {0x11, ColourDepth::Vga256, true},
        {0x78, ColourDepth::Vga256, false},
        {0x7F, ColourDepth::Ansi16, false},
        // 8 colours: intense grey on grey is bold grey, which may show brighter.
        {0x7F, ColourDepth::Ansi8, false},
        // The blink bit brightens the background: intense grey on bright grey is the same.
        {0xFF, ColourDepth::Ansi16, true},
        {0xF7, ColourDepth::Ansi16, false},
        // The monochrome display keeps its own rules: grey on grey is a visible glyph there.
        {0x77, ColourDepth::Monochrome, false},
        {0x00, ColourDepth::Monochrome, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyleOf(c.attribute, c.depth).blank, c.blank)
            << static_cast<int>(c.attribute) << " at depth " << static_cast<int>(c.depth);
}

TEST(PcColours, MonochromeAttributes) {
    const auto mono = [](uint8_t a) { return StyleOf(a, ColourDepth::Monochrome); };
    EXPECT_EQ(mono(0x07), CellStyle{});
    EXPECT_TRUE(mono(0x0F).bold);
    EXPECT_TRUE(mono(0x70).reverse);
    EXPECT_TRUE(mono(0x01).underline);
    EXPECT_TRUE(mono(0x09).underline && mono(0x09).bold);
    EXPECT_TRUE(mono(0x00).blank);
    EXPECT_TRUE(mono(0x80).blank);
    EXPECT_EQ(mono(0x1E).foreground, -1);
}

}  // namespace
