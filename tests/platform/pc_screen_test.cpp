#include "platform/terminal/pc_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/scripted_terminal.h"

namespace {

using platform::PcScreen;

std::string Row(const PcScreen& pc, int row, int from, int to) {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(pc.charAt(c, row));
    return s;
}

TEST(PcScreen, WritesAtTheCursorInTheTextAttribute) {
    PcScreen pc;
    pc.textAttr = 0x1E;
    pc.gotoXY(5, 3);
    pc.write("ab");
    EXPECT_EQ(Row(pc, 3, 5, 6), "ab");
    EXPECT_EQ(pc.attrAt(5, 3), 0x1E);
    EXPECT_EQ(pc.attrAt(7, 3), 7);
    EXPECT_EQ(pc.whereX(), 7);
}

TEST(PcScreen, WrapsAtTheWindowEdgeAndScrollsOnTheLastRow) {
    PcScreen pc;
    pc.setWindow(10, 5, 13, 6);             // 4 columns, 2 rows
    pc.write("abcdefgh");                   // fills both rows; the cursor wraps past the end
    EXPECT_EQ(Row(pc, 5, 10, 13), "efgh");  // the first row scrolled away
    EXPECT_EQ(Row(pc, 6, 10, 13), "    ");
    EXPECT_EQ(pc.cursorColumn(), 10);
    EXPECT_EQ(pc.cursorRow(), 6);
    EXPECT_EQ(pc.charAt(9, 5), ' ');  // nothing outside the window
}

TEST(PcScreen, LineEndOnTheLastRowScrollsTheWindowOnly) {
    PcScreen pc;
    pc.gotoXY(1, 25);
    pc.write("outside");
    pc.setWindow(1, 1, 80, 2);
    pc.writeLine("one");
    pc.writeLine("two");
    pc.write("three");
    EXPECT_EQ(Row(pc, 1, 1, 5), "two  ");
    EXPECT_EQ(Row(pc, 2, 1, 5), "three");
    EXPECT_EQ(Row(pc, 25, 1, 7), "outside");
}

// Texts read from files may hold any byte: bell, backspace, line feed and carriage return are
// cells like every other character.
TEST(PcScreen, ControlCharactersAreWrittenAsCells) {
    PcScreen pc;
    pc.gotoXY(1, 25);
    const std::string text(
        "A\x07\x08\x0a\x0d\x00\x1a\x1b"
        "Z",
        9);
    pc.write(text);
    EXPECT_EQ(Row(pc, 25, 1, 9), text);
    EXPECT_EQ(pc.whereX(), 10);
    EXPECT_EQ(pc.whereY(), 25);
    EXPECT_EQ(Row(pc, 24, 1, 9), std::string(9, ' '));  // nothing scrolled
}

TEST(PcScreen, GotoOutsideTheWindowIsIgnored) {
    PcScreen pc;
    pc.setWindow(28, 4, 78, 23);
    pc.gotoXY(3, 2);
    pc.gotoXY(52, 1);
    EXPECT_EQ(pc.cursorColumn(), 30);
    EXPECT_EQ(pc.cursorRow(), 5);
}

TEST(PcScreen, ScrollUpAndDownMoveTheRectangleAndBlankWhatCameIn) {
    PcScreen pc;
    for (int r = 1; r <= 4; ++r) {
        pc.gotoXY(1, r);
        pc.write(std::string(1, static_cast<char>('0' + r)) + "xyz");
    }
    pc.scrollUp(0, 0, 1, 3, 1, 0x30);  // columns 1-2, rows 1-4
    EXPECT_EQ(Row(pc, 1, 1, 4), "2xyz");
    EXPECT_EQ(Row(pc, 3, 1, 4), "4xyz");
    EXPECT_EQ(Row(pc, 4, 1, 4), "  yz");
    EXPECT_EQ(pc.attrAt(1, 4), 0x30);
    pc.scrollDown(0, 0, 1, 3, 2, 0x40);
    EXPECT_EQ(Row(pc, 1, 1, 4), "  yz");
    EXPECT_EQ(Row(pc, 2, 1, 4), "  yz");
    EXPECT_EQ(Row(pc, 3, 1, 4), "2xyz");
    EXPECT_EQ(Row(pc, 4, 1, 4), "3xyz");
}

TEST(PcScreen, ScrollByTheHeightOfATallerRectangleKeepsItsBottomRowOnTop) {
    // The frame rectangle of a window has height + 1 rows; scrolling it by height lines leaves
    // the old bottom row on top and blanks the rest.
    PcScreen pc;
    pc.gotoXY(1, 3);
    pc.write("bottom");
    pc.scrollUp(0, 0, 9, 2, 2, 0x17);
    EXPECT_EQ(Row(pc, 1, 1, 6), "bottom");
    EXPECT_EQ(Row(pc, 3, 1, 6), "      ");
    pc.scrollUp(0, 0, 9, 2, 0, 0x17);
    EXPECT_EQ(Row(pc, 1, 1, 6), "      ");
}

TEST(PcScreen, HiddenCursorShapes) {
    PcScreen pc;
    EXPECT_FALSE(pc.cursorHidden());
    pc.setCursorShape(platform::kHiddenCursor);
    EXPECT_TRUE(pc.cursorHidden());
    pc.setCursorShape(0x2000);
    EXPECT_TRUE(pc.cursorHidden());
}

TEST(ScriptedTerminal, DeliversKeysThenStopsTheTestAtOnceWhenTheScriptRunsOut) {
    platform::ScriptedTerminal term;
    term.type("a").extended(platform::scan::F1);
    ASSERT_TRUE(term.keyPressed());
    EXPECT_EQ(term.readKey(), 'a');
    EXPECT_EQ(term.readKey(), 0);
    EXPECT_EQ(term.readKey(), platform::scan::F1);
    EXPECT_TRUE(term.scriptDone());
    // No key is made up: reading one learns the end at once; a polling loop finds none, and
    // one that only ever asks is stopped after a while.
    EXPECT_THROW(term.readKey(), platform::ScriptExhausted);
    EXPECT_THROW(term.readKey(), platform::ScriptExhausted);
    int polls = 0;
    EXPECT_THROW(
        for (;;) {
            ASSERT_FALSE(term.keyPressed());
            ++polls;
        },
        platform::ScriptExhausted);
    EXPECT_GT(polls, 0);
}

TEST(ScriptedTerminal, ALoopThatOnlyAsksTheMouseIsStoppedPastTheScriptsEnd) {
    platform::ScriptedTerminal term;
    term.mouse(platform::kLeftButton, 3, 4);
    int x = 0, y = 0;
    EXPECT_EQ(term.mouseGetState(x, y), platform::kLeftButton);
    int queries = 0;
    EXPECT_THROW(
        for (;;) {
            ASSERT_EQ(term.mouseGetState(x, y), 0);
            ++queries;
        },
        platform::ScriptExhausted);
    EXPECT_GT(queries, 0);  // a few idle queries are answered: waiting for a release is no hang
}

TEST(ScriptedTerminal, MouseStepsAnswerQueriesAndKeepThePosition) {
    platform::ScriptedTerminal term;
    term.click(80, 25).key(13);
    int x = -1, y = -1;
    EXPECT_FALSE(term.keyPressed());
    EXPECT_EQ(term.mouseGetState(x, y), platform::kLeftButton);
    EXPECT_EQ(x, 632);
    EXPECT_EQ(y, 192);
    EXPECT_EQ(term.mouseGetState(x, y), 0);
    EXPECT_EQ(term.mouseGetState(x, y), 0);  // the key is next: no button, position kept
    EXPECT_EQ(x, 632);
    EXPECT_TRUE(term.keyPressed());
    EXPECT_EQ(term.readKey(), 13);
}

}  // namespace
