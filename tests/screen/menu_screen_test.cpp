/*
 * Runs RunMenuScreen on a scripted terminal and checks the order of steps in its loop, the ways
 * out of it, the message line and the key labels. Keys and clicks are queued first, because the
 * one call then takes them all and returns only when the menu is left. Tests that go through run()
 * compare a shared log that the callbacks append to. The message and key label tests build their
 * own MenuScreen, so that a callback can look at the screen in the middle of the loop.
 */
#include "screen/menu_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/form_engine.h"
#include "screen/frames.h"
#include "screen/message_file.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/mouse.h"
#include "screen/title_screen.h"
#include "screen/video.h"
#include "support/test_support.h"

namespace {

using platform::ScriptedTerminal;
using screentest::CharRow;
using namespace screen;
namespace scan = platform::scan;

using Log = std::vector<std::string>;

constexpr uint8_t kEnter = 13, kEsc = 27, kTab = 9;
// Function keys have consecutive scan codes, so F1 + 1 is F2. In these menus Fn chooses item n,
// which makes F5 the key of the leave item.
constexpr uint8_t kF2 = scan::F1 + 1, kF3 = scan::F1 + 2, kF5 = scan::F1 + 4;
constexpr int kSlot = 3, kItems = 5, kMessageRow = 25;

// A five-item menu whose item 2 disables itself and whose item 3 has no action; every step of
// the loop is logged.
struct MenuLoopTest : ::testing::Test, screentest::ScreenFixture {
    Log log;
    // One character per item, with 0 for a disabled one. Item 2's action changes 12305 to 10305,
    // which counts from the next pass, when enableMask reads the string again.
    std::string mask = "12305";
    int16_t codeWidth = 11;

    MenuLoopTest() { DefineWindow(s, kSlot, 3, 5, 73, 7, 1, codeWidth, kItems); }

    void paint() {
        log.push_back("paint");
        DrawWindow(s, kSlot, false, "");
        for (int n = 1; n <= kItems; ++n) DrawItemLine(s, kSlot, n, "Item " + std::to_string(n), 0);
    }
    void run() {
        const MenuScreen menu{
            .slot = kSlot,
            .form = {.helpNumber = 5, .items = kItems},
            .prepare = [this] { log.push_back("prepare"); },
            .enableMask =
                [this] {
                    log.push_back("mask");
                    return EnableMask(mask);
                },
            .paint = [this] { paint(); },
            .items = {{1, [this] { log.push_back("item 1"); }},
                      {2,
                       [this] {
                           log.push_back("item 2");
                           mask = "10305";
                       }}},
        };
        RunMenuScreen(s, codeWidth, menu);
        // Keys left over would mean that the loop ended too early, which the log alone might not
        // show.
        EXPECT_TRUE(term.scriptDone());
    }
    // Columns 2 to 8 are seven cells, the length of both "earlier" and "refused".
    std::string messageLine() const { return CharRow(pc(), kMessageRow, 2, 8); }
};

// F2 runs item 2 and starts a second pass. F5 ends the loop without an action, so the log stops at
// the second paint.
TEST_F(MenuLoopTest, EachPassPreparesChoosesTheMaskAndPaintsBeforeTheFormRuns) {
    term.extended(kF2).extended(kF5);
    run();
    EXPECT_EQ(log, (Log{"prepare", "mask", "paint", "item 2", "prepare", "mask", "paint"}));
}

// The expected passes are counted as paints: 1 if the first choice or key leaves the menu, 2 if
// the loop goes round once more and Esc has to end it.
struct EndCase {
    const char* name;
    std::function<void(ScriptedTerminal&)> script;
    int passes;
};

TEST_F(MenuLoopTest, OnlyTheLeaveItemAndACancelEndTheLoop) {
    // The bar starts on item 1, so Up wraps round to item 5 and Enter leaves.
    const std::vector<EndCase> cases = {
        {"the leave item by its key", [](auto& t) { t.extended(kF5); }, 1},
        {"the leave item by Enter", [](auto& t) { t.extended(scan::Up).key(kEnter); }, 1},
        {"Esc", [](auto& t) { t.key(kEsc); }, 1},
        {"Tab leaves the form, not the screen", [](auto& t) { t.key(kTab).key(kEsc); }, 2},
        {"an item without an action", [](auto& t) { t.extended(kF3).key(kEsc); }, 2},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture; without this the paints of earlier cases would add to the
        // count.
        log.clear();
        DefineWindow(s, kSlot, 3, 5, 73, 7, 1, codeWidth, kItems);  // the bar back on item 1
        c.script(term);
        run();
        EXPECT_EQ(std::count(log.begin(), log.end(), "paint"), c.passes);
        EXPECT_EQ(std::count(log.begin(), log.end(), "item 1"), 0);  // nothing chosen runs
    }
}

TEST_F(MenuLoopTest, AnItemDisabledUnderTheBarDoesNothing) {
    // Item 2 by the bar disables itself; the bar stays on it, and Enter returns it again.
    term.extended(scan::Down).key(kEnter).key(kEnter).key(kEsc);
    // Pass 1 runs item 2, pass 2 takes the second Enter without calling the action, and pass 3
    // ends with Esc: three paints but one "item 2".
    run();
    EXPECT_EQ(std::count(log.begin(), log.end(), "item 2"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "paint"), 3);
}

TEST_F(MenuLoopTest, TheCodeWidthKeyCyclesTheWidthAndRepaints) {
    term.extended(scan::CtrlF2).extended(kF5);
    run();
    // The width goes from 11 to 0, and the caller's variable and the window must agree on it.
    EXPECT_EQ(codeWidth, 0);
    EXPECT_EQ(s.windows[kSlot].codeWidth, 0);
    // The second paint directly follows the first, since the width key repaints at once; prepare
    // and mask run again only with the next full pass.
    EXPECT_EQ(log, (Log{"prepare", "mask", "paint", "paint", "prepare", "mask", "paint"}));
}

TEST_F(MenuLoopTest, AnItemsMessageStaysUntilTheNextChoice) {
    ShowMessageLine(s, "earlier");
    std::vector<std::string> shownAtPaint;
    term.extended(scan::F1).extended(kF5);
    const auto paintAndLook = [&] { shownAtPaint.push_back(messageLine()); };
    const MenuScreen menu{
        .slot = kSlot,
        .form = {.helpNumber = 5, .items = kItems},
        .enableMask = [] { return EnableMask("12305"); },
        .paint = paintAndLook,
        .items = {{1, [this] { ShowMessageLine(s, "refused"); }}},
    };
    RunMenuScreen(s, codeWidth, menu);
    EXPECT_EQ(shownAtPaint, (std::vector<std::string>{"earlier", "refused"}));
    // Choosing item 5 clears the line too, although no paint follows it.
    EXPECT_EQ(messageLine(), "       ");
}

// A menu's key labels: choose (as Enter), help, code width, undo from the left and Esc from the
// right, shown on every pass; a click on each acts as its key.
TEST_F(MenuLoopTest, TheKeyLabelsShowOnEveryPassAndAClickActsAsTheirKey) {
    testsupport::TempDir dir;
    screentest::WriteMessageFile(
        dir / "UTILS.MSG",
        {{20, "F1-F5 Choose"}, {21, "Esc Back"}, {694, "Help"}, {695, "Width"}, {696, "Undo"}});
    SetMessageFile(s, dir.dos() + "UTILS.MSG");
    MouseInit(s, true);
    // Choose takes columns 1 to 14, Help 16 to 21, Width 23 to 29, Undo 31 to 36 and Esc 71 to 80,
    // with dividers between them. The clicks below at 3, 18, 24, 32 and 75 each fall inside one
    // label.
    const std::string bar =
        " F1-F5 Choose │ Help │ Width │ Undo │" + std::string(32, ' ') + "│ Esc Back ";
    std::vector<std::string> barAtItem;
    int undos = 0;
    std::vector<std::string> helpCalls;
    s.showHelp = [&](const std::string& name, int16_t, bool) { helpCalls.push_back(name); };
    const MenuScreen menu{
        .slot = kSlot,
        .form = {.helpNumber = 5, .items = kItems},
        .enableMask = [] { return EnableMask("12305"); },
        .paint = [this] { paint(); },
        .items = {{1,
                   [&] {
                       barAtItem.push_back(CharRow(pc(), kKeyLabelRow));
                       ShowKeyLabels(s, {});  // a sub-screen's bar
                   }}},
        .undo = [&] { ++undos; },
        .keyLabels = MenuKeyLabels(20, 21),
    };
    // Choose (the bar is on item 1), help, width, undo, Esc.
    term.click(3, 24).click(18, 24).click(24, 24).click(32, 24).click(75, 24);
    RunMenuScreen(s, codeWidth, menu);
    EXPECT_TRUE(term.scriptDone());
    // Item 1 reads the row before it empties the bar, so this is the bar of the first pass.
    EXPECT_EQ(barAtItem, std::vector<std::string>{bar});
    EXPECT_EQ(helpCalls, std::vector<std::string>{"1"});
    EXPECT_EQ(codeWidth, 0);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(CharRow(pc(), kKeyLabelRow), bar);  // shown again after the item's own bar
}

}  // namespace
