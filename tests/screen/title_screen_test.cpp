#include "screen/title_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/video.h"

namespace {

using screentest::AttrRow;
using screentest::CharRow;
using namespace screen;

const std::string kBar = "│";

TEST(TitleScreen, WholePicture) {
    screentest::ScreenFixture f;
    f.term.screen().gotoXY(40, 12);
    ShowTitleScreen(f.s, "Key files V5.11 ");  // 16 characters: columns 31 to 46

    EXPECT_EQ(CharRow(f.pc(), 1), std::string(30, ' ') + "Key files V5.11 " + std::string(34, ' '));
    EXPECT_EQ(AttrRow(f.pc(), 1), std::string(80, 'F'));
    std::string grey;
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
    EXPECT_EQ(AttrRow(f.pc(), 25), std::string(52, 'F') + std::string(27, '2') + "F");

    EXPECT_TRUE(f.pc().cursorHidden());
    EXPECT_EQ(f.pc().cursorColumn(), 1);
    EXPECT_EQ(f.pc().cursorRow(), 2);
    EXPECT_EQ(f.pc().textAttr, f.s.colours[NormalText]);
    EXPECT_FALSE(KeyLabelAt(f.s, 1).has_value());
    EXPECT_FALSE(KeyLabelAt(f.s, 40).has_value());
}

TEST(TitleScreen, MakersNoticeNamesTheProject) {
    EXPECT_EQ(std::string(kMakersNotice).size(), 27u);
    EXPECT_NE(std::string(kMakersNotice).find("keyedit"), std::string::npos);
}

struct CentreCase {
    size_t length;
    int firstColumn;  // 0: nothing written
    size_t shown;
};

TEST(CentreOnRow, CentresOnColumn39) {
    for (const CentreCase& c : {CentreCase{10, 34, 10}, CentreCase{11, 34, 11}, CentreCase{1, 39, 1},
                                CentreCase{77, 1, 77}, CentreCase{78, 1, 78},
                                CentreCase{100, 1, 78}, CentreCase{0, 0, 0}}) {
        screentest::ScreenFixture f;
        SetTextAttr(f.s, 0x5);
        std::string text;
        for (size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
        CentreOnRow(f.s, 7, text);
        std::string want(80, '.');
        std::string attrs(80, '0');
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

KeyLabel Label(const std::string& text, uint16_t key, uint8_t rightAligned) {
    KeyLabel label;
    label.inUse = true;
    label.text = text;
    label.key = key;
    label.rightAligned = rightAligned;
    return label;
}

TEST(KeyLabels, OneLeftLabel) {
    screentest::ScreenFixture f;
    KeyLabelTable table{};
    table[1] = Label("Esc", 27, 0);
    ShowKeyLabels(f.s, table);
    EXPECT_EQ(CharRow(f.pc(), 24), " Esc " + kBar + std::string(74, ' '));
    EXPECT_EQ(AttrRow(f.pc(), 24), std::string(80, 'A'));
    EXPECT_EQ(f.s.keyLabels[1].startColumn, 2);
    EXPECT_EQ(f.s.keyLabels[1].endColumn, 5);
    EXPECT_FALSE(KeyLabelAt(f.s, 1).has_value());
    EXPECT_EQ(KeyLabelAt(f.s, 2), 27);
    EXPECT_EQ(KeyLabelAt(f.s, 5), 27);
    EXPECT_FALSE(KeyLabelAt(f.s, 6).has_value());
}

TEST(KeyLabels, OneRightLabel) {
    screentest::ScreenFixture f;
    KeyLabelTable table{};
    table[4] = Label("F1", 59, 1);
    ShowKeyLabels(f.s, table);
    EXPECT_EQ(CharRow(f.pc(), 24), std::string(75, ' ') + kBar + " F1 ");
    EXPECT_EQ(f.s.keyLabels[4].startColumn, 77);
    EXPECT_EQ(f.s.keyLabels[4].endColumn, 79);
    EXPECT_FALSE(KeyLabelAt(f.s, 76).has_value());
    EXPECT_EQ(KeyLabelAt(f.s, 77), 59);
    EXPECT_EQ(KeyLabelAt(f.s, 79), 59);
    EXPECT_FALSE(KeyLabelAt(f.s, 80).has_value());
}

TEST(KeyLabels, SeveralFromBothSides) {
    screentest::ScreenFixture f;
    KeyLabelTable table{};
    table[1] = Label("OK", 13, 0);
    table[2] = Label("Esc", 27, 0);
    table[9] = Label("F1", 59, 1);
    table[10] = Label("Help", 60, 1);  // the highest entry stands rightmost
    ShowKeyLabels(f.s, table);
    EXPECT_EQ(CharRow(f.pc(), 24),
              " OK " + kBar + " Esc " + kBar + std::string(57, ' ') + kBar + " F1 " + kBar +
                  " Help ");
    const std::vector<std::pair<int, int>> ranges = {
        {f.s.keyLabels[1].startColumn, f.s.keyLabels[1].endColumn},
        {f.s.keyLabels[2].startColumn, f.s.keyLabels[2].endColumn},
        {f.s.keyLabels[9].startColumn, f.s.keyLabels[9].endColumn},
        {f.s.keyLabels[10].startColumn, f.s.keyLabels[10].endColumn}};
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{2, 4}, {7, 10}, {70, 72}, {75, 79}}));
    EXPECT_FALSE(KeyLabelAt(f.s, 73).has_value());
}

TEST(KeyLabels, OtherAlignmentIsCopiedButNotShownAndTheLastMatchCounts) {
    screentest::ScreenFixture f;
    KeyLabelTable table{};
    table[1] = Label("Esc", 27, 0);       // columns 2 to 5
    table[3] = Label("Hidden", 99, 2);
    table[3].startColumn = 4;
    table[3].endColumn = 6;
    table[5] = Label("Unused", 13, 0);
    table[5].inUse = false;               // not shown, never matches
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
    EXPECT_FALSE(KeyLabelAt(f.s, 3).has_value());
    ShowTitleScreen(f.s, "T");
    EXPECT_EQ(CharRow(f.pc(), 24), std::string(80, ' '));
}

}  // namespace
