/*
 * Runs the pick list against a scripted terminal and checks both the answer it returns and the
 * characters and colours it leaves on the simulated screen. Most tests build a fixture that opens
 * the list in a window and fills it, queue keys and mouse events, run the list, then read rows and
 * bar position back from screen memory. The events have to be queued before the run, because the
 * run takes its input from that script until something ends the wait. The list and the screen keep
 * their state between runs, which the tests for resumed runs, key labels and closing rely on. Key
 * and click behaviour is mostly held in tables, so a new case is usually one more table entry.
 */
#include "lists/pick_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/key_label_messages.h"
#include "screen/message_file.h"
#include "screen/messages.h"
#include "screen/mouse.h"
#include "screen/title_screen.h"
#include "screen/video.h"
#include "support/test_support.h"

namespace {

namespace scan = platform::scan;
using lists::PickList;

// Window at column 10, row 3, width 20, height 6, one title line: the list area covers
// columns 12 to 29 and rows 6 to 9 (L 12, R 30, T 6, B 10, four rows of 18 characters).
constexpr int kL = 12, kR = 30, kT = 6, kB = 10, kV = 4;

// A pick list open on a scripted screen, with helpers that read the result back from screen
// memory. The window stays open after a run, so rows and bar can be examined once the answer has
// been returned.
struct PickFixture {
    screentest::ScreenFixture f;
    PickList p;

    explicit PickFixture(const std::vector<std::string>& lines) {
        screen::MouseInit(f.s, true);
        // These arguments and the constants kL to kB describe the same window and must change
        // together: left is 10 + 2 = 12, right is 10 + 20 = 30, top is 3 + 1 title + 2 = 6 and
        // bottom is 3 + 6 + 1 = 10. The 5 is the window's number, by which CloseWindow finds it
        // later.
        lists::PickListOpen(f.s, p, 5, 10, 3, 20, 6, 1, {"Title"});
        for (const std::string& line : lines) lists::PickListAdd(p, line);
    }
    platform::ScriptedTerminal& term() { return f.term; }

    // The text of list row r (1 to V), trailing blanks dropped.
    std::string row(int r) const {
        std::string text = screentest::CharRow(f.pc(), kT + r - 1, kL, kR - 1);
        // On an entirely blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // result is an empty string rather than an exception. Tests use this to check for cleared
        // rows.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // The list row that carries the bar; 0 when none does.
    int barRow() const {
        // Only the first text column is examined, so the bar is found even on a row whose text is
        // blank or scrolled out sideways.
        int found = 0;
        for (int r = 1; r <= kV; ++r)
            if (f.pc().attrAt(kL, kT + r - 1) == f.s.colours[screen::BarText]) {
                // The loop does not stop at the first hit, so that a bar left behind on its old
                // row is reported as a failure. The value returned is then the lower of the two
                // rows.
                EXPECT_EQ(found, 0) << "two bars";
                found = r;
            }
        return found;
    }
};

// Each text carries its own 1-based line number, so the text seen in a row tells which line was
// drawn there. The click test cuts the number out again after the five characters of "Line ", so
// the format must stay as it is.
std::vector<std::string> Numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("Line " + std::to_string(i));
    return lines;
}

// A pass without a key: after a click that ends the wait, the same pass still asks for a key,
// and an empty script would end the test there.
void Idle(platform::ScriptedTerminal& t) { t.mouse(0, 1, 1); }

// The parts of a list answer the tests compare, with the text held as a string of its own.
struct RunResult {
    lists::ListKey key;
    int line;
    std::string text;
};

// Passes no start argument, so the run begins at the first line whatever an earlier run did. Tests
// that resume a list call PickListRun themselves with WhereItWas.
RunResult RunOnce(PickFixture& x) {
    const lists::ListAnswer answer = lists::PickListRun(x.f.s, x.p);
    return {answer.key, answer.line, answer.text};
}

TEST(PickListOpen, TheWindowFramesTheListAndItsTitle) {
    screentest::ScreenFixture f;
    PickList p;
    lists::PickListOpen(f.s, p, 5, 50, 4, 20, 15, 1, {"T"});
    // Left is the window's column + 2 and right is column + width, one past the last text column.
    // Top is row + titles + 2, here 4 + 1 + 2 = 7, because a separator follows the title. Bottom
    // is row + height + 1 = 20, so 20 - 7 leaves 13 rows.
    EXPECT_EQ(p.left, 52);
    EXPECT_EQ(p.right, 70);
    EXPECT_EQ(p.top, 7);
    EXPECT_EQ(p.bottom, 20);
    EXPECT_EQ(p.rows, 13);
    lists::PickListOpen(f.s, p, 5, 50, 4, 20, 15, 0, {});
    // Without a title the separator goes as well: top is 4 + 1 = 5, and all 15 rows of the height
    // belong to the list.
    EXPECT_EQ(p.top, 5);
    EXPECT_EQ(p.rows, 15);
}

TEST(PickListOpen, DrawsFrameMarksAndCentredTitle) {
    PickFixture x({});
    using screentest::CharPicture;
    // The picture covers the frame's outer corners, columns 10 to 31 and rows 3 to 10. The up mark
    // sits beside the title and the down mark beside the last list row, at column 31, row 9, which
    // is where the click table aims.
    EXPECT_EQ(CharPicture(x.f.pc(), 10, 3, 31, 10), (std::vector<std::string>{
                                                        "█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█",
                                                        "█       Title        ▲",
                                                        "█────────────────────█",
                                                        "█                    █",
                                                        "█                    █",
                                                        "█                    █",
                                                        "█                    ▼",
                                                        "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█",
                                                    }));
}

TEST(PickListRun, EmptyListReturnsEscAtOnceWithNoLine) {
    PickFixture x({});
    const std::vector<uint8_t> before = x.f.memory();
    // This Enter must stay in the script: if the empty list did wait for input, it would take the
    // key and the last check would fail. Comparing the whole screen memory also shows that nothing
    // is drawn.
    x.term().key(13);
    const lists::ListAnswer answer = lists::PickListRun(x.f.s, x.p);
    EXPECT_EQ(answer.key, lists::ListKey::Esc);
    EXPECT_EQ(answer.line, 0);
    EXPECT_EQ(answer.text, "");
    EXPECT_EQ(x.f.memory(), before);
    EXPECT_FALSE(x.term().scriptDone());  // no key was read
}

TEST(PickListRun, ShortListLeavesRowsBelowBlank) {
    PickFixture x(Numbered(2));
    x.term().key(13);
    const RunResult run = RunOnce(x);
    EXPECT_EQ(run.key, lists::ListKey::Enter);
    EXPECT_EQ(x.row(1), "Line 1");
    EXPECT_EQ(x.row(2), "Line 2");
    EXPECT_EQ(x.row(3), "");
    EXPECT_EQ(x.row(4), "");
    EXPECT_EQ(x.barRow(), 1);
    // The run leaves the text window on the list's own corners, the same four values PickListOpen
    // stores, and does not put back an earlier one.
    EXPECT_EQ(x.f.pc().window(), (platform::TextWindow{kL, kT, kR, kB}));
}

// Keys, then Enter; the line, the text, the top row and the bar row afterwards.
struct KeyCase {
    // Also becomes the name of the generated test, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    const char* name;
    int lines;
    std::vector<uint8_t> scanCodes;
    int line;
    std::string topRow;
    int barRow;
};

// Carries no state of its own; it only ties the table of key cases to the test body below.
class PickListKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(PickListKeys, MoveTheBarAndThePage) {
    const KeyCase& c = GetParam();
    PickFixture x(Numbered(c.lines));
    for (const uint8_t code : c.scanCodes) x.term().extended(code);
    x.term().key(13);
    const RunResult run = RunOnce(x);
    EXPECT_EQ(run.key, lists::ListKey::Enter);
    EXPECT_EQ(run.line, c.line);
    // The text is checked beside the number because the two could drift apart after scrolling,
    // when a row no longer equals its line.
    EXPECT_EQ(run.text, "Line " + std::to_string(c.line));
    EXPECT_EQ(x.row(1), c.topRow);
    EXPECT_EQ(x.barRow(), c.barRow);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickListKeys,
    testing::Values(
        KeyCase{"DownStopsOnTheLastLineOfAShortList",
                3,
                {scan::Down, scan::Down, scan::Down, scan::Down},
                3,
                "Line 1",
                3},
        KeyCase{"PgDnOnAShortListDoesNothing", 3, {scan::PgDn}, 1, "Line 1", 1},
        KeyCase{"PgDnOnTheLastPageDoesNothingWithTheBarHigher",
                6,
                {scan::PgDn, scan::PgDn},
                5,
                "Line 5",
                1},
        KeyCase{"PgUpOnTheFirstPageDoesNothingWithTheBarLower",
                9,
                {scan::Down, scan::Down, scan::PgUp},
                3,
                "Line 1",
                3},
        KeyCase{"PgDnKeepsTheBarRow", 12, {scan::Down, scan::PgDn}, 6, "Line 5", 2},
        KeyCase{"PgDnOntoAShortLastPagePutsTheBarOnTheLastLine",
                6,
                {scan::Down, scan::Down, scan::Down, scan::PgDn},
                6,
                "Line 5",
                2},
        KeyCase{"PgDnThenPgUpReturnsToTheFormerPlace",
                12,
                {scan::Down, scan::PgDn, scan::PgDn, scan::PgUp},
                6,
                "Line 5",
                2},
        KeyCase{"PgUpStepsBackAtMostOnePage",
                9,
                {scan::Down, scan::Down, scan::PgDn, scan::Up, scan::Up, scan::PgUp},
                1,
                "Line 1",
                1},
        KeyCase{"DownInTheLastRowScrollsByOne",
                6,
                {scan::Down, scan::Down, scan::Down, scan::Down},
                5,
                "Line 2",
                4},
        KeyCase{"UpInTheFirstRowScrollsByOne",
                6,
                {scan::Down, scan::Down, scan::Down, scan::Down, scan::Down, scan::Up, scan::Up,
                 scan::Up, scan::Up},
                2,
                "Line 2",
                1},
        KeyCase{"UpOnTheFirstLineDoesNothing", 6, {scan::Up}, 1, "Line 1", 1},
        // Page boundaries: a last page exactly full (8 lines, 4 rows), a next page of one line.
        KeyCase{"PgDnOntoAnExactlyFullLastPageKeepsTheBarRow",
                8,
                {scan::Down, scan::Down, scan::PgDn},
                7,
                "Line 5",
                3},
        KeyCase{"PgDnOnAnExactlyFullLastPageDoesNothing",
                8,
                {scan::Down, scan::PgDn, scan::PgDn},
                6,
                "Line 5",
                2},
        KeyCase{"DownStopsOnTheLastRowOfAnExactlyFullLastPage",
                8,
                {scan::PgDn, scan::Down, scan::Down, scan::Down, scan::Down},
                8,
                "Line 5",
                4},
        KeyCase{"PgUpFromAnExactlyFullLastPage",
                8,
                {scan::PgDn, scan::Down, scan::Down, scan::Down, scan::PgUp},
                4,
                "Line 1",
                4},
        KeyCase{"PgDnOntoAPageOfOneLinePutsTheBarOnIt",
                5,
                {scan::Down, scan::Down, scan::PgDn},
                5,
                "Line 5",
                1},
        KeyCase{"DownOnAPageOfOneLineDoesNothing",
                5,
                {scan::PgDn, scan::Down, scan::PgDn},
                5,
                "Line 5",
                1},
        KeyCase{"UpFromAPageOfOneLineScrollsByOne",
                5,
                {scan::Down, scan::PgDn, scan::Up},
                4,
                "Line 4",
                1},
        KeyCase{"PgUpFromAPageOfOneLine",
                5,
                {scan::Down, scan::Down, scan::PgDn, scan::PgUp},
                1,
                "Line 1",
                1},
        KeyCase{"PgDnTwiceOntoAThirdPageOfOneLine",
                9,
                {scan::Down, scan::PgDn, scan::PgDn},
                9,
                "Line 9",
                1},
        KeyCase{"HomeAndEndDoNothing", 6, {scan::Down, scan::Home, scan::End}, 2, "Line 1", 2},
        KeyCase{"ARefusedCharacterDoesNothing",
                6,
                {scan::Down, scan::RefusedCharacter},
                2,
                "Line 1",
                2}),
    [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST(PickListRun, PageBoundariesDrawEveryRow) {
    struct Case {
        int lines;
        std::vector<uint8_t> scanCodes;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {8, {scan::PgDn}, {"Line 5", "Line 6", "Line 7", "Line 8"}},
        {8, {scan::PgDn, scan::PgDn}, {"Line 5", "Line 6", "Line 7", "Line 8"}},
        {5, {scan::PgDn}, {"Line 5", "", "", ""}},
        {5, {scan::PgDn, scan::Up}, {"Line 4", "Line 5", "", ""}},
        {5, {scan::PgDn, scan::PgUp}, {"Line 1", "Line 2", "Line 3", "Line 4"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        PickFixture x(Numbered(cases[i].lines));
        for (const uint8_t code : cases[i].scanCodes) x.term().extended(code);
        x.term().key(13);
        RunOnce(x);
        // Screen rows count from 1 and the vector from 0, hence r - 1.
        for (int r = 1; r <= kV; ++r) EXPECT_EQ(x.row(r), cases[i].rows[r - 1]) << r;
    }
}

TEST(PickListRun, ScrollingByOneLeavesTheOtherRowsInPlace) {
    PickFixture x(Numbered(6));
    // Three Downs bring the bar to row 4, and the other two scroll by one line each, so the top
    // ends at 1 + 2 = 3. A scroll that moved the wrong rows would show up as a repeated or missing
    // line.
    for (int i = 0; i < 5; ++i) x.term().extended(scan::Down);
    x.term().key(13);
    RunOnce(x);
    EXPECT_EQ(x.row(1), "Line 3");
    EXPECT_EQ(x.row(2), "Line 4");
    EXPECT_EQ(x.row(3), "Line 5");
    EXPECT_EQ(x.row(4), "Line 6");
}

TEST(PickListRun, EndingKeysAndTheirResults) {
    struct Case {
        std::function<void(platform::ScriptedTerminal&)> script;
        // Held as a plain number because an ending function key comes back as its scan code (F1 as
        // 59, F10 as 68), while Esc, Tab and Enter come back as 27, 9 and 13.
        int key;
        int line;
    };
    const std::vector<Case> cases = {
        // Every extended key updates the line, so Esc and Tab return it too.
        {[](auto& t) { t.extended(scan::Down).key(27); }, 27, 2},
        {[](auto& t) { t.extended(scan::Down).key(9); }, 9, 2},
        {[](auto& t) { t.key(27); }, 27, 1},
        {[](auto& t) { t.extended(scan::Down).extended(scan::F10); }, 68, 2},
        {[](auto& t) { t.extended(scan::F1); }, 59, 1},
        // A plain key alone does not end the wait.
        {[](auto& t) { t.key('x').extended(scan::Down).key(13); }, 13, 2},
        // Nor do other extended keys.
        {[](auto& t) { t.extended(scan::ShiftF1).extended(scan::Down).key(13); }, 13, 2},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        PickFixture x(Numbered(3));
        cases[i].script(x.term());
        const RunResult run = RunOnce(x);
        EXPECT_EQ(run.key, lists::ListKey{cases[i].key});
        EXPECT_EQ(run.line, cases[i].line);
        // An unread rest of the script would mean that the run ended too early, for instance on
        // the plain key or on Shift-F1.
        EXPECT_TRUE(x.term().scriptDone());
    }
}

TEST(PickListRun, AResumedRunGoesOnWhereTheLastOneLeftTheBar) {
    PickFixture x(Numbered(5));
    x.term().extended(scan::Down).extended(scan::Down).key(13);
    EXPECT_EQ(lists::PickListRun(x.f.s, x.p).line, 3);
    x.term().key(13);
    const lists::ListAnswer again = lists::PickListRun(x.f.s, x.p, lists::ListStart::WhereItWas);
    EXPECT_EQ(again.key, lists::ListKey::Enter);
    EXPECT_EQ(again.line, 3);
    EXPECT_EQ(again.text, "Line 3");
    EXPECT_EQ(x.barRow(), 3);
    // A new run starts from the first line.
    x.term().key(13);
    EXPECT_EQ(lists::PickListRun(x.f.s, x.p).line, 1);
}

TEST(PickListRun, RightOnlyWhenTheTopLineReachesPastTheNextStep) {
    const std::string longLine = "0123456789abcdefghijKLMNOPQRST";  // 30 characters
    {
        // The top line decides whether Right has an effect. Here it has 5 characters, so Right is
        // refused although the line below has 30 and is cut after the 18 that fit.
        PickFixture x({"short", longLine});
        x.term().extended(scan::Right).key(13);
        RunOnce(x);
        EXPECT_EQ(x.row(1), "short");
        EXPECT_EQ(x.row(2), "0123456789abcdefgh");  // cut at the row's end
    }
    {
        // The whole page moves sideways together, so the four characters of the second line are
        // out of view once the top row starts at its 21st character.
        PickFixture x({longLine, "tiny"});
        x.term().extended(scan::Right).extended(scan::Right).key(13);
        RunOnce(x);
        EXPECT_EQ(x.row(1), "KLMNOPQRST");  // the second Right: 30 is not longer than 21 + 10
        EXPECT_EQ(x.row(2), "");
        EXPECT_EQ(x.barRow(), 1);
    }
    {
        PickFixture x({longLine});
        // The first Left undoes the step to the right; the second finds the list at its left edge
        // and must change nothing.
        x.term().extended(scan::Right).extended(scan::Left).extended(scan::Left).key(13);
        RunOnce(x);
        EXPECT_EQ(x.row(1), "0123456789abcdefgh");
        EXPECT_EQ(x.barRow(), 1);
    }
}

TEST(PickListAdd, TabsControlCharactersAndLength) {
    // The literal is split after each escape because a hex escape takes in every hex digit that
    // follows: written in one piece, \x01b would be a single character. The empty string at the
    // end checks that a blank line is still counted as a line.
    PickFixture x({"1234567\tX", "\tY",
                   std::string("a\x01"
                               "b\x1f"
                               "c"),
                   ""});
    // Tab stops lie at columns 1, 9, 17 and so on. A tab in column 8 skips the stop right beside
    // it and goes on to 17, so it becomes nine blanks; a tab in column 1 becomes eight. Control
    // characters turn into one blank each and so keep the columns.
    EXPECT_EQ(x.p.lines.at(1), "1234567         X");  // tab at 8: X at 17
    EXPECT_EQ(x.p.lines.at(1).find('X'), 16u);
    EXPECT_EQ(x.p.lines.at(2), "        Y");  // tab at 1: Y at 9
    EXPECT_EQ(x.p.lines.at(3), "a b c");
    EXPECT_EQ(x.p.lines.count(), 4);
    EXPECT_EQ(x.p.lines.at(4), "");

    // By the stops at every eighth column, the first tab in column 251 already leads past column
    // 255, so the Z has no room left and the line ends at exactly 255 characters.
    lists::PickListAdd(x.p, std::string(250, 'a') + "\t\tZ");
    EXPECT_EQ(x.p.lines.at(5).size(), 255u);  // insertions past 255 are cut off
}

TEST(PickListRun, CtrlF3WritesADumpWithTheBarAndGoesOn) {
    PickFixture x(Numbered(3));
    testsupport::TempDir dir;
    x.f.values.installationDirectory = dir.dos();
    x.term().extended(scan::Down).extended(scan::CtrlF3).extended(scan::Down).key(13);
    const RunResult run = RunOnce(x);
    EXPECT_EQ(run.line, 3);
    const std::string dump = testsupport::ReadFile(dir / "DUMP0001.SCR");
    ASSERT_EQ(dump.size(), 4000u);
    // Turns a 1-based column and row into a byte offset, with two bytes a cell, character first
    // and colour second. Column 12, row 7 gives (6 * 80 + 11) * 2 = 982. A full page is 80 * 25 *
    // 2 = 4000 bytes, the size checked above.
    const auto cell = [](int column, int row) { return ((row - 1) * 80 + (column - 1)) * 2; };
    EXPECT_EQ(static_cast<uint8_t>(dump[cell(kL, kT + 1) + 1]), x.f.s.colours[screen::BarText]);
    // The literal is broken before the e and the 2 because both are hex digits and would otherwise
    // be swallowed by the escape in front of them.
    EXPECT_EQ(dump.substr(cell(kL, kT + 1), 12), std::string("L\x09i\x09n\x09"
                                                             "e\x09 \x09"
                                                             "2\x09"));
}

// Mouse -------------------------------------------------------------------------------------

struct ClickCase {
    const char* name;
    int lines;
    std::vector<uint8_t> scanCodesBefore;
    int column, row;
    bool choosesALine;  // else the wait goes on, and Enter follows the click
    int line;
    std::string topRow;
};

class PickListClicks : public testing::TestWithParam<ClickCase> {};

TEST_P(PickListClicks, ActOnTheList) {
    const ClickCase& c = GetParam();
    PickFixture x(Numbered(c.lines));
    for (const uint8_t code : c.scanCodesBefore) x.term().extended(code);
    x.term().click(c.column, c.row);
    // A click that picks a line ends the run by itself, so only an event without a key may follow.
    // When the click picks nothing the run would go on waiting, and Enter then reports where the
    // bar ended up.
    if (c.choosesALine)
        Idle(x.term());
    else
        x.term().key(13);
    const RunResult run = RunOnce(x);
    EXPECT_EQ(run.key, lists::ListKey::Enter);
    EXPECT_EQ(run.line, c.line);
    // Tells a line picked with the mouse from one chosen with Enter, since both return the same
    // key.
    EXPECT_EQ(x.p.mousePick, c.choosesALine);
    EXPECT_EQ(x.row(1), c.topRow);
    EXPECT_EQ(x.barRow(), c.line - std::stoi(c.topRow.substr(5)) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickListClicks,
    testing::Values(
        ClickCase{"OnALine", 6, {}, 20, kT + 2, true, 3, "Line 1"},
        ClickCase{"OnTheLastTextColumn", 6, {}, kR - 1, kT + 1, true, 2, "Line 1"},
        ClickCase{"FirstTextColumnDoesNothing", 6, {}, kL, kT + 2, false, 1, "Line 1"},
        ClickCase{
            "BelowTheLastLineOfAShortListChoosesTheLastLine", 2, {}, 20, kT + 3, true, 2, "Line 1"},
        ClickCase{
            "BelowTheLastLineOfAShortLastPage", 6, {scan::PgDn}, 20, kT + 3, true, 6, "Line 5"},
        ClickCase{
            "AboveTheListPagesUp", 9, {scan::PgDn, scan::Down}, 20, kT - 3, false, 2, "Line 1"},
        ClickCase{"OnTheSeparatorRowDoesNothing", 9, {scan::PgDn}, 20, kT - 1, false, 5, "Line 5"},
        ClickCase{"BelowTheWindowPagesDown", 9, {}, 20, kB + 1, false, 5, "Line 5"},
        ClickCase{"OnTheBottomBorderDoesNothing", 9, {}, 20, kB, false, 1, "Line 1"},
        ClickCase{"OnTheDownMarkPagesDown", 9, {}, kR + 1, kB - 1, false, 5, "Line 5"},
        ClickCase{"OnAnEmptyKeyLabelBarDoesNothing", 9, {scan::Down}, 5, 24, false, 2, "Line 1"}),
    [](const testing::TestParamInfo<ClickCase>& param) { return std::string(param.param.name); });

TEST(PickListRun, RightButtonIsEsc) {
    PickFixture x(Numbered(3));
    // The click lies far outside the list, at column 1, row 1, yet still counts as Esc. The line
    // under the bar is returned with it, as for the Esc key.
    x.term().extended(scan::Down).click(1, 1, platform::kRightButton);
    Idle(x.term());
    const RunResult run = RunOnce(x);
    EXPECT_EQ(run.key, lists::ListKey::Esc);
    EXPECT_EQ(run.line, 2);
    EXPECT_EQ(run.text, "Line 2");
}

TEST(PickListRun, ReleaseIsAwaitedAndTheLastHeldPositionCounts) {
    PickFixture x(Numbered(6));
    // Pressed on line 1, dragged to line 4, released (the release reports another place).
    x.term()
        .mouse(platform::kLeftButton, 20, kT)
        .mouse(platform::kLeftButton, 20, kT + 3)
        .mouse(0, 1, 1);
    Idle(x.term());
    const RunResult run = RunOnce(x);
    EXPECT_EQ(run.key, lists::ListKey::Enter);
    EXPECT_EQ(run.line, 4);
    EXPECT_EQ(run.text, "Line 4");
}

TEST(PickListRun, BothButtonsTogetherDoNothing) {
    PickFixture x(Numbered(3));
    x.term().mouse(platform::kLeftButton | platform::kRightButton, 20, kT + 1).mouse(0, 20, kT + 1);
    x.term().key(13);
    const RunResult run = RunOnce(x);
    EXPECT_EQ(run.key, lists::ListKey::Enter);
    EXPECT_EQ(run.line, 1);
}

TEST(PickListRun, PlainKeyInTheSamePassAsAClickGivesZero) {
    PickFixture x(Numbered(3));
    x.term().click(20, kT + 1).key('x');
    const RunResult run = RunOnce(x);
    EXPECT_EQ(run.key, lists::ListKey::Other);
    EXPECT_EQ(run.line, 2);
    EXPECT_TRUE(x.p.mousePick);
    // A resumed run after a mouse pick goes on from the picked line.
    x.term().key(13);
    const lists::ListAnswer again = lists::PickListRun(x.f.s, x.p, lists::ListStart::WhereItWas);
    EXPECT_EQ(again.key, lists::ListKey::Enter);
    EXPECT_EQ(again.line, 2);
}

TEST(PickListRun, KeyLabels) {
    struct Case {
        uint16_t key;
        int result;
        int line;
    };
    for (const Case c : {Case{60, 60, 1}, Case{13, 13, 2}, Case{20, 13, 3}}) {
        SCOPED_TRACE(c.key);
        PickFixture x(Numbered(3));
        // Two overlapping labels, put up once the list runs: the later entry wins.
        x.term().meanwhile([&x, &c] {
            // This label spans columns 2 to 6 and the next one 4 to 8, so the click in column 5
            // hits both. A result of 59 would mean that the earlier entry had won.
            x.f.s.keyLabels[2] = {true, "F1", 59, 0, 2, 6};
            x.f.s.keyLabels[5] = {true, "Lbl", c.key, 0, 4, 8};
        });
        x.term().extended(scan::Down);
        if (c.key == 13) {
            x.term().click(5, 24);
        } else if (c.key == 20) {
            // A label whose code ends nothing is without effect.
            x.term().click(5, 24).extended(scan::Down).key(13);
        } else {
            x.term().extended(scan::Up).click(5, 24);
        }
        Idle(x.term());
        const lists::ListAnswer answer = lists::PickListRun(x.f.s, x.p);
        EXPECT_EQ(answer.key, lists::ListKey{c.result});
        EXPECT_EQ(answer.line, c.line);
    }
}

// The list's own key labels while it runs: a click on them acts as Enter and Esc. Closed with
// its window, the bar and its labels are the caller's again.
TEST(PickListRun, ItsKeyLabelsAndTheCallersOnesAfterIt) {
    testsupport::TempDir dir;
    screentest::WriteMessageFile(dir / "UTILS.MSG",
                                 {{699, "Choose"}, {700, "Cancel"}, {701, "Menu"}});
    screentest::ScreenFixture f;
    screen::MouseInit(f.s, true);
    screen::SetMessageFile(f.s, dir.dos() + "UTILS.MSG");
    // Gives the caller a label of its own at the left end of the bar, where the list will put its
    // first one, so the end of the test can tell whose label is active there.
    screen::ShowKeyLabelMessages(f.s, {{701, 60}});
    const std::string callersBar = screentest::CharRow(f.pc(), 24);
    PickList p;
    lists::PickListOpen(f.s, p, 5, 10, 3, 20, 6, 1, {"Title"});
    for (const std::string& line : Numbered(3)) lists::PickListAdd(p, line);
    f.term.extended(scan::Down).click(4, 24);
    Idle(f.term);
    const lists::ListAnswer answer = lists::PickListRun(f.s, p);
    EXPECT_EQ(answer.key, lists::ListKey::Enter);
    EXPECT_EQ(answer.line, 2);
    // The bar fills the full row, 9 + 62 + 9 = 80 columns, with the right label in columns 72 to
    // 80. That is why column 4 hits the first label and column 75 the second.
    EXPECT_EQ(screentest::CharRow(f.pc(), 24), " Choose │" + std::string(62, ' ') + "│ Cancel ");
    f.term.click(75, 24);
    Idle(f.term);
    EXPECT_EQ(lists::PickListRun(f.s, p).key, lists::ListKey::Esc);

    // Closing takes both calls, one for the list and one for window 5, and the caller's bar is
    // checked only after the second. Column 4 must then answer with the caller's 60 again, and
    // column 75 with no label at all.
    lists::PickListClose(p);
    screen::CloseWindow(f.s, 5);
    EXPECT_EQ(screentest::CharRow(f.pc(), 24), callersBar);
    EXPECT_EQ(screen::KeyLabelAt(f.s, 4), 60);
    EXPECT_EQ(screen::KeyLabelAt(f.s, 75), std::nullopt);
}

// Type-ahead: the four rows of the list.
std::vector<std::string> Page(const PickFixture& x) {
    std::vector<std::string> rows;
    for (int r = 1; r <= kV; ++r) rows.push_back(x.row(r));
    return rows;
}

// A key file list: its new-file line, names in directory order, ZEBRA last (line 12).
std::vector<std::string> FileLines() {
    std::vector<std::string> lines = {"<Type a name>", "CUSTOMER", "ORDERS", "PRODUCTS", "PARTS"};
    for (int n = 1; n <= 6; ++n) lines.push_back("X" + std::to_string(n));
    lines.push_back("ZEBRA");
    return lines;
}

TEST(PickListTypeAhead, TheBarGoesToTheLineAcrossPagesAndEnterChoosesIt) {
    PickFixture x(FileLines());
    x.term().type("ze").key(13);
    const RunResult run = RunOnce(x);
    EXPECT_EQ(run.key, lists::ListKey::Enter);
    EXPECT_EQ(run.line, 12);
    EXPECT_EQ(run.text, "ZEBRA");
    // The last page is a full one, with the bar on its last row.
    EXPECT_EQ(Page(x), (std::vector<std::string>{"X4", "X5", "X6", "ZEBRA"}));
    EXPECT_EQ(x.barRow(), 4);
}

TEST(PickListTypeAhead, KeysAndPausesInTheRealLoop) {
    struct Case {
        const char* name;
        std::function<void(platform::ScriptedTerminal&)> script;
        int result;
        int line;
        std::vector<std::string> page;
        int barRow;
    };
    const std::vector<Case> cases = {
        {"a pause starts a new search after the current line",
         [](auto& t) { t.type("p").pause(1500).type("p").key(13); },
         13,
         5,
         {"CUSTOMER", "ORDERS", "PRODUCTS", "PARTS"},
         4},
        // PARTS is below the page: the list scrolls under the bar, which keeps its row.
        {"typed fast, the characters extend what is sought",
         [](auto& t) { t.type("pa").key(13); },
         13,
         5,
         {"CUSTOMER", "ORDERS", "PRODUCTS", "PARTS"},
         4},
        {"case is ignored, and back to the first page by wrapping",
         [](auto& t) { t.type("z").pause(2000).type("c").key(13); },
         13,
         2,
         {"<Type a name>", "CUSTOMER", "ORDERS", "PRODUCTS"},
         2},
        {"no line matches: the bar stays",
         [](auto& t) { t.extended(scan::Down).type("q").key(13); },
         13,
         2,
         {"<Type a name>", "CUSTOMER", "ORDERS", "PRODUCTS"},
         2},
        {"an arrow key ends what is sought",
         [](auto& t) { t.type("o").extended(scan::Up).type("r").key(13); },
         13,
         2,
         {"<Type a name>", "CUSTOMER", "ORDERS", "PRODUCTS"},
         2},
        {"F10 and Esc keep their meaning, with the line found",
         [](auto& t) { t.type("x3").extended(scan::F10); },
         scan::F10,
         8,
         {"X1", "X2", "X3", "X4"},
         3},
        {"Esc", [](auto& t) { t.type("x3").key(27); }, 27, 8, {"X1", "X2", "X3", "X4"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickFixture x(FileLines());
        c.script(x.term());
        const RunResult run = RunOnce(x);
        EXPECT_EQ(run.key, lists::ListKey{c.result});
        EXPECT_EQ(run.line, c.line);
        EXPECT_EQ(Page(x), c.page);
        EXPECT_EQ(x.barRow(), c.barRow);
        EXPECT_TRUE(x.term().scriptDone());
    }
}

TEST(PickListClose, FreesTheLines) {
    PickFixture x(Numbered(3));
    lists::PickListClose(x.p);
    EXPECT_EQ(x.p.lines.count(), 0);
    // The same list object is opened again after closing. The blank second row at the end shows
    // that none of the three earlier lines has survived.
    lists::PickListOpen(x.f.s, x.p, 5, 10, 3, 20, 6, 1, {"Again"});
    lists::PickListAdd(x.p, "Only");
    x.term().key(13);
    const RunResult run = RunOnce(x);
    EXPECT_EQ(run.text, "Only");
    EXPECT_EQ(x.row(2), "");
}

}  // namespace
