/*
 * Checks the drawing layer against an emulated text screen, comparing characters, attributes and
 * raw page bytes. Cell positions count from 1, and a cell is two bytes, character then attribute.
 * Colour settings come from two texts of a message file that are joined and read number by number
 * with ParseNextNumber. Windows are slots: DefineWindow computes the positions, drawing the window
 * or SaveBackground keeps the page underneath, and CloseWindow puts that page back, so overlapping
 * windows are closed in the reverse order of opening.
 */
#include "screen/video.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/frames.h"
#include "screen/message_file.h"
#include "screen/message_line.h"
#include "support/test_support.h"

namespace {

using screentest::AttrPicture;
using screentest::CharPicture;
using namespace screen;

using Picture = std::vector<std::string>;

// --- ParseNextNumber and LoadColourSettings -------------------------------------------------

struct ParseCase {
    std::string name;
    std::string text;
    std::vector<int> numbers;  // the results of as many calls, in order
};

class ParseNextNumberTest : public ::testing::TestWithParam<ParseCase> {};

// ParseNextNumber cuts the token it has read off the front of its argument, so the calls share one
// copy of the text. The last token has no blank behind it and stays, which is why "7 112" goes on
// giving 112; with a blank behind it an empty text remains, which reads as 0.
TEST_P(ParseNextNumberTest, Reads) {
    std::string text = GetParam().text;
    std::vector<int> got;
    for (size_t i = 0; i < GetParam().numbers.size(); ++i) got.push_back(ParseNextNumber(text));
    EXPECT_EQ(got, GetParam().numbers) << "text \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNextNumberTest,
    ::testing::Values(ParseCase{"TheLastNumberRepeats", "7 112", {7, 112, 112, 112}},
                      ParseCase{"RepeatedBlanks", "   7    112", {7, 112, 112}},
                      ParseCase{"ZeroNegativeAndLetters", "0 -3 abc 5", {0, 0, 0, 5}},
                      ParseCase{"TheWholeTokenMustBeANumber", "7x 12", {0, 12}},
                      ParseCase{"Above255IsNoColour", "255 256 1120 731", {255, 0, 0, 0}},
                      ParseCase{"NoOverflowIntoASmallValue", "99999999999999999999999 9", {0, 9}},
                      ParseCase{"ATrailingBlankLeavesAnEmptyToken", "7 112 ", {7, 112, 0, 0}},
                      ParseCase{"EmptyText", "", {0, 0}}, ParseCase{"OnlyABlank", " ", {0, 0}}),
    [](const auto& testInfo) { return testInfo.param.name; });

using screentest::WriteMessageFile;

// The result of a text with two numbers: the second one repeats for the remaining settings.
std::vector<int> Colours(int first, int rest) {
    std::vector<int> v(kColourCount, rest);
    v[0] = first;
    return v;
}
std::vector<int> Colours(std::vector<int> leading, int rest) {
    leading.resize(kColourCount, rest);
    return leading;
}

// LoadColourSettings drops the first word of the joined text and then reads nineteen numbers.
// "COLOURS 1 2 7" and "31 5" join to "COLOURS 1 2 731 5": 1, 2, then 0 because 731 is above 255,
// then 5 for the sixteen settings left. A twentieth number has no effect.
TEST(LoadColourSettings, ReadsTheNineteenSettingsOfTheDisplaysMessages) {
    struct Case {
        const char* name;
        std::optional<std::map<int, std::string>> texts;  // the standard messages; none: no file
        int videoMode;
        std::vector<int> colours;
    };
    // Attribute bytes with the background in the high half: 7 is normal text, 15 bright, 112
    // (0x70) inverse.
    const std::vector<int> kMonochrome = {7, 7, 7, 15, 112, 15, 112, 7,   112, 7,
                                          7, 7, 7, 15, 15,  1,  15,  112, 15};
    // Both pairs are present and differ, so the result tells which pair the video mode selected.
    const std::map<int, std::string> bothDisplays = {
        {27, "MONO 7 "}, {28, "112"}, {29, "COLOUR 30 "}, {30, "31"}};
    const std::vector<Case> cases = {
        {"the label word is dropped", {{{29, "COLOURS 7 "}, {30, "112"}}}, 3, Colours(7, 112)},
        {"the first word is dropped even when a number",
         {{{29, "15 7 112"}, {30, ""}}},
         3,
         Colours(7, 112)},
        // "...7" + "31..." is the single token 731, above 255.
        {"the messages are joined without a separator",
         {{{29, "COLOURS 1 2 7"}, {30, "31 5"}}},
         3,
         Colours({1, 2, 0}, 5)},
        {"all nineteen in order",
         {{{29, "COLOURS 1 2 3 4 5 6 7 8 9 10 11 12 "}, {30, "13 14 15 16 17 18 19 20"}}},
         3,
         Colours({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 0)},
        {"the monochrome display reads messages 27 and 28", bothDisplays, 7, Colours(7, 112)},
        {"the colour display reads messages 29 and 30", bothDisplays, 3, Colours(30, 31)},
        // Without them, every text would be black on black: the monochrome display's settings.
        {"no standard message file gives the monochrome settings", std::nullopt, 3, kMonochrome},
        {"no colour messages give the monochrome settings", {{{1, "x"}}}, 3, kMonochrome},
        {"one of the two missing gives them too", {{{29, "COLOURS 30 "}}}, 3, kMonochrome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        if (c.texts) WriteMessageFile(dir / "STANDARD.MSG", *c.texts);
        screentest::ScreenFixture f;
        f.s.messages.standardMessageDirectory = dir.dos();
        f.term.screen().setVideoMode(c.videoMode);
        for (int p = 1; p <= kColourCount; ++p) f.s.colours[p] = 9;  // every one is read anew
        LoadColourSettings(f.s);
        std::vector<int> colours;
        for (int p = 1; p <= kColourCount; ++p) colours.push_back(f.s.colours[p]);
        EXPECT_EQ(colours, c.colours);
        // The flag marks the fallback, not the display: mode 7 with messages 27 and 28 present
        // must leave it false.
        EXPECT_EQ(f.s.monochromeFallback, c.colours == kMonochrome);
    }
}

// --- Cells -------------------------------------------------------------------------------------

TEST(Cells, PutGetAndSetAttr) {
    screentest::ScreenFixture f;
    PutCell(f.s, 'A', 0x1E, 80, 25);
    PutCell(f.s, 'B', 0x2F, 1, 1);
    EXPECT_EQ(GetCellChar(f.s, 80, 25), 'A');
    EXPECT_EQ(GetCellChar(f.s, 1, 1), 'B');
    SetCellAttr(f.s, 0x70, 80, 25);
    EXPECT_EQ(f.pc().charAt(80, 25), 'A');
    EXPECT_EQ(f.pc().attrAt(80, 25), 0x70);
    // Row 25 starts at 24 * 160 = 3840 and column 80 is 158 bytes further on, which gives 3998.
    EXPECT_EQ(f.pc().memory()[3998], 'A');  // the last cell of the page
    EXPECT_EQ(f.pc().memory()[3999], 0x70);
}

// Without a range check, column 81 of row 1 would be byte 160, the first cell of row 2. Reading
// off the screen gives 0.
TEST(Cells, PositionsOffTheScreenTouchNothing) {
    screentest::ScreenFixture f;
    const std::vector<uint8_t> before = f.memory();
    PutCell(f.s, 'X', 1, 81, 1);
    PutCell(f.s, 'X', 1, 1, 26);
    PutCell(f.s, 'X', 1, 0, 5);
    SetCellAttr(f.s, 1, 81, 25);
    EXPECT_EQ(f.memory(), before);
    EXPECT_EQ(GetCellChar(f.s, 81, 1), 0);
}

TEST(Cells, FillRowsWithCountZeroChangeNothing) {
    screentest::ScreenFixture f;
    const std::vector<uint8_t> before = f.memory();
    FillRowAttr(f.s, 5, 5, 0, 0x4F);
    FillRowChars(f.s, 5, 5, 0, 'x');
    EXPECT_EQ(f.memory(), before);
}

TEST(Cells, FillRowsTouchOnlyTheirByte) {
    screentest::ScreenFixture f;
    // The two runs overlap in columns 5 and 6, where characters and attributes must both survive.
    FillRowAttr(f.s, 3, 2, 4, 0x5);
    FillRowChars(f.s, 5, 2, 3, 'x');
    EXPECT_EQ(CharPicture(f.pc(), 1, 2, 10, 2), Picture{"....xxx..."});
    EXPECT_EQ(AttrPicture(f.pc(), 1, 2, 10, 2), Picture{"0055550000"});
    // 160 bytes a row: a run past column 80 goes on in the next row, never past the page.
    FillRowChars(f.s, 79, 25, 5, 'y');
    EXPECT_EQ(CharPicture(f.pc(), 77, 25, 80, 25), Picture{"..yy"});
    // From column 79 only two of the five characters fit; the third would go to byte 4000, just
    // behind the 25 rows.
    EXPECT_EQ(f.pc().memory()[4000], 0);
}

TEST(Cells, FillScreenBodyIsRowsTwoTo24) {
    screentest::ScreenFixture f;
    FillScreenBody(f.s, 'b', 0x6);
    EXPECT_EQ(screentest::CharRow(f.pc(), 1), std::string(80, '.'));
    EXPECT_EQ(screentest::CharRow(f.pc(), 2), std::string(80, 'b'));
    EXPECT_EQ(screentest::AttrRow(f.pc(), 24), std::string(80, '6'));
    EXPECT_EQ(screentest::CharRow(f.pc(), 25), std::string(80, '.'));
}

// The rectangle's corners count from 0, unlike cell positions. Scrolling down by two moves rows 1
// and 2 of the rectangle to rows 3 and 4 and blanks the top two in attribute 3; columns 1 and 5
// lie outside and keep their digits.
TEST(Cells, ScrollRectUpAndDown) {
    screentest::ScreenFixture f;
    for (int r = 1; r <= 4; ++r) FillRowChars(f.s, 1, r, 5, static_cast<uint8_t>('0' + r));
    ScrollRect(f.s, 1, 0, 3, 3, 1, 0x3);  // columns 2 to 4, rows 1 to 4, one line up
    EXPECT_EQ(CharPicture(f.pc(), 1, 1, 5, 4), (Picture{"12221", "23332", "34443", "4   4"}));
    ScrollRectDown(f.s, 1, 0, 3, 3, 2, 0x3);  // two lines down
    EXPECT_EQ(CharPicture(f.pc(), 1, 1, 5, 4), (Picture{"1   1", "2   2", "32223", "43334"}));
    EXPECT_EQ(AttrPicture(f.pc(), 1, 1, 5, 1), Picture{"03330"});
}

// --- Display control and library state ---------------------------------------------------------

TEST(Display, TextModeFollowsTheVideoMode) {
    // Mode 7, the monochrome text mode, is kept, while 1 and 3 end in 3, colour text with 80
    // columns. The screen comes out cleared even when the mode was already right.
    for (const auto& [current, wanted] : std::vector<std::pair<int, int>>{{7, 7}, {3, 3}, {1, 3}}) {
        screentest::ScreenFixture f;
        f.term.screen().setVideoMode(current);
        SetTextMode(f.s);
        EXPECT_EQ(f.pc().videoMode(), wanted) << "from mode " << current;
        EXPECT_EQ(f.pc().charAt(1, 1), ' ');
    }
}

TEST(Display, CursorShapes) {
    screentest::ScreenFixture f;
    HideTextCursor(f.s);
    EXPECT_EQ(f.pc().cursorShape(), 0xFFFF);
    EXPECT_TRUE(f.pc().cursorHidden());
    ShowTextCursor(f.s);
    EXPECT_EQ(f.pc().cursorShape(), 0x0708);
}

TEST(Display, InitScreenLibrary) {
    platform::ScriptedTerminal term;
    ProgramValues values;
    ScreenLib s(term, values);
    // Leftovers are planted first, so that the checks show a reset and not just initial values.
    s.dumpCounter = 7;
    s.keyLabels[3].inUse = true;
    InitScreenLibrary(s);
    EXPECT_EQ(s.pageSize, 4096);
    EXPECT_EQ(s.dumpCounter, 0);
    for (int i = 1; i <= kKeyLabels; ++i) EXPECT_FALSE(s.keyLabels[i].inUse);
}

// --- Window table ------------------------------------------------------------------------------

TEST(WindowTable, DefineWindowEntryForm) {
    screentest::ScreenFixture f;
    // 74 by 13 is the inside of the frame, so the far edges lie at 3 + 74 + 1 = 78 and 4 + 13 + 1
    // = 18. The title row and its separator take two of the 13 rows and leave 11 for items; the
    // cursor starts two columns inside the left edge.
    DefineWindow(f.s, 4, 3, 4, 74, 13, 1, 11, 11);
    const WindowSlot& w = f.s.windows[4];
    EXPECT_EQ(w.left, 3);
    EXPECT_EQ(w.left + w.width, 78);  // frame columns 3 to 78
    EXPECT_EQ(w.top, 4);
    EXPECT_EQ(w.top + w.height, 18);  // frame rows 4 to 18
    EXPECT_EQ(w.firstRow, 7);         // title row 5, separator 6, items 7 to 17
    EXPECT_EQ(w.firstRow + w.rows - 1, 17);
    EXPECT_EQ(w.cursorCol, 5);
    EXPECT_EQ(w.cursorRow, 7);
    EXPECT_EQ(w.codeWidth, 11);
    EXPECT_EQ(w.titleRows, 1);
    EXPECT_EQ(w.markerRow, 0);
}

// A second DefineWindow resets the cursor and the marker's row but leaves markerStart and
// markerHelpKey alone. w refers to the slot in the table, which is rewritten in place, so it shows
// the new values.
TEST(WindowTable, RedefiningPutsTheBarBackAndKeepsTheRest) {
    screentest::ScreenFixture f;
    DefineWindow(f.s, 6, 3, 20, 74, 1, 0, 2, 0);
    EXPECT_EQ(f.s.windows[6].firstRow, 21);  // no title rows: directly under the top edge
    WindowSlot& w = f.s.windows[6];
    w.cursorRow = 30;
    w.cursorCol = 40;
    w.markerRow = 21;
    w.markerStart = 11;
    w.markerHelpKey = "-I";
    DefineWindow(f.s, 6, 3, 20, 74, 1, 0, 2, 0);
    EXPECT_EQ(w.cursorRow, 21);
    EXPECT_EQ(w.cursorCol, 5);
    EXPECT_EQ(w.markerRow, 0);
    EXPECT_EQ(w.markerStart, 11);
    EXPECT_EQ(w.markerHelpKey, "-I");
}

// The width goes from 11 to 0, 2 and back to 11, and is written to the caller's variable and to
// the slot. A width outside the cycle, such as 5, stays as it is but still reaches the slot.
TEST(WindowTable, CycleCodeWidth) {
    screentest::ScreenFixture f;
    int16_t width = 11;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        CycleCodeWidth(f.s, 1, width);
        seen.push_back(width);
        EXPECT_EQ(f.s.windows[1].codeWidth, width);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 11}));
    int16_t odd = 5;
    CycleCodeWidth(f.s, 3, odd);
    EXPECT_EQ(odd, 5);
    EXPECT_EQ(f.s.windows[3].codeWidth, 5);
}

TEST(WindowTable, SaveBackgroundClearsAllButTheTopRow) {
    screentest::ScreenFixture f;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            PutCell(f.s, static_cast<uint8_t>('a' + r - 1), static_cast<uint8_t>(r % 16), c, r);
    DefineWindow(f.s, 1, 5, 3, 4, 2, 0, 0, 1);  // frame columns 5 to 10, rows 3 to 6
    // Works on the frame that DefineWindow has just stored. Row 3 ends up with the f of row 6, as
    // after a scroll up by three lines, and rows 4 to 6 are blank inside the frame in attribute 3.
    SaveBackground(f.s, 1, 0x3, true);
    // The top row received the old bottom row; the frame drawn next covers it.
    EXPECT_EQ(CharPicture(f.pc(), 4, 2, 11, 7),
              (Picture{"bbbbbbbb", "cffffffc", "d      d", "e      e", "f      f", "gggggggg"}));
    EXPECT_EQ(AttrPicture(f.pc(), 4, 2, 11, 7),
              (Picture{"22222222", "36666663", "43333334", "53333335", "63333336", "77777777"}));
}

// SaveBackground is not called here: DrawWindow has to save the page itself. The saved copy is the
// whole page, so the message line and the Z outside both windows vanish too. Slot 2 closes first,
// because slot 1's copy dates from before either window was drawn.
TEST(WindowTable, CloseWindowRestoresTheWholeScreen) {
    screentest::ScreenFixture f;
    ShowMessageLine(f.s, "before");
    const std::vector<uint8_t> original = f.memory();
    const std::vector<uint8_t> originalPage(original.begin(), original.begin() + 4096);

    DefineWindow(f.s, 1, 3, 5, 73, 9, 1, 11, 7);
    DrawWindow(f.s, 1, false, "Main");
    const std::vector<uint8_t> withMenu = f.memory();
    DefineWindow(f.s, 2, 40, 12, 36, 4, 2, -1, 1);
    DrawWindow(f.s, 2, true, "");
    ShowMessageLine(f.s, "outside both windows");
    PutCell(f.s, 'Z', 9, 1, 1);

    CloseWindow(f.s, 2);
    EXPECT_TRUE(std::equal(withMenu.begin(), withMenu.begin() + 4096, f.memory().begin()));
    CloseWindow(f.s, 1);
    const std::vector<uint8_t> after = f.memory();
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 4096), originalPage);
}

// For slot 7 both calls change nothing: even the clearing that slot 1 gets with the same arguments
// does not happen, and a caller cannot count on getting its background back.
TEST(WindowTable, Slot7HasNoSavePage) {
    screentest::ScreenFixture f;
    DefineWindow(f.s, 7, 3, 5, 20, 5, 0, 0, 4);
    const std::vector<uint8_t> before = f.memory();
    SaveBackground(f.s, 7, 0x3, true);
    CloseWindow(f.s, 7);
    EXPECT_EQ(f.memory(), before);
}

}  // namespace
