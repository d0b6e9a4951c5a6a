/*
 * Runs PromptValue against a scripted terminal and checks its window, its results, the value it
 * hands back and the screen it leaves behind. The prompt returns only when its input ends it, so
 * the tests queue keys and clicks first and then make the call. To see the window while it is up,
 * a test puts Ctrl+F1 or a click on the help label in the script: the help callback runs inside
 * the call and copies the screen. Two calls on one fixture share the window slot and what the
 * first one left in it.
 */
#include "screen/value_prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/form_engine.h"
#include "screen/key_label_messages.h"
#include "screen/message_file.h"
#include "screen/messages.h"
#include "screen/mouse.h"
#include "screen/title_screen.h"
#include "support/test_support.h"

namespace {

using screentest::CharPicture;
using namespace screen;
namespace scan = platform::scan;

using Picture = std::vector<std::string>;

constexpr uint8_t kEnter = 13, kEsc = 27, kTab = 9;
constexpr uint8_t kF3 = scan::F1 + 2;
// The value prompt's form: its value field (item 1) and Tab's item 3.
const EnableMask kPromptMask("103");

// Help (Ctrl+F1) is the one moment a test can look at the prompt while it runs.
struct PromptFixture : screentest::ScreenFixture {
    platform::PcScreen shown;  // the screen as help found it
    std::string helpName;
    int16_t helpNumber = -1;
    bool helpNameFirst = false;

    // The callback captures this, so a fixture must stay where it was built. It returns at once,
    // so the next scripted key goes to the prompt and not to help.
    PromptFixture() {
        MouseInit(s, true);
        s.showHelp = [this](const std::string& name, int16_t number, bool nameFirst) {
            shown = pc();
            helpName = name;
            helpNumber = number;
            helpNameFirst = nameFirst;
        };
    }
};

// With 8 cells for the value the window spans columns 40 to 77: the frame takes rows 12 to 17, the
// prompt lines rows 13 and 14, the separator row 15 and the value row 16. Later tests click on
// these rows.
TEST(PromptValue, NarrowWindowWhileItRuns) {
    PromptFixture f;
    std::string value = "abc";
    f.term.extended(scan::CtrlF1).key(kEnter);
    EXPECT_EQ(PromptValue(f.s, value, 8, kPromptMask, "First prompt", "Second", 0, 0),
              ItemResult(1));
    EXPECT_EQ(
        CharPicture(f.shown, 1, 11, 80, 19),
        (Picture{
            "................................................................................",
            ".......................................█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█...",
            ".......................................█           First prompt             █...",
            ".......................................█              Second                █...",
            ".......................................█────────────────────────────────────█...",
            ".......................................█ abc                                █...",
            ".......................................█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█...",
            "................................................................................",
            "................................................................................",
        }));
    EXPECT_EQ(f.helpName, "-T0");
    EXPECT_EQ(f.helpNumber, 0);
    EXPECT_TRUE(f.helpNameFirst);
}

// The right edge stays in column 77 and the left edge moves, to 74 minus the value's width but no
// further right than 40: 34 gives 40, 35 gives 39, 70 gives 4. The value begins two columns inside
// the frame, so 70 cells fill columns 6 to 75.
TEST(PromptValue, WideWindowEndsAtColumn77) {
    struct WidthCase {
        int valueWidth;
        int left;
    };
    for (const WidthCase c :
         {WidthCase{34, 40}, WidthCase{35, 39}, WidthCase{40, 34}, WidthCase{70, 4}}) {
        SCOPED_TRACE(c.valueWidth);
        PromptFixture f;
        std::string value = "v";
        f.term.extended(scan::CtrlF1).key(kEnter);
        PromptValue(f.s, value, c.valueWidth, kPromptMask, "", "", 0, 0);
        EXPECT_EQ(f.shown.charAt(c.left - 1, 12), '.');
        EXPECT_EQ(f.shown.charAt(c.left, 12), 219);
        EXPECT_EQ(f.shown.charAt(77, 12), 219);
        EXPECT_EQ(f.shown.charAt(78, 12), '.');
        EXPECT_EQ(f.shown.charAt(77, 17), 219);
        EXPECT_EQ(f.shown.charAt(c.left + 2, 16), 'v');
        // width is one less than the number of columns, so left + width is the right edge itself.
        EXPECT_EQ(f.s.windows[2].left + f.s.windows[2].width, 77);
    }
}

TEST(PromptValue, TopicNumberNamesTheHelpKey) {
    PromptFixture f;
    std::string value;
    f.term.extended(scan::CtrlF1).key(kEnter);
    // The two numbers differ here: -3 goes into the help name with its sign, and 9 arrives
    // unchanged as the help number.
    PromptValue(f.s, value, 2, kPromptMask, "", "", -3, 9);
    EXPECT_EQ(f.helpName, "-T-3");
    EXPECT_EQ(f.helpNumber, 9);
}

struct ResultCase {
    const char* name;
    std::function<void(platform::ScriptedTerminal&)> script;
    FormResult result;
    std::string value;
};

// Each case starts from "Old" in a field of 8. Enter, a function key or a click on the value hands
// over the edited text, while a cancel leaves the caller's string alone. Tab drops the typing too
// but pads the old value to the field, so "Old" comes back with five blanks.
TEST(PromptValue, ResultsAndValues) {
    const std::vector<ResultCase> cases = {
        {"Enter returns 1 and the edited value", [](auto& t) { t.type("New").key(kEnter); },
         ItemResult(1), "New"},
        {"Esc returns -255 and the value as it was", [](auto& t) { t.type("New").key(kEsc); },
         FormResult::Cancelled, "Old"},
        {"the right button is a cancel too",
         [](auto& t) { t.type("New").mouse(2, 1, 1).mouse(0, 1, 1); }, FormResult::Cancelled,
         "Old"},
        {"F3 returns 3 with the edited value", [](auto& t) { t.type("New").extended(kF3); },
         ItemResult(3), "New"},
        {"F1 returns 1 with the edited value", [](auto& t) { t.type("New").extended(scan::F1); },
         ItemResult(1), "New"},
        {"Tab returns -1 with the value padded", [](auto& t) { t.type("New").key(kTab); },
         FormResult::LeftByTab, "Old     "},
        {"a click on the value line chooses it", [](auto& t) { t.type("New").click(50, 16); },
         ItemResult(1), "New"},
        {"a click on the prompt lines does nothing",
         [](auto& t) { t.type("New").click(50, 13).click(50, 14).key(kEnter); }, ItemResult(1),
         "New"},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        PromptFixture f;
        const std::vector<uint8_t> before = f.memory();
        std::string value = "Old";
        c.script(f.term);
        EXPECT_EQ(PromptValue(f.s, value, 8, kPromptMask, "Prompt", "", 0, 0), c.result);
        EXPECT_EQ(value, c.value);
        EXPECT_TRUE(f.term.scriptDone());
        // The visible page is as it was before the prompt.
        const std::vector<uint8_t> after = f.memory();
        EXPECT_TRUE(
            std::equal(before.begin(), before.begin() + platform::kPageSize, after.begin()));
        // Each hiding of the mouse pointer needs a matching showing, or the caller would get it
        // back in another state.
        EXPECT_EQ(f.term.mouseShows, f.term.mouseHides);
    }
}

TEST(PromptValue, EveryRunStartsOnTheFieldsFirstCell) {
    PromptFixture f;
    std::string value = "abcdefgh";
    // A cursor key as the first key keeps the text: two steps right reach the third cell, and X
    // replaces only the c.
    f.term.extended(scan::Right).extended(scan::Right).type("X").key(kEnter);
    EXPECT_EQ(PromptValue(f.s, value, 8, kPromptMask, "", "", 0, 0), ItemResult(1));
    EXPECT_EQ(value, "abXdefgh");
    // The slot is redefined: the cursor is back on the first cell and the first key blanks.
    f.term.type("Y").key(kEnter);
    EXPECT_EQ(PromptValue(f.s, value, 8, kPromptMask, "", "", 0, 0), ItemResult(1));
    EXPECT_EQ(value, "Y");
}

// The prompt's key labels while it runs: take (as Enter), help, cancel. Help here is a window
// with labels of its own; once it is closed, a click on row 24 means what the prompt's bar says,
// and after the prompt the bar and its labels are the caller's again.
TEST(PromptValue, KeyLabelsWhileItRunsAndAfterAWindowOverIt) {
    testsupport::TempDir dir;
    screentest::WriteMessageFile(dir / "UTILS.MSG",
                                 {{694, "Help"}, {700, "Cancel"}, {701, "OK"}, {702, "Close"}});
    PromptFixture f;
    SetMessageFile(f.s, dir.dos() + "UTILS.MSG");
    ShowKeyLabelMessages(f.s, {{702, 60}});  // the caller's bar
    // Taken after the caller's bar is up, so the comparison below covers row 24 as well.
    const std::vector<uint8_t> before = f.memory();
    // 80 columns wide: OK lies in columns 1 to 4, Help in 6 to 11 and Cancel in 73 to 80, where
    // the clicks at 3, 8 and 75 land.
    const std::string promptBar = " OK │ Help │" + std::string(59, ' ') + "│ Cancel ";
    std::string barWhileHelp;
    // Replaces the fixture's callback. The background is saved before the new bar is drawn, and
    // the bar is read before the window closes, because closing puts the prompt's screen back.
    f.s.showHelp = [&](const std::string&, int16_t, bool) {
        f.shown = f.pc();
        SaveBackground(f.s, 6, 0, false);
        ShowKeyLabelMessages(f.s, {{702, 27, 1}});
        barWhileHelp = screentest::CharRow(f.pc(), 24);
        CloseWindow(f.s, 6);
    };
    std::string value = "Old";
    // Help by its label; then "OK", where help's bar had nothing.
    f.term.type("New").click(8, 24).click(3, 24);
    EXPECT_EQ(PromptValue(f.s, value, 8, kPromptMask, "Prompt", "", 0, 0), ItemResult(1));
    EXPECT_EQ(value, "New");
    EXPECT_EQ(screentest::CharRow(f.shown, 24), promptBar);
    EXPECT_EQ(barWhileHelp, std::string(72, ' ') + "│ Close ");
    EXPECT_TRUE(f.term.scriptDone());
    const std::vector<uint8_t> after = f.memory();
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + platform::kPageSize, after.begin()));
    // 60 was given with the caller's label, so the label table is back and not just the picture of
    // the bar.
    EXPECT_EQ(KeyLabelAt(f.s, 3), 60);

    // The cancel label cancels.
    f.term.type("New").click(75, 24);
    EXPECT_EQ(PromptValue(f.s, value, 8, kPromptMask, "Prompt", "", 0, 0), FormResult::Cancelled);
    EXPECT_EQ(value, "New");
}

}  // namespace
