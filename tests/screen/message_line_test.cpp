/*
 * Checks that ShowMessageLine writes to columns 1 to 50 of row 25 and nowhere else, and that Alarm
 * plays its tones without touching the screen. Each test starts from a fresh fixture whose cells
 * hold '.', so a cell that was not written can be told from a blanked one. The terminal's clock
 * and tone list stand in for real sound and time.
 */
#include "screen/message_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/video.h"

namespace {

using screentest::AttrRow;
using screentest::CharRow;
using namespace screen;
using Tone = platform::ScriptedTerminal::Tone;

TEST(MessageLine, EmptyTextClearsColumns1To50Only) {
    screentest::ScreenFixture f;
    ShowMessageLine(f.s, "an earlier message");
    ShowMessageLine(f.s, "");
    EXPECT_EQ(CharRow(f.pc(), 25), std::string(50, ' ') + std::string(30, '.'));
    EXPECT_EQ(AttrRow(f.pc(), 25), std::string(50, 'F') + std::string(30, '0'));
    EXPECT_EQ(CharRow(f.pc(), 24), std::string(80, '.'));
}

// Column 1 stays blank and columns 2 to 50 take 49 characters, so the last letter shown is the one
// at index 48, a 'W'.
TEST(MessageLine, TextFromColumn2CutTo49) {
    screentest::ScreenFixture f;
    std::string text;
    for (int i = 0; i < 60; ++i) text += static_cast<char>('A' + i % 26);
    ShowMessageLine(f.s, text);
    EXPECT_EQ(CharRow(f.pc(), 25), " " + text.substr(0, 49) + std::string(30, '.'));
    EXPECT_EQ(AttrRow(f.pc(), 25), std::string(50, 'F') + std::string(30, '0'));
    // Nothing ran on: no wrap into another row, no scroll.
    EXPECT_EQ(CharRow(f.pc(), 1), std::string(80, '.'));
    EXPECT_EQ(CharRow(f.pc(), 24), std::string(80, '.'));
}

TEST(MessageLine, ShortTextBlanksTheRestOfTheLine) {
    screentest::ScreenFixture f;
    ShowMessageLine(f.s, std::string(49, 'x'));
    ShowMessageLine(f.s, "File saved");
    // The blank and "File saved" fill 11 columns, 39 blanks remove the old text up to column 50,
    // and column 51 is untouched.
    EXPECT_EQ(CharRow(f.pc(), 25, 1, 51), " File saved" + std::string(39, ' ') + ".");
}

TEST(MessageLine, RestoresTheTextWindowAndLeavesNormalText) {
    screentest::ScreenFixture f;
    platform::PcScreen& pc = f.term.screen();
    pc.setWindow(10, 5, 40, 15);  // a pick list's area
    pc.gotoXY(3, 4);
    SetTextAttr(f.s, 0x5);
    ShowMessageLine(f.s, "Not found");
    EXPECT_EQ(pc.window(), (platform::TextWindow{10, 5, 40, 15}));
    // Unlike the window, the text colour is not given back: it ends as NormalText, whatever the
    // caller had set.
    EXPECT_EQ(pc.textAttr, f.s.colours[NormalText]);
    EXPECT_EQ(CharRow(f.pc(), 25, 1, 12), " Not found  ");
    // Text written afterwards still lands inside the narrowed window.
    pc.gotoXY(1, 1);
    pc.write("y");
    // Position (1, 1) counts from the window's corner, which is column 10, row 5 of the screen.
    EXPECT_EQ(f.pc().charAt(10, 5), 'y');
}

TEST(Alarm, FiveTonesOf100MsThenSilence) {
    screentest::ScreenFixture f;
    const std::vector<uint8_t> before = f.memory();
    f.term.clockMs = 1000;
    Alarm(f.s);
    // Each pair is a frequency and the clock time at which it starts; frequency 0 at 1500 switches
    // the sound off.
    EXPECT_EQ(f.term.tones,
              (std::vector<Tone>{
                  {523, 1000}, {659, 1100}, {784, 1200}, {659, 1300}, {523, 1400}, {0, 1500}}));
    EXPECT_EQ(f.term.clockMs, 1500);
    EXPECT_EQ(f.memory(), before);
}

}  // namespace
