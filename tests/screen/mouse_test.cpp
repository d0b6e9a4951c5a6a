/*
 * Checks how the mouse layer decides whether a mouse is in use, and how it turns driver answers
 * into cell positions. MouseInit comes first in each test, since its result decides whether
 * MouseState, MouseShow and MouseHide reach the driver at all. DriverSpy counts the calls and
 * returns preset pixels and buttons; the last test uses the plain scripted terminal, where each
 * MouseState call takes the next queued event.
 */
#include "screen/mouse.h"

#include <gtest/gtest.h>

#include "platform/terminal/scripted_terminal.h"
#include "screen/cell_picture.h"

namespace {

using namespace screen;

// Counts the driver services that the mouse layer asks for, and answers pixel positions as given.
class DriverSpy : public platform::ScriptedTerminal {
public:
    int resets = 0, textCursors = 0;
    uint16_t screenMask = 0, cursorMask = 0;
    uint16_t buttons = 0;
    int pixelX = 0, pixelY = 0;

    // The answer is the inherited mousePresent, so a test that wants no mouse must clear it before
    // MouseInit.
    bool mouseReset() override {
        ++resets;
        return mousePresent;
    }
    void mouseDefineTextCursor(uint16_t screen, uint16_t cursor) override {
        ++textCursors;
        screenMask = screen;
        cursorMask = cursor;
    }
    uint16_t mouseGetState(int& x, int& y) override {
        x = pixelX;
        y = pixelY;
        return buttons;
    }
};

struct MouseFixture {
    // term and values stand before s because members are initialised in this order and s is built
    // from both.
    DriverSpy term;
    ProgramValues values;
    ScreenLib s{term, values};
};

TEST(MouseInit, SwitchedOffNeverAsksTheDriver) {
    MouseFixture f;
    // A button is held down, so the 0 expected below shows that the driver's state is not passed
    // on.
    f.term.buttons = platform::kLeftButton;
    MouseInit(f.s, false);
    EXPECT_EQ(f.term.resets, 0);
    EXPECT_EQ(f.term.textCursors, 0);
    int column = 7, row = 9;
    EXPECT_EQ(MouseState(f.s, column, row), 0);
    // With the mouse off, the caller's column and row keep the values they came in with.
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 9);
    MouseShow(f.s);
    MouseHide(f.s);
    EXPECT_EQ(f.term.mouseShows + f.term.mouseHides, 0);
}

TEST(MouseInit, NoMouseMeansKeyboardOnly) {
    MouseFixture f;
    f.term.mousePresent = false;
    f.term.buttons = platform::kLeftButton;
    MouseInit(f.s, true);
    // Unlike the switched-off case, the driver is asked once, and its "no" keeps the mouse out of
    // use.
    EXPECT_EQ(f.term.resets, 1);
    EXPECT_FALSE(f.s.mouse.inUse);
    EXPECT_EQ(f.term.textCursors, 0);
    int column = 1, row = 1;
    EXPECT_EQ(MouseState(f.s, column, row), 0);
    MouseShow(f.s);
    EXPECT_EQ(f.term.mouseShows, 0);
}

TEST(MouseInit, MouseInUseDefinesTheInvertingTextCursor) {
    MouseFixture f;
    MouseInit(f.s, true);
    EXPECT_TRUE(f.s.mouse.inUse);
    EXPECT_EQ(f.term.textCursors, 1);
    // A text cursor cell becomes (cell AND screen mask) XOR cursor mask, with the attribute in the
    // high byte. The character is kept, the two high-order colour bits are cleared and the rest
    // inverted: attribute 1F becomes 17, then 60.
    EXPECT_EQ(f.term.screenMask, 0x77FF);
    EXPECT_EQ(f.term.cursorMask, 0x7700);
    MouseShow(f.s);
    MouseHide(f.s);
    MouseHide(f.s);
    EXPECT_EQ(f.term.mouseShows, 1);
    // Both hides reach the driver; the second is not dropped because the pointer is already
    // hidden.
    EXPECT_EQ(f.term.mouseHides, 2);
}

struct PixelCase {
    int pixelX, pixelY, column, row;
};

// A cell is 8 by 8 pixels and cells count from 1, so column = x / 8 + 1 with the remainder
// dropped: 632 and 639 both give 80, while y 15 gives row 2.
TEST(MouseState, PixelsToCells) {
    for (const PixelCase& c :
         {PixelCase{0, 0, 1, 1}, PixelCase{632, 192, 80, 25}, PixelCase{7, 15, 1, 2},
          PixelCase{8, 8, 2, 2}, PixelCase{639, 199, 80, 25}}) {
        MouseFixture f;
        MouseInit(f.s, true);
        // Some button has to be down, as the position is not updated otherwise.
        f.term.buttons = platform::kRightButton;
        f.term.pixelX = c.pixelX;
        f.term.pixelY = c.pixelY;
        int column = 0, row = 0;
        EXPECT_EQ(MouseState(f.s, column, row), platform::kRightButton);
        EXPECT_EQ(column, c.column) << "pixel x " << c.pixelX;
        EXPECT_EQ(row, c.row) << "pixel y " << c.pixelY;
    }
}

TEST(MouseState, ButtonCombinationsComeAsTheyAre) {
    MouseFixture f;
    MouseInit(f.s, true);
    int column = 0, row = 0;
    for (const uint16_t buttons :
         {uint16_t{3}, uint16_t{5}, uint16_t{6}, uint16_t{7}, uint16_t{4}}) {
        f.term.buttons = buttons;
        EXPECT_EQ(MouseState(f.s, column, row), buttons);
    }
}

TEST(MouseState, PositionIsKeptWhileNoButtonIsDown) {
    // Through the scripted terminal's own driver: press at (10, 5), drag to (12, 6), release at
    // (30, 20). The release reports no button and the last held position stays.
    platform::ScriptedTerminal term;
    // Positions in the script are cells, not pixels: (10, 5) comes back as (10, 5).
    term.mouse(platform::kLeftButton, 10, 5).mouse(platform::kLeftButton, 12, 6).mouse(0, 30, 20);
    ProgramValues values;
    ScreenLib s{term, values};
    MouseInit(s, true);
    int column = 0, row = 0;
    EXPECT_EQ(MouseState(s, column, row), platform::kLeftButton);
    EXPECT_EQ(std::pair(column, row), std::pair(10, 5));
    EXPECT_EQ(MouseState(s, column, row), platform::kLeftButton);
    EXPECT_EQ(std::pair(column, row), std::pair(12, 6));
    EXPECT_EQ(MouseState(s, column, row), 0);
    EXPECT_EQ(std::pair(column, row), std::pair(12, 6));
}

}  // namespace
