/*
 * Checks how windows, frames, scroll marks, field texts and item lines end up as characters and
 * attributes in text-mode screen memory. Each test builds its own ScreenFixture, defines a slot in
 * the state `f.s` where it needs a window, calls the drawing functions on that state and reads the
 * result back through `f.pc()`. Pictures take inclusive columns and rows counted from 1, where `.`
 * and `0` stand for cells still as the fixture left them. A slot has to be defined before anything
 * is drawn into it, but its frame need not be drawn, and several tests use that to see one
 * function's output alone.
 */
#include "screen/frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/video.h"

namespace {

using screentest::AttrPicture;
using screentest::AttrRow;
using screentest::CharPicture;
using screentest::CharRow;
using namespace screen;

using Picture = std::vector<std::string>;

// Holds the mark as the single screen byte that item texts carry; the expected pictures show that
// same cell as `√`.
const std::string kCheck(1, static_cast<char>(kCheckMark));

TEST(DrawWindow, EntryFormSlotPicture) {
    screentest::ScreenFixture f;
    // The size counts only the inside, so the frame adds one cell on each side: right edge 3 + 74
    // + 1 = 78, bottom edge 4 + 13 + 1 = 18. The 13 inside rows are 1 title row, 1 separator and
    // 11 item lines.
    DefineWindow(f.s, 4, 3, 4, 74, 13, 1, 11, 11);
    DrawWindow(f.s, 4, false, "Entry form title 20c");

    // The rectangle reaches one row above and one below the frame, so a stray write there would
    // show up as well.
    EXPECT_EQ(
        CharPicture(f.pc(), 1, 3, 80, 19),
        (Picture{
            "................................................................................",
            "..█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀Entry form title 20c▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█..",
            "..█                                                                          █..",
            "..█──────────────────────────────────────────────────────────────────────────█..",
            "..█                                                                          █..",
            "..█                                                                          █..",
            "..█                                                                          █..",
            "..█                                                                          █..",
            "..█                                                                          █..",
            "..█                                                                          █..",
            "..█                                                                          █..",
            "..█                                                                          █..",
            "..█                                                                          █..",
            "..█                                                                          █..",
            "..█                                                                          █..",
            "..█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█..",
            "................................................................................",
        }));
    // The shadow is offset by one cell: column 79 starts at row 5, and row 19 starts at column 4.
    // It changes attributes only, since the character picture still has `.` in those cells.
    EXPECT_EQ(
        AttrPicture(f.pc(), 1, 3, 80, 19),
        (Picture{
            "00000000000000000000000000000000000000000000000000000000000000000000000000000000",
            "00WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW00",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00W33333333333333333333333333333333333333333333333333333333333333333333333333W80",
            "00WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW80",
            "00088888888888888888888888888888888888888888888888888888888888888888888888888880",
        }));
    // Drawing has to leave the current text attribute at normal, or whatever is written next would
    // come out in the frame's or the title's colour.
    EXPECT_EQ(f.pc().textAttr, f.s.colours[NormalText]);
}

TEST(DrawWindow, PopUpWithoutTitleRowsCutsTheTitle) {
    screentest::ScreenFixture f;
    // With 0 title rows there is no separator, so both inside rows are left for items. The frame
    // covers columns 10 to 19 and rows 3 to 6.
    DefineWindow(f.s, 2, 10, 3, 8, 2, 0, -1, 2);
    DrawWindow(f.s, 2, true, "ABCDEFGHIJ");  // longer than width - 4: only "ABCDE" stays

    // Counted from zero, the last title character kept has index width - 4: here 8 - 4 = 4, the
    // `E`, so five characters stay. The 3 edge cells left over split unevenly, two before the
    // title and one after it.
    EXPECT_EQ(CharPicture(f.pc(), 9, 2, 21, 7), (Picture{
                                                    ".............",
                                                    ".█▀▀ABCDE▀█..",
                                                    ".█        █..",
                                                    ".█        █..",
                                                    ".█▄▄▄▄▄▄▄▄█..",
                                                    ".............",
                                                }));
    // Passing true to DrawWindow gives the frame attribute `P`, where false gives `W`; the inside
    // is `3` for both.
    EXPECT_EQ(AttrPicture(f.pc(), 9, 2, 21, 7), (Picture{
                                                    "0000000000000",
                                                    "0PPPPPPPPPP00",
                                                    "0P33333333P80",
                                                    "0P33333333P80",
                                                    "0PPPPPPPPPP80",
                                                    "0088888888880",
                                                }));
}

TEST(DrawFrame, ShadowOutsideTheScreenIsClipped) {
    screentest::ScreenFixture f;
    // This copy has to be taken before the draw, as it is the only record of the bytes behind the
    // visible page.
    const std::vector<uint8_t> before = f.memory();
    DrawFrame(f.s, 71, 21, 80, 25, 0, kPlainFrame);

    // A visible cell takes two bytes, character and attribute, so the page ends at 80 * 25 * 2 =
    // 4000. A shadow on row 26 would land just past that offset.
    const std::vector<uint8_t> after = f.memory();
    // Nothing behind the visible cells changed: no save page, no padding of the page.
    const size_t visibleBytes = 80 * 25 * 2;
    EXPECT_TRUE(
        std::equal(before.begin() + visibleBytes, before.end(), after.begin() + visibleBytes));
    // A shadow on column 81 would have wrapped into column 1 of the next rows.
    for (int row = 21; row <= 25; ++row)
        EXPECT_EQ(AttrRow(f.pc(), row, 1, 70), std::string(70, '0'));
    // DrawFrame takes the corner cells themselves, not an inside size, and here writes only the
    // edges: the inside keeps its `.` characters, whereas DrawWindow blanks it.
    EXPECT_EQ(CharPicture(f.pc(), 70, 21, 80, 25), (Picture{
                                                       ".█▀▀▀▀▀▀▀▀█",
                                                       ".█........█",
                                                       ".█........█",
                                                       ".█........█",
                                                       ".█▄▄▄▄▄▄▄▄█",
                                                   }));
}

TEST(DrawWindow, SeparatorFollowsTheTitleRows) {
    screentest::ScreenFixture f;
    // The 8 inside rows are 2 title rows, 1 separator and 5 item lines. In general the first item
    // row is top + title rows + 2, here 5 + 2 + 2 = 9.
    DefineWindow(f.s, 3, 3, 5, 73, 8, 2, 11, 5);
    DrawWindow(f.s, 3, false, "");
    // Title rows 6 and 7, separator on row 8, item line 1 on row 9.
    EXPECT_EQ(CharRow(f.pc(), 8, 3, 6), "█───");
    EXPECT_EQ(CharRow(f.pc(), 7, 3, 6), "█   ");
    EXPECT_EQ(f.s.windows[3].firstRow, 9);
}

TEST(DrawScrollMarks, MarksOnTheRightEdge) {
    screentest::ScreenFixture f;
    // The right edge is column 10 + 30 + 1 = 41, and the inside rows run from 5 to 14.
    DefineWindow(f.s, 5, 10, 4, 30, 10, 0, 0, 9);
    DrawWindow(f.s, 5, true, "");
    DrawScrollMarks(f.s, 5, true);
    // The arrows replace the edge characters on the first and last inside rows; the corners on
    // rows 4 and 15 stay as they are.
    EXPECT_EQ(CharPicture(f.pc(), 41, 4, 41, 15),
              (Picture{"█", "▲", "█", "█", "█", "█", "█", "█", "█", "█", "▼", "█"}));
    EXPECT_EQ(f.pc().attrAt(41, 5), f.s.colours[AccentText]);
    EXPECT_EQ(f.pc().attrAt(41, 14), f.s.colours[AccentText]);

    // The flag selects the colour of the marks, accent for true and normal for false, so a second
    // call over the same cells is enough to switch them.
    DrawScrollMarks(f.s, 5, false);
    EXPECT_EQ(f.pc().attrAt(41, 5), f.s.colours[NormalText]);
    EXPECT_EQ(f.pc().attrAt(41, 14), f.s.colours[NormalText]);
    EXPECT_EQ(f.pc().textAttr, f.s.colours[NormalText]);
}

// Shares the slot layout of the entry form picture. The frame is only defined, not drawn, so cells
// around a text read `.` and `0` unless a test calls DrawWindow itself.
class FieldTextTest : public ::testing::Test {
protected:
    void SetUp() override { DefineWindow(f.s, 4, 3, 4, 74, 13, 1, 11, 11); }
    screentest::ScreenFixture f;
};

TEST_F(FieldTextTest, CentredTextColumns) {
    DrawFieldText(f.s, 4, 1, true, "Centred text of 20 c");
    EXPECT_EQ(CharRow(f.pc(), 5, 29, 50), ".Centred text of 20 c.");
    EXPECT_EQ(AttrRow(f.pc(), 5, 29, 50), "0EEEEEEEEEEEEEEEEEEEE0");
}

TEST_F(FieldTextTest, CentredTextIsCutToWidthMinusTwo) {
    const std::string text(80, 'x');
    // Counted from zero, index width - 2 = 72 is the last one kept, which makes 73 characters.
    DrawFieldText(f.s, 4, 2, true, text);
    // 73 characters, centred: columns 4 to 76.
    EXPECT_EQ(CharRow(f.pc(), 6), "..." + std::string(73, 'x') + "....");
}

TEST_F(FieldTextTest, TitleIsCutToWidthMinusFour) {
    // The limit is two characters tighter than for centred field text, so edge characters remain
    // visible on both sides of the title.
    DrawWindow(f.s, 4, false, std::string(80, 'T'));
    // 71 characters, centred on the top edge: columns 6 to 76.
    EXPECT_EQ(CharRow(f.pc(), 4), "..█▀▀" + std::string(71, 'T') + "▀█..");
}

TEST_F(FieldTextTest, LeftAlignedTextRunsToTheScreenEdge) {
    // Left-aligned text starts two columns right of the window's left edge and is limited by the
    // screen, not by the window: 80 - 5 + 1 = 76 of the 78 characters appear.
    DrawFieldText(f.s, 4, 1, false, std::string(78, 'y'));
    // From column 5 to the screen's edge, past the frame; nothing runs on into the next row.
    EXPECT_EQ(CharRow(f.pc(), 5), "...." + std::string(76, 'y'));
    EXPECT_EQ(AttrRow(f.pc(), 5), "0000" + std::string(76, '1'));
    EXPECT_EQ(CharRow(f.pc(), 6), std::string(80, '.'));
}

TEST_F(FieldTextTest, HelpMarkerFields) {
    DrawFieldText(f.s, 4, 1, true, "Edit entry [^F1]");  // columns 32 to 47
    // A reference to the live slot, so the checks below see what each later call stores; a copy
    // would keep the values of the first call.
    const WindowSlot& w = f.s.windows[4];
    // The brackets are at indexes 11 and 15 of the text, giving columns 32 + 11 = 43 and 32 + 15 =
    // 47. Both ends are inclusive.
    EXPECT_EQ(w.markerStart, 43);
    EXPECT_EQ(w.markerEnd, 47);
    EXPECT_EQ(w.markerRow, 5);
    EXPECT_EQ(w.markerHelpKey, "-I");

    // A second centred text without a marker moves start and end off the marker; the row stays.
    DrawFieldText(f.s, 4, 2, true, "Plain title");  // columns 35 to 45
    // Without a marker both columns become the one just before the text, 35 - 1 = 34.
    EXPECT_EQ(w.markerStart, 34);
    EXPECT_EQ(w.markerEnd, 34);
    EXPECT_EQ(w.markerRow, 5);

    // A left-aligned marker sets the row and the key, not the columns.
    DrawFieldText(f.s, 4, 1, false, "x [^y]");
    EXPECT_EQ(w.markerRow, 5);
    DrawFieldText(f.s, 4, 2, false, "x [^y]");
    EXPECT_EQ(w.markerRow, 6);
    EXPECT_EQ(w.markerStart, 34);
    EXPECT_EQ(w.markerEnd, 34);
}

// One item text with the row it must produce. Both expected strings cover 42 cells, the two side
// columns plus the 40 inside.
struct ItemCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits or underscores.
    const char* name;
    // For a positive width, the first codeWidth + 1 characters are shown, with `|` as a blank,
    // followed by the text from index 12 on; the first codeWidth cells get attribute `6`. Width 2
    // turns `AB|123456789Open` into `AB Open`. Width 0 shows only the part from index 12, and -1
    // shows the text unchanged.
    int codeWidth;
    std::string text;
    // 0 leaves a check mark in the text as it is, 1 blanks it and 2 shows it. A visible mark has
    // attribute `4`, a blanked one the ordinary `1`.
    int checkState;
    std::string chars;  // columns 3 to 44 of the item row: the window's sides are columns 3 and 44
    std::string attrs;
};

class ItemLineTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemLineTest, DrawsTheLine) {
    const ItemCase& c = GetParam();
    screentest::ScreenFixture f;
    DefineWindow(f.s, 3, 3, 5, 40, 6, 1, c.codeWidth, 3);  // item line 1 on row 8
    // Fills the inside of the row with blanks of attribute `1`, which is what the expected strings
    // hold around the text. The frame is not drawn, so both side cells stay `.` and `0`.
    ClearItemLine(f.s, 3, 1);
    DrawItemLine(f.s, 3, 1, c.text, c.checkState);
    EXPECT_EQ(CharRow(f.pc(), 8, 3, 44), c.chars);
    EXPECT_EQ(AttrRow(f.pc(), 8, 3, 44), c.attrs);
    EXPECT_EQ(f.pc().textAttr, f.s.colours[NormalText]);
}

// Attribute `4` covers the first bracketed part including its brackets. An unclosed `[` colours up
// to the end of the text, not of the row, and a `]` ahead of the first `[` turns the colouring
// off. A final `@` is removed and puts `►` in column 42, two columns left of the right side. With
// code width -1, brackets and `@` are plain text. A text of exactly 12 characters has nothing from
// index 12 on, so width 0 leaves the row blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemLineTest,
    ::testing::Values(ItemCase{"CodeWidth11", 11, "AB|123456789Open file [A:] ok", 0,
                               ". AB 123456789Open file [A:] ok          .",
                               "016666666666611111111111444411111111111110"},
                      ItemCase{"CodeWidth2", 2, "AB|123456789Open file [A:] ok", 0,
                               ". AB Open file [A:] ok                   .",
                               "016611111111111444411111111111111111111110"},
                      ItemCase{"CodeWidth0", 0, "AB|123456789Open file [A:] ok", 0,
                               ". Open file [A:] ok                      .",
                               "011111111111444411111111111111111111111110"},
                      ItemCase{"NoCodePart", -1, "AB|123456789Open file [A:] ok", 0,
                               ". AB|123456789Open file [A:] ok          .",
                               "011111111111111111111111111111111111111110"},
                      ItemCase{"CodeWidth0DropsShortText", 0, "AB|123456789", 0,
                               ".                                        .",
                               "011111111111111111111111111111111111111110"},
                      ItemCase{"SubmenuArrow", 2, "AB|123456789Groups@", 0,
                               ". AB Groups                            ► .",
                               "016611111111111111111111111111111111111110"},
                      ItemCase{"NoCodePartKeepsTheAtSign", -1, "sales@", 0,
                               ". sales@                                 .",
                               "011111111111111111111111111111111111111110"},
                      ItemCase{"CheckLeftAlone", 2, "AB|123456789Sort " + kCheck + " on", 0,
                               ". AB Sort √ on                           .",
                               "016611111141111111111111111111111111111110"},
                      ItemCase{"CheckOff", 2, "AB|123456789Sort " + kCheck + " on", 1,
                               ". AB Sort   on                           .",
                               "016611111111111111111111111111111111111110"},
                      ItemCase{"CheckOn", 2, "AB|123456789Sort " + kCheck + " on", 2,
                               ". AB Sort √ on                           .",
                               "016611111141111111111111111111111111111110"},
                      ItemCase{"OpenBracketToTheEnd", 2, "AB|123456789Value [abc", 0,
                               ". AB Value [abc                          .",
                               "016611111114444111111111111111111111111110"},
                      ItemCase{"CloseBracketFirstColoursNothing", 2, "AB|123456789a] b [c", 0,
                               ". AB a] b [c                             .",
                               "016611111111111111111111111111111111111110"},
                      ItemCase{"OnlyTheFirstBracketedPart", 0, "AB|123456789[x] and [y]", 0,
                               ". [x] and [y]                            .",
                               "014441111111111111111111111111111111111110"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ClearItemLine, BlanksExactlyTheInside) {
    screentest::ScreenFixture f;
    DefineWindow(f.s, 3, 3, 5, 40, 6, 1, 11, 3);
    DrawWindow(f.s, 3, false, "");
    DrawItemLine(f.s, 3, 2, "AB|123456789" + std::string(20, 'z'), 0);
    ClearItemLine(f.s, 3, 2);
    EXPECT_EQ(CharRow(f.pc(), 9, 3, 44), "█                                        █");
    // The sides keep `W`, while the inside becomes `1`, not the `3` that DrawWindow gives it. A
    // cleared row therefore differs from a freshly drawn one.
    EXPECT_EQ(AttrRow(f.pc(), 9, 3, 44), "W1111111111111111111111111111111111111111W");
}

}  // namespace
