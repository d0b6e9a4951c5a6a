/*
 * Checks the opening picture, the centring of text on a row and the bar of key labels on row 24.
 * Each test calls a drawing function on the state `f.s` of a fresh fixture, then reads characters
 * and attributes back from the emulated screen `f.pc()`. Drawing and clicking share the label
 * table in `f.s.keyLabels`: drawing works out the columns a label covers, and KeyLabelAt searches
 * them for the clicked column, so the tests draw a table before they look up a click in it.
 */
#include "screen/title_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/video.h"

namespace {

using screentest::AttrRow;
using screentest::CharRow;
using namespace screen;

// One cell on the screen but three bytes in UTF-8, so it is joined as a string and the blanks
// around it are counted in cells.
const std::string kBar = "│";

TEST(TitleScreen, WholePicture) {
    screentest::ScreenFixture f;
    // Moved away first, so that the cursor position checked at the end can only come from
    // ShowTitleScreen.
    f.term.screen().gotoXY(40, 12);
    ShowTitleScreen(f.s, "Key files V5.11 ");  // 16 characters: columns 31 to 46

    EXPECT_EQ(CharRow(f.pc(), 1), std::string(30, ' ') + "Key files V5.11 " + std::string(34, ' '));
    EXPECT_EQ(AttrRow(f.pc(), 1), std::string(80, 'F'));
    std::string grey;
    // The block takes several bytes in UTF-8, so std::string(80, c) cannot build this row.
    for (int c = 1; c <= 80; ++c) grey += "█";
    for (int row = 2; row <= 23; ++row) {
        EXPECT_EQ(CharRow(f.pc(), row), grey) << "row " << row;
        EXPECT_EQ(AttrRow(f.pc(), row), std::string(80, 'g')) << "row " << row;
    }
    // The cleared key-label table: an empty bar.
    EXPECT_EQ(CharRow(f.pc(), 24), std::string(80, ' '));
    EXPECT_EQ(AttrRow(f.pc(), 24), std::string(80, 'A'));
    // The maker's notice in columns 53 to 79.
    EXPECT_EQ(CharRow(f.pc(), 25), std::string(52, ' ') + kMakersNotice + " ");
    // 52 + 27 + 1 = 80: the notice stops one cell short of the edge, and cell 80 keeps the
    // attribute of the row.
    EXPECT_EQ(AttrRow(f.pc(), 25), std::string(52, 'F') + std::string(27, '2') + "F");

    EXPECT_TRUE(f.pc().cursorHidden());
    EXPECT_EQ(f.pc().cursorColumn(), 1);
    EXPECT_EQ(f.pc().cursorRow(), 2);
    EXPECT_EQ(f.pc().textAttr, f.s.colours[NormalText]);
    EXPECT_FALSE(KeyLabelAt(f.s, 1).has_value());
    EXPECT_FALSE(KeyLabelAt(f.s, 40).has_value());
}

struct CentreCase {
    size_t length;
    int firstColumn;  // 0: nothing written
    size_t shown;
};

TEST(CentreOnRow, CentresOnColumn39) {
    // The expected columns follow 39 - length / 2 with a lower limit of 1: 10 gives 34, 77 gives
    // 1, and 78 would give 0 but starts at 1. Longer text keeps its first 78 characters.
    for (const CentreCase& c : {CentreCase{10, 34, 10}, CentreCase{11, 34, 11},
                                CentreCase{1, 39, 1}, CentreCase{77, 1, 77}, CentreCase{78, 1, 78},
                                CentreCase{100, 1, 78}, CentreCase{0, 0, 0}}) {
        screentest::ScreenFixture f;
        SetTextAttr(f.s, 0x5);
        std::string text;
        for (size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
        CentreOnRow(f.s, 7, text);
        std::string want(80, '.');
        std::string attrs(80, '0');
        // firstColumn - 1 turns a column into a string index. For the empty text it would be -1,
        // which becomes a huge position and makes replace throw.
        if (c.shown > 0) {
            want.replace(c.firstColumn - 1, c.shown, text.substr(0, c.shown));
            attrs.replace(c.firstColumn - 1, c.shown, std::string(c.shown, '5'));
        }
        EXPECT_EQ(CharRow(f.pc(), 7), want) << "length " << c.length;
        EXPECT_EQ(AttrRow(f.pc(), 7), attrs) << "length " << c.length;
        EXPECT_EQ(CharRow(f.pc(), 8), std::string(80, '.')) << "length " << c.length;
    }
}

TEST(TitleScreen, EmptyTitleLeavesABlankBar) {
    screentest::ScreenFixture f;
    ShowTitleScreen(f.s, "");
    EXPECT_EQ(CharRow(f.pc(), 1), std::string(80, ' '));
    EXPECT_EQ(AttrRow(f.pc(), 1), std::string(80, 'F'));
}

// Leaves the columns at their defaults: ShowKeyLabels works them out for alignments 0 and 1.
KeyLabel Label(const std::string& text, uint16_t key, uint8_t rightAligned) {
    KeyLabel label;
    label.inUse = true;
    label.text = text;
    label.key = key;
    label.rightAligned = rightAligned;
    return label;
}

// Labels from the left begin at column 2 in entry order, labels from the right end at column 79
// with the highest entry rightmost; a click counts from a label's text to the blank on its
// inner side.
TEST(KeyLabels, LayoutAndWhatAClickOnRow24Means) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, KeyLabel>> entries;
        std::string row;
        std::vector<std::pair<int, std::optional<uint16_t>>> clicks;  // column, the key it means
    };
    // In the last case OK stands in columns 2 and 3, its blank in 4 and the bar in 5, so a click
    // on 4 still means 13 and one on 5 nothing. From the right, Help fills 76 to 79 with its inner
    // blank in 75, while 80 lies on the outer side and means nothing.
    const std::vector<Case> cases = {
        {"one left label",
         {{1, Label("Esc", 27, 0)}},
         " Esc " + kBar + std::string(74, ' '),
         {{1, std::nullopt}, {2, 27}, {5, 27}, {6, std::nullopt}}},
        {"one right label",
         {{4, Label("F1", 59, 1)}},
         std::string(75, ' ') + kBar + " F1 ",
         {{76, std::nullopt}, {77, 59}, {79, 59}, {80, std::nullopt}}},
        {"several from both sides",
         {{1, Label("OK", 13, 0)},
          {2, Label("Esc", 27, 0)},
          {9, Label("F1", 59, 1)},
          {10, Label("Help", 60, 1)}},
         " OK " + kBar + " Esc " + kBar + std::string(57, ' ') + kBar + " F1 " + kBar + " Help ",
         {{2, 13},
          {4, 13},
          {5, std::nullopt},
          {7, 27},
          {10, 27},
          {11, std::nullopt},
          {69, std::nullopt},
          {70, 59},
          {72, 59},
          {73, std::nullopt},
          {74, std::nullopt},
          {75, 60},
          {79, 60},
          {80, std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screentest::ScreenFixture f;
        KeyLabelTable table{};
        for (const auto& [entry, label] : c.entries) table[entry] = label;
        ShowKeyLabels(f.s, table);
        EXPECT_EQ(CharRow(f.pc(), 24), c.row);
        EXPECT_EQ(AttrRow(f.pc(), 24), std::string(80, 'A'));
        for (const auto& [column, key] : c.clicks)
            EXPECT_EQ(KeyLabelAt(f.s, column), key) << column;
    }
}

TEST(KeyLabels, OtherAlignmentIsCopiedButNotShownAndTheLastMatchCounts) {
    screentest::ScreenFixture f;
    KeyLabelTable table{};
    table[1] = Label("Esc", 27, 0);  // columns 2 to 5
    // An alignment other than 0 and 1 takes no part in the layout, so the columns set by hand stay
    // and take clicks although this label is not drawn.
    table[3] = Label("Hidden", 99, 2);
    table[3].startColumn = 4;
    table[3].endColumn = 6;
    table[5] = Label("Unused", 13, 0);
    table[5].inUse = false;  // not shown, never matches
    ShowKeyLabels(f.s, table);
    EXPECT_EQ(CharRow(f.pc(), 24), " Esc " + kBar + std::string(74, ' '));
    EXPECT_EQ(f.s.keyLabels[3].text, "Hidden");
    EXPECT_EQ(f.s.keyLabels[3].startColumn, 4);
    EXPECT_EQ(f.s.keyLabels[3].endColumn, 6);
    EXPECT_EQ(KeyLabelAt(f.s, 3), 27);
    EXPECT_EQ(KeyLabelAt(f.s, 4), 99);  // both match: entry 3 comes last
    EXPECT_EQ(KeyLabelAt(f.s, 6), 99);
}

TEST(KeyLabels, TitleScreenRedrawsTheSharedTableAndClearEmptiesIt) {
    screentest::ScreenFixture f;
    f.s.keyLabels[2] = Label("Esc", 27, 0);
    ShowTitleScreen(f.s, "T");
    EXPECT_EQ(CharRow(f.pc(), 24), " Esc " + kBar + std::string(74, ' '));
    EXPECT_EQ(KeyLabelAt(f.s, 3), 27);

    ClearKeyLabels(f.s);
    // The lookup is empty as soon as the table is cleared, before the bar is drawn again.
    EXPECT_FALSE(KeyLabelAt(f.s, 3).has_value());
    ShowTitleScreen(f.s, "T");
    EXPECT_EQ(CharRow(f.pc(), 24), std::string(80, ' '));
}

}  // namespace
