/*
 * Feeds keys and mouse events to RunForm from a script queued beforehand, then checks the result
 * code, the screen and the state left behind. A test draws a window, may place the bar by writing
 * the slot's cursorRow, queues its input on the terminal, and then calls RunMenu or RunValueForm.
 * Nothing can be typed while a form runs, so the script has to hold the event that ends it. The
 * window slot links one run to the next: it keeps the bar's row and the field cursor's column
 * until the window is defined again. Help requests are recorded instead of shown, so they can be
 * compared as a list.
 */
#include "screen/form_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/frames.h"
#include "screen/message_file.h"
#include "screen/messages.h"
#include "screen/mouse.h"
#include "screen/video.h"
#include "support/test_support.h"

namespace {

using platform::ScriptedTerminal;
using screentest::AttrRow;
using screentest::CharRow;
using namespace screen;
namespace scan = platform::scan;

using Script = std::function<void(ScriptedTerminal&)>;

constexpr uint8_t kEnter = 13, kEsc = 27, kTab = 9, kBackspace = 8;
// Scan codes of neighbouring function keys follow each other, so F2 is F1 + 1 and Shift+F2 is
// Shift+F1 + 1.
constexpr uint8_t kF2 = scan::F1 + 1, kF3 = scan::F1 + 2, kShiftF2 = scan::ShiftF1 + 1;

// The entry form's window: frame columns 3 to 78, item lines 1 to 11 on rows 7 to 17.
constexpr int kMenuSlot = 4, kMenuLeft = 3, kFirstRow = 7;
// The value prompt's window for a field of width 5: the field is columns 42 to 46 of row 16.
constexpr int kValueSlot = 2, kValueRow = 16, kFieldFirst = 42, kFieldWidth = 5;

// Items count from 1: item 1 is on row 7 and item 11 on row 17. MenuBarItem is the inverse.
int RowOf(int item) { return kFirstRow + item - 1; }

// One request for help as the engine made it. The defaulted comparison lets a test compare the
// whole list of calls, order and number included.
struct HelpCall {
    std::string name;
    int16_t number;
    bool nameFirst;
    bool operator==(const HelpCall&) const = default;
};

// Adds the mouse, a help recorder and two ready-made windows, a menu and a value field, to the
// screen fixture. The windows use different slots, so one test can draw and run both.
struct FormFixture : screentest::ScreenFixture {
    std::vector<HelpCall> helpCalls;

    FormFixture() {
        MouseInit(s, true);
        // The handler keeps a pointer to this fixture, so the fixture has to stay where it was
        // built; a copy would still record into the first one's list.
        s.showHelp = [this](const std::string& name, int16_t number, bool nameFirst) {
            helpCalls.push_back({name, number, nameFirst});
        };
    }

    // Defining the slot puts its bar on item 1, so a test that wants another start sets cursorRow
    // after this call. A codeWidth of -1 means the texts have no code part and are drawn whole; 0
    // or more means they begin with one.
    void DrawMenu(int rows = 11, int codeWidth = -1) {
        DefineWindow(s, kMenuSlot, kMenuLeft, 4, 74, rows + 2, 1, codeWidth, rows);
        DrawWindow(s, kMenuSlot, false, "Menu");
        for (int n = 1; n <= rows; ++n)
            DrawItemLine(s, kMenuSlot, n, "Item " + std::to_string(n), 0);
    }
    // Row 0 and width 0 make this a form without a value field, so work only fills the parameter.
    // The 7 is the number that comes back in the recorded help calls. With an empty helpKey, help
    // is asked for by the mask character of the item under the bar.
    FormResult RunMenu(const std::string& mask, const std::string& helpKey = "") {
        std::string work;
        return RunForm(s, kMenuSlot, 0, 0, work, EnableMask(mask), 7, helpKey);
    }
    // Reads the bar as stored in the slot, which can differ from where it stood on the screen: Tab
    // and the right button leave a form without storing it.
    int MenuBarItem() const { return s.windows[kMenuSlot].cursorRow - kFirstRow + 1; }

    void DrawValueForm(const std::string& value) {
        DefineWindow(s, kValueSlot, 40, 12, 36, 4, 2, -1, 1);
        DrawWindow(s, kValueSlot, true, "");
        DrawItemLine(s, kValueSlot, 1, value, 0);
    }
    // The mask 103 enables items 1 and 3 and disables item 2, so F1 and F3 finish the form and F2
    // does not. The help number 0 and the key -T0 turn up again in the recorded calls.
    FormResult RunValueForm(std::string& value, const std::string& mask = "103") {
        return RunForm(s, kValueSlot, kValueRow, kFieldWidth, value, EnableMask(mask), 0, "-T0");
    }
    std::string FieldAttrs() const {
        return AttrRow(pc(), kValueRow, kFieldFirst, kFieldFirst + kFieldWidth - 1);
    }
    // The characters of the value row, one byte a cell.
    std::string ValueRowCells() const {
        // CharRow would not do here: it shows bytes above 127 as a dot and writes some glyphs as
        // several UTF-8 bytes. With one byte a cell, column c is at index c - 1 and the row can be
        // edited by position.
        std::string cells;
        for (int c = 1; c <= platform::kScreenColumns; ++c)
            cells += static_cast<char>(pc().charAt(c, kValueRow));
        return cells;
    }
    // Columns 1 to 41 and 47 to 80 in one string; together with FieldAttrs this covers the row.
    std::string AttrsBesideField() const {
        return AttrRow(pc(), kValueRow, 1, kFieldFirst - 1) +
               AttrRow(pc(), kValueRow, kFieldFirst + kFieldWidth);
    }
};

// --- The bar over a menu: arrow keys, the skip, function keys -------------------------------

struct MenuCase {
    const char* name;
    std::string mask;
    int startItem;  // where the slot's bar stands when the run starts
    Script script;
    FormResult result;
    int barItem;  // stored in the slot at the finish
};

// Each case runs on a fresh fixture, so no bar position or colour carries over. The expected item
// is given twice because the result and the stored bar can differ: Shift+F1 returns item 11 while
// the bar stays on item 1.
TEST(RunFormMenu, BarAndFunctionKeys) {
    // Character n of a mask belongs to item n, and 0 disables it. Here items 1 and 11 are enabled,
    // with nine disabled ones between them for the skip to cross.
    const std::string mask11 = "1000000000B";
    // One character, 18 zeros and K make 20 characters, so character 20 is set, which is what
    // Shift+F10 looks at. On item 2 the result is 20 + 2 = 22.
    const std::string mask20 = std::string("1") + std::string(18, '0') + "K";
    const std::vector<MenuCase> cases = {
        {"Down from item 1 skips to item 11", mask11, 1,
         [](auto& t) { t.extended(scan::Down).key(kEnter); }, ItemResult(11), 11},
        {"Down from item 11 wraps to item 1", mask11, 11,
         [](auto& t) { t.extended(scan::Down).key(kEnter); }, ItemResult(1), 1},
        {"Up from item 1 goes to item 11", mask11, 1,
         [](auto& t) { t.extended(scan::Up).key(kEnter); }, ItemResult(11), 11},
        {"Up from item 11 skips to item 1", mask11, 11,
         [](auto& t) { t.extended(scan::Up).key(kEnter); }, ItemResult(1), 1},
        {"Up skips to the next enabled item above", "1004000000B", 11,
         [](auto& t) { t.extended(scan::Up).key(kEnter); }, ItemResult(4), 4},
        {"F2 to F10 of disabled items do nothing", mask11, 1,
         [](auto& t) {
             // These nine keys stand for items 2 to 10, which mask11 disables. Had one of them
             // chosen its item, the result would not be 1 and the Enter would be left in the
             // script.
             for (uint8_t k = scan::F1 + 1; k <= scan::F10; ++k) t.extended(k);
             t.key(kEnter);
         },
         ItemResult(1), 1},
        {"Shift+F1 chooses item 11 without moving the bar", mask11, 1,
         [](auto& t) { t.extended(scan::ShiftF1); }, ItemResult(11), 1},
        {"Shift+F2 of an item past the mask does nothing", mask11, 1,
         [](auto& t) { t.extended(kShiftF2).key(kEnter); }, ItemResult(1), 1},
        {"F1 chooses item 1 from anywhere", "123456789AB", 6, [](auto& t) { t.extended(scan::F1); },
         ItemResult(1), 6},
        {"a run may start on a disabled item and Enter returns it", mask11, 3,
         [](auto& t) { t.key(kEnter); }, ItemResult(3), 3},
        {"from a disabled item Down goes on to the next enabled one", mask11, 3,
         [](auto& t) { t.extended(scan::Down).key(kEnter); }, ItemResult(11), 11},
        {"Shift+F10 with mask character 20 set returns 20 + the item", mask20, 2,
         [](auto& t) { t.extended(scan::ShiftF10); }, ItemResult(22), 2},
        {"Shift+F10 on an extended mask does nothing", "123456789AB", 2,
         [](auto& t) { t.extended(scan::ShiftF10).key(kEnter); }, ItemResult(2), 2},
        {"Ctrl+F2 asks for another code width", "123456789AB", 5,
         [](auto& t) { t.extended(scan::CtrlF2); }, FormResult::CodeWidth, 5},
        {"Esc cancels and still stores the bar", "123456789AB", 1,
         [](auto& t) { t.extended(scan::Down).key(kEsc); }, FormResult::Cancelled, 2},
        {"other keys are ignored", "123456789AB", 1,
         [](auto& t) {
             t.extended(scan::Home).extended(scan::End).extended(scan::PgDn).extended(scan::Left);
             t.extended(scan::Delete).key(1).key(kBackspace).type("x").key(kEnter);
         },
         ItemResult(1), 1},
        {"a mask enabling nothing moves the bar without a skip", "00000000000", 1,
         [](auto& t) {
             // With no enabled item to look for, the bar moves one line at a time: 1 to 2, 2 to 3,
             // back to 2. Enter then returns item 2 although it is disabled.
             t.extended(scan::Down).extended(scan::Down).extended(scan::Up).key(kEnter);
         },
         ItemResult(2), 2},
        {"an empty mask moves the bar without a skip", "", 1,
         [](auto& t) { t.extended(scan::Up).key(kEnter); }, ItemResult(11), 11},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture f;
        f.DrawMenu();
        // This has to come after DrawMenu, which would put the bar back on item 1, and before the
        // run, which reads its start from here.
        f.s.windows[kMenuSlot].cursorRow = static_cast<int16_t>(RowOf(c.startItem));
        c.script(f.term);
        EXPECT_EQ(f.RunMenu(c.mask), c.result);
        EXPECT_EQ(f.MenuBarItem(), c.barItem);
        // An event left over would mean that the form ended too early, for example on a key it
        // should have ignored.
        EXPECT_TRUE(f.term.scriptDone());
        // The pointer is hidden while the screen is drawn on; equal counts show that no way out of
        // the form leaves it hidden.
        EXPECT_EQ(f.term.mouseShows, f.term.mouseHides);
    }
}

// The wrap at the window's ends on its own: masks that enable nothing never reach the skip over
// disabled items, which would otherwise hide a bar that runs past the last item line.
TEST(RunFormMenu, UpAndDownWrapAtTheWindowsEndsWithoutTheSkip) {
    struct Case {
        int rows;
        std::string mask;
        int startItem;
        std::vector<uint8_t> scanCodes;
        int barItem;
    };
    // Worked through for three rows from item 2: Down to 3, Down wraps to 1, Up wraps to 3, Up to
    // 2, Up to 1. With a single row, both directions wrap on to the same line.
    const std::vector<Case> cases = {
        {11, "00000000000", 11, {scan::Down}, 1},
        {11, "00000000000", 1, {scan::Up}, 11},
        {11, "00000000000", 10, {scan::Down, scan::Down, scan::Down}, 2},
        {11, "00000000000", 2, {scan::Up, scan::Up, scan::Up}, 10},
        {3, "000", 3, {scan::Down}, 1},
        {3, "000", 1, {scan::Up}, 3},
        {3, "000", 2, {scan::Down, scan::Down, scan::Up, scan::Up, scan::Up}, 1},
        {1, "0", 1, {scan::Down, scan::Up, scan::Down}, 1},
        // Every item enabled: the same moves, and the skip has nothing to do.
        {11, "123456789AB", 11, {scan::Down}, 1},
        {11, "123456789AB", 1, {scan::Up}, 11},
        {3, "123", 3, {scan::Down}, 1},
        {3, "123", 1, {scan::Up}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rows << " rows, mask " << c.mask << ", from " << c.startItem);
        FormFixture f;
        f.DrawMenu(c.rows);
        f.s.windows[kMenuSlot].cursorRow = static_cast<int16_t>(RowOf(c.startItem));
        for (const uint8_t code : c.scanCodes) f.term.extended(code);
        f.term.key(kEnter);
        EXPECT_EQ(f.RunMenu(c.mask), ItemResult(c.barItem));
        EXPECT_EQ(f.MenuBarItem(), c.barItem);
        // Column 5 is the first cell of the bar. Looking at it on each item line finds a bar
        // missing from its line as well as an old one not taken away after a move.
        for (int item = 1; item <= c.rows; ++item)
            EXPECT_EQ(f.pc().attrAt(kMenuLeft + 2, RowOf(item)) == f.s.colours[BarText],
                      item == c.barItem)
                << item;
        EXPECT_TRUE(f.term.scriptDone());
    }
}

// A mask of 20 characters is not extended: the downward skip reads past its end as "0".
TEST(RunFormMenu, LongMaskReadsZeroPastItsEnd) {
    FormFixture f;
    DefineWindow(f.s, 7, 3, 1, 74, 22, 0, -1, 21);  // item lines on rows 2 to 22
    for (int n = 1; n <= 21; ++n) DrawItemLine(f.s, 7, n, "Line " + std::to_string(n), 0);
    f.s.windows[7].cursorRow = 2 + 19;  // item 20, the mask's last character
    // Down reaches item 21, which has no mask character and so counts as disabled. The search goes
    // on past the window's end and stops on item 1, the next enabled one.
    f.term.extended(scan::Down).key(kEnter);
    std::string work;
    EXPECT_EQ(RunForm(f.s, 7, 0, 0, work, EnableMask(std::string("1") + std::string(18, '0') + "K"),
                      1, ""),
              ItemResult(1));
}

TEST(RunFormMenu, NextRunStartsOnTheItemChosenLast) {
    FormFixture f;
    f.DrawMenu();
    // Three steps down from item 1 put the bar on item 4, and Enter stores row 10 in the slot.
    f.term.extended(scan::Down).extended(scan::Down).extended(scan::Down).key(kEnter);
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(4));
    EXPECT_EQ(f.s.windows[kMenuSlot].cursorRow, RowOf(4));

    // Enter alone returns the item the run started on, which makes the stored position visible.
    f.term.key(kEnter);
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(4));

    // Tab leaves at once and stores nothing: the next run still starts on item 4.
    f.term.extended(scan::Down).key(kTab);
    EXPECT_EQ(f.RunMenu("123456789AB"), FormResult::LeftByTab);
    f.term.key(kEnter);
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(4));

    // Redefining the slot puts the bar back on item 1.
    f.DrawMenu();
    f.term.key(kEnter);
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(1));
}

// --- Colours of the bar row --------------------------------------------------------------------

TEST(RunFormMenu, BarColoursBracketsCheckMarksAndCodePart) {
    FormFixture f;
    // The 2 before the last argument is the code width, so the first two characters of a text's
    // code part are shown, followed by a blank and the text itself.
    DefineWindow(f.s, 3, 3, 5, 73, 8, 1, 2, 6);  // bar columns 5 to 75, item 1 on row 8
    DrawWindow(f.s, 3, false, "");
    const std::string check(1, static_cast<char>(kCheckMark));
    // The first 12 characters are the code part, of which 01 is shown. The expected digits read 6
    // for the code, 1 for plain text and 4 for bracketed text, brackets included, and for the
    // check mark. The bar's 71 cells are 19 of text and 52 blanks.
    DrawItemLine(f.s, 3, 1, "01-xxxxxxxxxOne [ab] c[d]e" + check + "f", 0);
    // The bracket is never closed, so its colour runs to the end of the bar: 2 code cells, 5 for
    // the word with its blanks, then 64 in the marker colour, 71 in all. Under the bar the digits
    // are 7, 9 and 5.
    DrawItemLine(f.s, 3, 2, "02-xxxxxxxxxTwo [open", 0);
    f.term.extended(scan::Down);
    std::string work;
    // Esc with the bar on item 2: item 1 is back in its normal colours.
    f.term.key(kEsc);
    EXPECT_EQ(RunForm(f.s, 3, 0, 0, work, EnableMask("120000"), 3, ""), FormResult::Cancelled);

    //                            "01 One [ab] c[d]e√f"
    EXPECT_EQ(AttrRow(f.pc(), 8, 4, 76),
              "3"
              "66"
              "11111"
              "4444"
              "11"
              "444"
              "1"
              "4"
              "1" +
                  std::string(52, '1') + "3");
    //                            "02 Two [open"
    EXPECT_EQ(AttrRow(f.pc(), 9, 4, 76),
              "3"
              "77"
              "99999" +
                  std::string(64, '5') + "3");
}

TEST(RunFormMenu, HighlightOnStartPaintsTheBarOnly) {
    FormFixture f;
    // A width of 0 still takes the 12-character code part off the text. The drawn texts, such as
    // Item 1, are shorter than that, so nothing of them is left and the lines show plain fill,
    // with no letters' colours in the picture.
    f.DrawMenu(11, 0);
    f.term.key(kEsc);
    f.RunMenu("123456789AB");
    // The bar covers columns left + 2 to left + width - 2; the code part of width 0 takes nothing.
    EXPECT_EQ(AttrRow(f.pc(), RowOf(1), 3, 79), "W3" + std::string(72, '9') + "3W8");
    // Columns 3 to 79 hold the frame, 74 cells of fill, the frame again and the shadow. No cell of
    // item 2 has the bar's colour, as the bar never left item 1.
    EXPECT_EQ(AttrRow(f.pc(), RowOf(2), 3, 79), "W" + std::string(74, '3') + "W8");
}

// --- The value field ---------------------------------------------------------------------------

struct EditCase {
    const char* name;
    std::string value;
    Script script;
    std::string result;
    FormResult formResult = ItemResult(1);
};

// The field starts with first-key blanking: a character typed first clears the old value. Cursor
// moves that succeed and Delete end it, while Left or Backspace at the first cell change nothing
// and keep it. Several cases therefore press Right and then Left, to stand on the first cell with
// the old value still there.
TEST(RunFormValue, Editing) {
    const auto keys = [](std::vector<uint8_t> scans, std::string typed) {
        // The script runs after keys has returned, so it takes its own copies of both arguments;
        // references to them would dangle.
        return [=](ScriptedTerminal& t) {
            for (uint8_t k : scans) t.extended(k);
            t.type(typed).key(kEnter);
        };
    };
    // The field holds 5 cells and never grows. Typing ABCDEFG fills it with ABCDE, then F and G
    // both land on the last cell, which leaves ABCDG. Inserting X at the front of ABCDE pushes the
    // E out and gives XABCD.
    const std::vector<EditCase> cases = {
        {"the first key blanks the field", "AB", keys({}, "X"), "X"},
        {"Right first, then overwrite", "AB", keys({scan::Right}, "X"), "AX"},
        {"Left at the first cell keeps the blanking", "AB", keys({scan::Left}, "X"), "X"},
        {"insert pushes the rest right", "ABC", keys({scan::Right, scan::Left, scan::Insert}, "X"),
         "XABC"},
        {"insert in a full field loses the last cell", "ABCDE",
         keys({scan::Right, scan::Left, scan::Insert}, "X"), "XABCD"},
        {"insert at the last cell replaces it", "ABCDE",
         keys({scan::Right, scan::Right, scan::Right, scan::Right, scan::Insert}, "XY"), "ABCDY"},
        {"Insert twice is overwrite again", "ABC",
         keys({scan::Right, scan::Left, scan::Insert, scan::Insert}, "X"), "XBC"},
        {"typing past the end overwrites the last cell", "", keys({}, "ABCDEFG"), "ABCDG"},
        {"Right stops at the last cell", "ABCDE",
         keys({scan::Right, scan::Right, scan::Right, scan::Right, scan::Right}, "X"), "ABCDX"},
        {"Delete at the first cell", "ABC", keys({scan::Delete}, ""), "BC"},
        {"Delete ends the blanking", "ABC", keys({scan::Delete}, "X"), "XC"},
        {"Delete at the last cell blanks it", "ABCDE",
         keys({scan::Right, scan::Right, scan::Right, scan::Right, scan::Delete}, ""), "ABCD"},
        {"Backspace at the first cell does nothing", "ABC",
         [](auto& t) { t.key(kBackspace).key(kEnter); }, "ABC"},
        {"Backspace at the first cell keeps the blanking", "ABC",
         [](auto& t) { t.key(kBackspace).type("X").key(kEnter); }, "X"},
        {"Backspace deletes left of the cursor", "ABC",
         [](auto& t) { t.extended(scan::Right).extended(scan::Right).key(kBackspace).key(kEnter); },
         "AC"},
        {"leading blanks stay, trailing ones go", "  A  ", keys({}, ""), "  A"},
        {"a blank field reads back empty", "     ", keys({}, ""), ""},
        {"control characters and other keys are ignored", "AB",
         [](auto& t) {
             t.key(1).extended(scan::Home).extended(scan::Up).extended(scan::Down);
             t.key(kEnter);
         },
         "AB"},
        {"characters above 127 are typed", "", keys({}, "\x81\xE1"), "\x81\xE1"},
        {"Esc still reads the field back", "AB", [](auto& t) { t.type("XY").key(kEsc); }, "XY",
         FormResult::Cancelled},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture f;
        f.DrawValueForm(c.value);
        // The field shows what is stored, and no cell beside it changes.
        std::string shown = f.ValueRowCells();
        // Column 42 is index 41 of the string. The result is padded to the full width, AX to AX
        // and three blanks, so cells left over from the old value count as a difference too.
        shown.replace(kFieldFirst - 1, kFieldWidth,
                      c.result + std::string(kFieldWidth - c.result.size(), ' '));
        // Taken before the run, because the cursor and the field's colours may change only inside
        // the five cells.
        const std::string attrsBeside = f.AttrsBesideField();
        std::string value = c.value;
        c.script(f.term);
        // The run comes before the checks on value, which RunForm changes in place.
        const FormResult result = f.RunValueForm(value);
        EXPECT_EQ(value, c.result);
        EXPECT_EQ(f.ValueRowCells(), shown);
        EXPECT_EQ(f.AttrsBesideField(), attrsBeside);
        EXPECT_EQ(result, c.formResult);
        EXPECT_TRUE(f.term.scriptDone());
        EXPECT_EQ(f.term.mouseShows, f.term.mouseHides);
    }
}

// A typed character that code page 437 cannot hold reaches the engine as a key of its own: at
// the value field it is answered with the alarm and message 672, and the field, its cursor
// and its first-key blanking stay as they were; elsewhere it is ignored like any unused key.
TEST(RunFormValue, ARefusedCharacterSoundsTheAlarmAndShowsItsMessage) {
    struct RefusalCase {
        const char* name;
        Script before;      // the keys before the refused character
        std::string after;  // typed after it, before Enter
        std::string result;
    };
    // The field holds AB at the start. An X after the refused key tells the states apart: it gives
    // X if the blanking still holds, and AX if the cursor was kept on the second cell.
    const std::vector<RefusalCase> cases = {
        {"as the first key", [](auto&) {}, "", "AB"},
        {"the blanking survives it", [](auto&) {}, "X", "X"},
        {"the cursor stays", [](auto& t) { t.extended(scan::Right); }, "X", "AX"},
        {"at the last cell", [](auto& t) { t.type("ABCDE"); }, "", "ABCDE"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the fixture and so destroyed after it: the folder with the message file
        // outlasts the screen library that was pointed at it.
        testsupport::TempDir dir;
        screentest::WriteMessageFile(dir / "UTILS.MSG", {{672, "Bad character"}});
        FormFixture f;
        SetMessageFile(f.s, dir.dos() + "UTILS.MSG");
        f.DrawValueForm("AB");
        std::string value = "AB";
        c.before(f.term);
        f.term.extended(scan::RefusedCharacter).type(c.after).key(kEnter);
        EXPECT_EQ(f.RunValueForm(value), ItemResult(1));
        EXPECT_EQ(value, c.result);
        // The message line is row 25, and the text starts in column 2 after a blank, which makes
        // 14 cells for 13 characters.
        EXPECT_EQ(CharRow(f.pc(), 25, 1, 14), " Bad character");
        EXPECT_FALSE(f.term.tones.empty());
    }

    // The same key on a menu, with the message line noted beforehand, since ignoring the key means
    // neither a text nor a tone.
    FormFixture f;
    f.DrawMenu();
    const std::string messageLine = CharRow(f.pc(), 25);
    f.term.extended(scan::RefusedCharacter).key(kEnter);
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(1));
    EXPECT_EQ(CharRow(f.pc(), 25), messageLine);
    EXPECT_TRUE(f.term.tones.empty());
}

// These two exits give back the value from before the edit, filled with blanks to the field's 5
// cells, whereas Enter and Esc read the field and drop trailing blanks. The XY typed on the screen
// is lost, and the cursor column in the slot stays 42 although the cursor had moved.
TEST(RunFormValue, TabAndRightButtonLeaveTheValuePaddedAndStoreNothing) {
    struct LeaveCase {
        const char* name;
        Script leave;
        FormResult result;
    };
    const std::vector<LeaveCase> cases = {
        {"Tab", [](auto& t) { t.key(kTab); }, FormResult::LeftByTab},
        {"right button", [](auto& t) { t.mouse(2, 10, 10).mouse(2, 11, 10).mouse(0, 11, 10); },
         FormResult::Cancelled},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture f;
        f.DrawValueForm("AB");
        std::string value = "AB";
        f.term.extended(scan::Right).type("XY");
        c.leave(f.term);
        EXPECT_EQ(f.RunValueForm(value), c.result);
        EXPECT_EQ(value, "AB   ");
        EXPECT_EQ(f.s.windows[kValueSlot].cursorCol, kFieldFirst);
        EXPECT_EQ(f.term.mouseShows, f.term.mouseHides);
        EXPECT_TRUE(f.term.scriptDone());
    }
}

TEST(RunFormValue, FunctionKeysOfTheMask103) {
    struct FCase {
        uint8_t scanCode;
        int result;
    };
    // F1 and F3 finish the form at once and still read the field, so value becomes Q. Mask
    // character 2 is 0, so F2 is passed over and the Enter added for it returns item 1.
    for (const FCase c : {FCase{scan::F1, 1}, FCase{kF3, 3}, FCase{kF2, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.scanCode));
        FormFixture f;
        f.DrawValueForm("AB");
        std::string value = "AB";
        f.term.type("Q").extended(c.scanCode);
        if (c.scanCode == kF2) f.term.key(kEnter);  // F2 does nothing
        EXPECT_EQ(f.RunValueForm(value), ItemResult(c.result));
        EXPECT_EQ(value, "Q");
        EXPECT_TRUE(f.term.scriptDone());
    }
}

TEST(RunFormValue, CursorCellColours) {
    FormFixture f;
    f.s.colours[CursorCell] = 0xB;  // the configured value is replaced at the start
    f.DrawValueForm("AB");
    std::string value = "AB";
    f.term.extended(scan::Right).key(kEnter);
    f.RunValueForm(value);
    // Right moved the cursor to the second cell, shown as C for overwrite between the 9s of the
    // field. Enter leaves the cursor colour standing and stores column 43 for the next run.
    EXPECT_EQ(f.FieldAttrs(), "9C999");
    EXPECT_EQ(f.s.colours[CursorCell], 0xC);
    EXPECT_EQ(f.s.windows[kValueSlot].cursorCol, kFieldFirst + 1);

    // The next run starts in overwrite mode again, on the stored cursor column.
    f.term.extended(scan::Insert).key(kEnter);
    // No Right is pressed this time, so the D on the second cell shows both the stored column and
    // the switch to insert.
    f.RunValueForm(value);
    EXPECT_EQ(f.FieldAttrs(), "9D999");
    EXPECT_EQ(f.s.colours[CursorCell], 0xD);  // left at its last value

    // Insert mode was on when the last run ended; C shows that the mode is not carried over with
    // the column.
    f.term.key(kEnter);
    f.RunValueForm(value);
    EXPECT_EQ(f.s.colours[CursorCell], 0xC);
}

// --- The mouse ---------------------------------------------------------------------------------

struct MouseCase {
    const char* name;
    Script script;
    int result;
    int barItem;
};

TEST(RunFormMouse, LeftButton) {
    // For clicks that should do nothing: the run would otherwise have no event to end it. As the
    // bar starts on item 1, the added Enter returns 1, which no click on item 11 could give.
    const auto thenEnter = [](Script s) {
        return [=](ScriptedTerminal& t) {
            s(t);
            t.key(kEnter);
        };
    };
    const std::vector<MouseCase> cases = {
        {"a click on an enabled item line chooses it", [](auto& t) { t.click(10, RowOf(11)); }, 11,
         11},
        {"the inside of the frame counts, right next to the sides",
         [](auto& t) { t.click(77, RowOf(11)); }, 11, 11},
        {"a click on a disabled item line does nothing",
         thenEnter([](auto& t) { t.click(10, RowOf(5)); }), 1, 1},
        {"a click on the frame does nothing",
         thenEnter([](auto& t) { t.click(kMenuLeft, RowOf(11)).click(78, RowOf(11)); }), 1, 1},
        {"a click on the title row does nothing", thenEnter([](auto& t) { t.click(10, 5); }), 1, 1},
        {"a click below the item lines does nothing", thenEnter([](auto& t) { t.click(10, 18); }),
         1, 1},
        {"a click outside the window does nothing", thenEnter([](auto& t) { t.click(1, 1); }), 1,
         1},
        {"the position counts where the button was last held",
         [](auto& t) { t.mouse(1, 10, RowOf(1)).mouse(1, 10, RowOf(11)).mouse(0, 10, 23); }, 11,
         11},
        {"dragged off the window before the release does nothing", thenEnter([](auto& t) {
             // The button was last held at column 1, row 1, outside the window. The release over
             // item 11 does not count, since the position is taken from the last event with the
             // button down.
             t.mouse(1, 10, RowOf(11)).mouse(1, 1, 1).mouse(0, 10, RowOf(11));
         }),
         1, 1},
        {"two buttons together do nothing",
         thenEnter([](auto& t) { t.mouse(3, 10, RowOf(11)).mouse(0, 10, RowOf(11)); }), 1, 1},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture f;
        f.DrawMenu();
        c.script(f.term);
        // Items 1 and 11 are enabled, so a click on row 17 can choose while one on item 5 cannot.
        EXPECT_EQ(f.RunMenu("1000000000B"), ItemResult(c.result));
        EXPECT_EQ(f.MenuBarItem(), c.barItem);
        EXPECT_TRUE(f.term.scriptDone());  // a finished form reads no further key
        EXPECT_EQ(f.term.mouseShows, f.term.mouseHides);
    }
}

TEST(RunFormMouse, ClickMovesTheBar) {
    FormFixture f;
    f.DrawMenu();
    f.term.click(10, RowOf(6));
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(6));
    // Columns 5 and 6 hold the start of the item text: 9 is the bar's colour and 1 the normal one,
    // so the bar was painted on item 6 and taken off item 1.
    EXPECT_EQ(AttrRow(f.pc(), RowOf(6), 5, 6), "99");
    EXPECT_EQ(AttrRow(f.pc(), RowOf(1), 5, 6), "11");
}

TEST(RunFormMouse, RightButtonCancelsAtOnceAndStoresNothing) {
    FormFixture f;
    f.DrawMenu();
    f.s.windows[kMenuSlot].cursorRow = static_cast<int16_t>(RowOf(3));
    // Down puts the bar on item 4 before the button is pressed. The slot still says 3 afterwards,
    // unlike with Esc, which stores the bar.
    f.term.extended(scan::Down).mouse(2, 10, 10).mouse(0, 10, 10);
    EXPECT_EQ(f.RunMenu("123456789AB"), FormResult::Cancelled);
    EXPECT_EQ(f.MenuBarItem(), 3);
    EXPECT_EQ(f.term.mouseShows, f.term.mouseHides);
}

// A click on row 24 is looked up among the labels by column. Keys 27, 13 and 20 have meanings of
// their own, a low byte of 0 returns the item under the bar, and other keys return the low byte:
// 0x013C gives 0x3C.
TEST(RunFormMouse, KeyLabels) {
    struct LabelCase {
        const char* name;
        uint16_t key;
        int column;
        FormResult result;
    };
    const std::vector<LabelCase> cases = {
        {"key 27 cancels", 27, 3, FormResult::Cancelled},
        {"key 13 returns the item under the bar", 13, 5, ItemResult(2)},
        {"a key with the low byte 0 returns the item", 0x4400, 2, ItemResult(2)},
        {"key 20 returns 20 + the item", 20, 4, ItemResult(22)},
        {"another key returns its low byte", 0x013C, 3, static_cast<FormResult>(0x3C)},
        {"the last matching label counts", 68, 8, static_cast<FormResult>(68)},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture f;
        f.DrawMenu();
        f.s.windows[kMenuSlot].cursorRow = static_cast<int16_t>(RowOf(2));
        // The last two numbers are the first and last column of the label, both included, so
        // clicks on columns 2 to 6 find this entry.
        f.s.keyLabels[1] = {true, "Abcd", c.key, 0, 2, 6};
        f.s.keyLabels[2] = {true, "Ef", 99, 0, 8, 9};
        f.s.keyLabels[5] = {true, "Gh", 68, 0, 8, 8};      // overlaps entry 2 on column 8
        f.s.keyLabels[6] = {false, "Off", 27, 0, 10, 20};  // not in use: never matches
        f.term.click(c.column, 24);
        EXPECT_EQ(f.RunMenu("123456789AB"), c.result);
        EXPECT_TRUE(f.term.scriptDone());
    }

    // Outside every label in use nothing happens.
    FormFixture f;
    f.DrawMenu();
    f.s.keyLabels[6] = {false, "Off", 27, 0, 10, 20};
    // Column 12 lies within the label that is not in use and column 1 within none. Enter then has
    // to end the form, on item 1.
    f.term.click(12, 24).click(1, 24).key(kEnter);
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(1));
}

// A label with the help key shows help on the item under the bar, as Ctrl+F1 does, and the form
// goes on; in a value form the field keeps what was typed.
TEST(RunFormMouse, AHelpLabelShowsHelpAndTheFormGoesOn) {
    // The first part expects the mask character 3 as the topic, since the menu has no help key.
    // Down after the click still moves the bar from 3 to 4, so help left it alone.
    FormFixture f;
    f.DrawMenu();
    f.s.windows[kMenuSlot].cursorRow = static_cast<int16_t>(RowOf(3));
    f.s.keyLabels[1] = {true, "Help", kHelpLabelKey, 0, 2, 6};
    f.term.click(4, 24).extended(scan::Down).key(kEnter);
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(4));
    EXPECT_EQ(f.helpCalls, (std::vector<HelpCall>{{"3", 7, false}}));

    f.helpCalls.clear();
    f.DrawValueForm("");
    std::string value;
    // Column 6 is the last one of the label set above, which is still in place. C is added after
    // AB, so help neither moved the cursor nor made the next key clear the field.
    f.term.type("AB").click(6, 24).type("C").key(kEnter);
    EXPECT_EQ(f.RunValueForm(value), ItemResult(1));
    EXPECT_EQ(value, "ABC");
    EXPECT_EQ(f.helpCalls, (std::vector<HelpCall>{{"-T0", 0, true}}));
}

// --- Help and the screen dump --------------------------------------------------------------

TEST(RunFormHelp, CtrlF1AndTheMiddleButton) {
    FormFixture f;
    f.DrawMenu();
    f.s.windows[kMenuSlot].cursorRow = static_cast<int16_t>(RowOf(10));
    f.term.extended(scan::CtrlF1).mouse(4, 10, 10).mouse(0, 10, 10).key(kEnter);
    // Character 10 of this mask is A, the topic asked for by Ctrl+F1 and again by the middle
    // button, which is button value 4.
    EXPECT_EQ(f.RunMenu("123406709AB"), ItemResult(10));
    EXPECT_EQ(f.helpCalls, (std::vector<HelpCall>{{"A", 7, false}, {"A", 7, false}}));
    // After the form has ended, the terminal's own cursor stands at the start of the message line.
    EXPECT_EQ(f.pc().cursorColumn(), 1);
    EXPECT_EQ(f.pc().cursorRow(), 25);

    // With a help key, the key names the topic whatever item the bar is on.
    f.helpCalls.clear();
    // Up goes from item 10 to item 9, yet the topic is -T0. The flag true marks a topic that came
    // from the help key and not from the mask.
    f.term.extended(scan::Up).extended(scan::CtrlF1).key(kEnter);
    EXPECT_EQ(f.RunMenu("123406709AB", "-T0"), ItemResult(9));
    EXPECT_EQ(f.helpCalls, (std::vector<HelpCall>{{"-T0", 7, true}}));

    // A disabled item still names its topic by its mask character.
    f.helpCalls.clear();
    f.s.windows[kMenuSlot].cursorRow = static_cast<int16_t>(RowOf(5));
    f.term.extended(scan::CtrlF1).key(kEnter);
    EXPECT_EQ(f.RunMenu("123406709AB"), ItemResult(5));
    EXPECT_EQ(f.helpCalls, (std::vector<HelpCall>{{"0", 7, false}}));
}

// Of the five clicks, those on columns 31 and 33 of row 5 ask for help. Columns 30 and 34 are the
// brackets, and row 6 is below the marker. The bar stays on item 1 throughout.
TEST(RunFormHelp, HelpMarkerClick) {
    FormFixture f;
    f.DrawMenu();
    WindowSlot& w = f.s.windows[kMenuSlot];
    w.markerRow = 5;
    w.markerStart = 30;
    w.markerEnd = 34;
    w.markerHelpKey = "-I";
    // Only the columns strictly between the brackets count.
    f.term.click(30, 5).click(31, 5).click(33, 5).click(34, 5).click(31, 6).key(kEnter);
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(1));
    EXPECT_EQ(f.helpCalls, (std::vector<HelpCall>{{"-I", 7, true}, {"-I", 7, true}}));
}

TEST(RunFormHelp, WithoutAHelpViewerNothingHappens) {
    FormFixture f;
    // Calling an empty std::function throws, so a normal end of this run shows that the handler is
    // tested before both ways of asking for help use it.
    f.s.showHelp = nullptr;
    f.DrawMenu();
    f.term.extended(scan::CtrlF1).mouse(4, 1, 1).mouse(0, 1, 1).key(kEnter);
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(1));
}

TEST(RunFormDump, CtrlPrtScWritesADumpAndTheFormGoesOn) {
    testsupport::TempDir dir;
    FormFixture f;
    // Set before the run, because the dump is written to this directory while the form is still
    // going.
    f.values.installationDirectory = dir.dos();
    f.DrawMenu();
    f.term.extended(scan::CtrlPrtSc).extended(scan::Down).key(kEnter);
    EXPECT_EQ(f.RunMenu("123456789AB"), ItemResult(2));
    const std::string dump = testsupport::ReadFile(dir / "DUMP0001.SCR");
    // 80 columns by 25 rows at 2 bytes a cell make 4000. The check stops the test on a short file,
    // as substr would throw if the position were past its end.
    ASSERT_EQ(dump.size(), 4000u);
    // The dump shows the bar on item 1, as the screen was at that moment.
    const size_t barCell = (static_cast<size_t>(RowOf(1) - 1) * 80 + 4) * 2;
    EXPECT_EQ(dump.substr(barCell, 2), std::string("I\x09"));
}

}  // namespace
