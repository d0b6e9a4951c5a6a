// The mouse and typed characters as a user meets them in a real terminal, on a copy of the demo
// installation: a drag chooses where the button comes up, in a menu and in a pick list, and
// does nothing in the help list; the cells of a larger terminal outside the screen do not
// count; a character that code page 437 cannot hold is refused at a value field.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "e2e/tmux_session.h"
#include "e2e/visible_picture.h"
#include "support/test_support.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;
using testsupport::TempDir;

constexpr int kItemRow1 = 8, kLeaveRow = 14;    // the main menu's item lines
constexpr int kListColumn = 32, kListRow1 = 6;  // the key file list's text, its first line
constexpr int kPromptFieldRow = 16, kPromptFieldFirst = 42, kPromptFieldLast = 49;

// The demo installation, with empty key files added to make the key file list longer, and
// keyedit started on it in a terminal of the given size.
class MouseRun {
public:
    explicit MouseRun(int extraKeyFiles = 0, int width = 80, int height = 25) {
        e2e::CopyDemoInstallation(dir_.path());
        for (int n = 1; n <= extraKeyFiles; ++n)
            testsupport::WriteFile(dir_ / "LANGUAGE" / ("EXTRA" + std::to_string(n) + ".KEY"), "");
        SessionOptions options;
        options.environment = {"KELVOR=" + dir_.path().string() + "/"};
        options.width = width;
        options.height = height;
        session_ = std::make_unique<TmuxSession>(options);
    }
    TmuxSession& session() { return *session_; }
    std::map<std::string, std::string> files() const {
        return e2e::DirectoryContents(dir_ / "LANGUAGE");
    }

    void waitForMenu() {
        ASSERT_TRUE(session_->waitFor("Leave keyedit")) << session_->screenText();
        // Reports of the held button's motion are asked for, as SGR reports.
        ASSERT_EQ(session_->paneFormat("#{mouse_button_flag}#{mouse_sgr_flag}"), "11");
    }
    void openKeyFileList() {
        session_->sendKeys({"F1"});
        ASSERT_TRUE(session_->waitFor("<Type a name>")) << session_->screenText();
    }
    int listRow(const std::string& name) {
        const int row = session_->rowWith(name + " ", kListColumn);
        EXPECT_GE(row, kListRow1) << name << "\n" << session_->screenText();
        return row;
    }
    // Nothing on the pane changes, colours included (the bar of a list is a colour). That the
    // input was read shows by the keys after it, which are read in order: Down moves the bar
    // (the pane changes), Up moves it back (the pane is as before).
    void expectNoReaction(const std::string& before, const char* what) {
        session_->sendKeys({"Down"});
        EXPECT_TRUE(e2e::Eventually([&] {
            return e2e::VisiblePicture(session_->screenWithColours()) != before;
        })) << what
            << ": Down moved no bar\n"
            << session_->screenText();
        session_->sendKeys({"Up"});
        EXPECT_TRUE(e2e::Eventually([&] {
            return e2e::VisiblePicture(session_->screenWithColours()) == before;
        })) << what
            << "\n"
            << session_->screenText();
    }

private:
    TempDir dir_;
    std::unique_ptr<TmuxSession> session_;  // last: the program ends before its files go
};

TEST(MouseE2E, ADragOverTheMainMenuChoosesTheItemWhereTheButtonComesUp) {
    MouseRun run;
    TmuxSession& session = run.session();
    run.waitForMenu();
    const std::string menu = e2e::VisiblePicture(session.screenWithColours());

    // From "Leave keyedit" onto item 2, which is disabled without a key file: nothing.
    session.drag(20, kLeaveRow, 20, kItemRow1 + 1);
    run.expectNoReaction(menu, "released on a disabled item");
    // From "Leave keyedit" onto item 1: the key file list.
    session.drag(20, kLeaveRow, 20, kItemRow1);
    ASSERT_TRUE(session.waitFor("<Type a name>")) << session.screenText();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(e2e::Eventually([&] {
        return session.screenText().find("<Type a name>") == std::string::npos;
    })) << session.screenText();
    // From item 1 onto "Leave keyedit", sideways too: the program ends.
    session.drag(20, kItemRow1, 60, kLeaveRow);
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
}

TEST(MouseE2E, ADragOverAPickListChoosesTheLineWhereTheButtonComesUp) {
    MouseRun run;
    TmuxSession& session = run.session();
    run.waitForMenu();
    run.openKeyFileList();
    session.drag(40, run.listRow("ORDERS"), 40, run.listRow("PRODUCTS"));
    ASSERT_TRUE(session.waitFor("Key file [PRODUCTS]")) << session.screenText();

    // A plain click still chooses the line clicked.
    run.openKeyFileList();
    session.click(40, run.listRow("CUSTOMER"));
    ASSERT_TRUE(session.waitFor("Key file [CUSTOMER]")) << session.screenText();
}

// Each pass of a menu asks the mouse once and the keyboard once: a key typed while the button
// is held is read by the menu it was typed in, after the click, not by the screen the click
// opens. Press on item 1, Down, release: the click puts the bar on item 1 and Down, read in the
// same pass, moves it on to item 2, "Create a group" (with a key file chosen), which is chosen;
// the key file list of item 1 never opens.
TEST(MouseE2E, AKeyTypedWhileTheButtonIsHeldBelongsToTheMenuItWasTypedIn) {
    MouseRun run;
    TmuxSession& session = run.session();
    run.waitForMenu();
    run.openKeyFileList();
    session.click(40, run.listRow("PRODUCTS"));
    ASSERT_TRUE(session.waitFor("Key file [PRODUCTS]")) << session.screenText();
    session.press(20, kItemRow1);
    session.sendKeys({"Down"});
    session.release(20, kItemRow1);
    ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
    EXPECT_EQ(session.screenText().find("<Type a name>"), std::string::npos)
        << session.screenText();
}

// The help list ignores the left button wherever it is dragged, also onto a menu item outside
// the help window; the right button closes it, at its release.
TEST(MouseE2E, InTheHelpListTheLeftButtonDoesNothingAndTheRightOneCloses) {
    MouseRun run;
    TmuxSession& session = run.session();
    run.waitForMenu();
    const std::string menu = e2e::VisiblePicture(session.screenWithColours());
    session.sendKeys({"C-F1"});
    ASSERT_TRUE(session.waitFor("ANWENDER : ANWENDER1.1")) << session.screenText();
    const std::string help = e2e::VisiblePicture(session.screenWithColours());

    session.drag(40, 6, 40, 12);
    run.expectNoReaction(help, "dragged within the help window");
    session.drag(40, 6, 10, kLeaveRow);
    run.expectNoReaction(help, "dragged onto \"Leave keyedit\"");
    session.click(40, 8);
    run.expectNoReaction(help, "a click in the help window");

    session.drag(40, 6, 40, 12, 2);
    ASSERT_TRUE(e2e::Eventually([&] {
        return e2e::VisiblePicture(session.screenWithColours()) == menu;
    })) << session.screenText();
}

// On a terminal of 100 x 40 the screen takes its top left 80 x 25 cells; presses in the other
// cells, and the wheel there, do nothing: below the list they would page it down.
TEST(MouseE2E, OnALargerTerminalTheCellsOutsideTheScreenDoNotCount) {
    MouseRun run(15, 100, 40);
    TmuxSession& session = run.session();
    run.waitForMenu();
    const std::string menu = e2e::VisiblePicture(session.screenWithColours());
    session.click(20, 32);
    session.click(90, kItemRow1);
    session.clickAtOnce(90, kLeaveRow);
    run.expectNoReaction(menu, "clicks outside the screen over the menu");

    run.openKeyFileList();
    const std::string list = e2e::VisiblePicture(session.screenWithColours());
    session.click(40, 32);
    session.clickAtOnce(40, 26);
    session.click(85, kListRow1 + 2);
    session.click(40, 32, 2);  // the right button would close the list
    session.wheel(40, 32, true);
    run.expectNoReaction(list, "presses outside the screen over the list");
    // Pressed outside, released over a line: the press never counted, nor does its release.
    session.drag(90, kListRow1 + 1, 40, kListRow1 + 1);
    run.expectNoReaction(list, "a drag from outside the screen");

    // The screen's own cells still answer: the wheel moves the bar, and a click in the last
    // column of a line chooses it.
    session.wheel(40, kListRow1, true);
    ASSERT_TRUE(
        e2e::Eventually([&] { return e2e::VisiblePicture(session.screenWithColours()) != list; }));
    const std::string name = session.columns(kListRow1 + 2, kListColumn, kListColumn + 7);
    session.click(69, kListRow1 + 2);
    ASSERT_TRUE(session.waitFor("Key file [" + name)) << name << "\n" << session.screenText();
}

// After Ctrl+Z and the return, the curses library has asked for its own mouse mode again; the
// motion of a held button is asked for anew.
TEST(MouseE2E, AfterSuspendAndResumeADragStillChoosesWhereTheButtonComesUp) {
    MouseRun run;
    TmuxSession& session = run.session();
    run.waitForMenu();
    session.sendKeys({"C-z"});
    ASSERT_TRUE(session.waitFor("[stopped]")) << session.screenText();
    session.sendKeys({"Enter"});
    run.waitForMenu();
    session.drag(20, kItemRow1, 20, kLeaveRow);
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
}

// "€" has no place in code page 437: typed at the new key file's name prompt it sounds the
// alarm and shows message 672, and the field stays as it was; typing goes on after it.
TEST(MouseE2E, ACharacterOutsideTheCodePageIsRefusedAtAValueField) {
    MouseRun run;
    TmuxSession& session = run.session();
    const auto originalFiles = run.files();
    run.waitForMenu();
    run.openKeyFileList();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Name of the key file")) << session.screenText();
    const auto field = [&] {
        return session.columns(kPromptFieldRow, kPromptFieldFirst, kPromptFieldLast);
    };
    session.bellRang(std::chrono::milliseconds(0));  // forget any earlier bell
    session.sendText("AB");
    ASSERT_TRUE(e2e::Eventually([&] { return field() == "AB      "; })) << session.screenText();
    session.sendText("\u20AC");
    EXPECT_TRUE(session.bellRang()) << session.screenText();
    ASSERT_TRUE(session.waitFor("The text holds a character a key file cannot keep"))
        << session.screenText();
    EXPECT_EQ(field(), "AB      ");
    session.sendText("C");
    ASSERT_TRUE(e2e::Eventually([&] { return field() == "ABC     "; })) << session.screenText();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), originalFiles), "");
}

}  // namespace
