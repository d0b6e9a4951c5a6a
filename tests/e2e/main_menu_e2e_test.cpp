// The main menu and the group screen as a user meets them, on a copy of the demo installation:
// choose a key file, create a group, switch the flag line, delete the group, leave; and after
// every step the files on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "support/key_lines.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::FileBecomes;
using e2e::Lines;
using e2e::TmuxSession;
using testsupport::ReadFile;

// The main form: its item lines stand on rows 8 to 14; the group form's on rows 8 to 13.
constexpr int kMainItemRow1 = 8;
constexpr int kGroupItemRow1 = 8;

using testsupport::KeyLine;

const std::string kFlagLine = KeyLine('R', '|', "");
const std::string kSeparatorLine = KeyLine('!', '|', "");
std::string GroupLine(const std::string& digits) { return KeyLine('*', '|', digits); }
std::string Dos(const std::string& line) { return line + "\r\n"; }

// A copy of the demo installation with keyedit started on it.
class DemoRun : public e2e::DemoSession {
public:
    fs::path keyFile(const std::string& name) const { return language() / (name + ".KEY"); }
    const std::string& original(const std::string& name) const {
        return originalFile(name + ".KEY");
    }

    // Main menu item 1, then the list line of the key file.
    void chooseKeyFile(const std::string& name) {
        session_->sendKeys({"F1"});
        ASSERT_TRUE(session_->waitFor("<Type a name>")) << session_->screenText();
        const int newFileRow = session_->rowWith("<Type a name>", 32);
        const int fileRow = session_->rowWith(name + " ", 32);
        ASSERT_GT(newFileRow, 0);
        ASSERT_GT(fileRow, newFileRow) << session_->screenText();
        for (int i = newFileRow; i < fileRow; ++i) session_->sendKeys({"Down"});
        session_->sendKeys({"Enter"});
        ASSERT_TRUE(session_->waitFor("Key file [" + name)) << session_->screenText();
    }

    // Group screen item 1 and the group list's line with the text (the list stands at column 52).
    void chooseGroupLine(const std::string& text) {
        session_->sendKeys({"F1"});
        ASSERT_TRUE(session_->waitFor("Groups")) << session_->screenText();
        const int firstRow = 7;
        const int row = session_->rowWith(text, 52);
        ASSERT_GE(row, firstRow) << text << "\n" << session_->screenText();
        for (int i = firstRow; i < row; ++i) session_->sendKeys({"Down"});
        session_->sendKeys({"Enter"});
    }

    // Mode 1: the new-group line, then the number typed at the prompt.
    void typeNewGroup(const std::string& number) {
        chooseGroupLine("<New>");
        ASSERT_TRUE(session_->waitFor("Group number")) << session_->screenText();
        session_->sendText(number);
        session_->sendKeys({"Enter"});
    }
};

// The program has ended with 0, and the shell has the terminal back as it was: no alternate
// screen, no mouse reporting, a visible cursor, line editing and echo on, and nothing of the
// program's screen left on the pane.
void ExpectCleanExit(TmuxSession& session) {
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    EXPECT_EQ(session.paneFormat("#{alternate_on}"), "0");
    EXPECT_EQ(session.paneFormat("#{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}"),
              "000");
    EXPECT_EQ(session.paneFormat("#{cursor_flag}"), "1");
    const std::string screen = session.screenText();
    EXPECT_EQ(screen.rfind("[exit 0]", 0), 0u) << screen;  // the shell's first line
    EXPECT_NE(screen.find(" icanon"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" echo "), std::string::npos) << screen;
    for (const std::string left : {"\u2588", "Key File Maintenance", "keyedit"})
        EXPECT_EQ(screen.find(left), std::string::npos) << left << "\n" << screen;
}

TEST(MainMenuE2E, ChooseCreateSwitchDeleteAndLeaveChangeTheFilesAsTheUserAsked) {
    DemoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    const fs::path products = run.keyFile("PRODUCTS");
    const std::string original = run.original("PRODUCTS");
    ASSERT_FALSE(original.empty());
    ASSERT_EQ(Lines(original).front()[0], 'X');  // no flag line to begin with

    // Choose: the name stands between the brackets, and no check mark on the flag line item.
    run.chooseKeyFile("PRODUCTS");
    EXPECT_EQ(session.columns(kMainItemRow1, 5, 35), "KF F1       Key file [PRODUCTS]");
    EXPECT_EQ(session.rowText(kMainItemRow1 + 4).find("\u221a"), std::string::npos);

    // Create group 42: a separator line and its group line appended, once.
    session.sendKeys({"F2"});
    ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
    run.typeNewGroup("42");
    const std::string withGroup = original + Dos(kSeparatorLine) + Dos(GroupLine("42"));
    ASSERT_TRUE(FileBecomes(products, withGroup)) << ReadFile(products);
    ASSERT_TRUE(session.waitFor("Group [42]")) << session.screenText();
    // The same number again, and the new group's line chosen from the list: refused, nothing
    // appended, no group chosen.
    run.chooseGroupLine("<New>");
    ASSERT_TRUE(session.waitFor("Group number")) << session.screenText();
    // The program has read the keys that came after the new group, and tmux what it wrote
    // before: no alarm for the group created.
    EXPECT_FALSE(session.bellRang(std::chrono::milliseconds(0)));
    session.sendText("42");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("This group already exists")) << session.screenText();
    EXPECT_TRUE(session.bellRang());
    EXPECT_TRUE(session.waitFor("Group []"));
    run.chooseGroupLine("42");
    ASSERT_TRUE(session.waitFor("This group already exists")) << session.screenText();
    EXPECT_TRUE(session.bellRang());
    EXPECT_EQ(ReadFile(products), withGroup);
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();

    // The flag line on: first line; off: every "R" line gone; on again.
    session.sendKeys({"F5"});
    const std::string flagged = Dos(kFlagLine) + withGroup;
    ASSERT_TRUE(FileBecomes(products, flagged)) << ReadFile(products);
    ASSERT_TRUE(session.waitFor("Flag line \u221a")) << session.screenText();
    session.sendKeys({"F5"});
    ASSERT_TRUE(FileBecomes(products, withGroup)) << ReadFile(products);
    EXPECT_TRUE(e2e::Eventually([&] {
        return session.rowText(kMainItemRow1 + 4).find("\u221a") == std::string::npos;
    })) << session.screenText();
    session.sendKeys({"F5"});
    ASSERT_TRUE(FileBecomes(products, flagged)) << ReadFile(products);
    ASSERT_TRUE(session.waitFor("Flag line \u221a")) << session.screenText();

    // Delete group 42: its two lines go, every other line stays byte for byte.
    session.sendKeys({"F3"});
    ASSERT_TRUE(session.waitFor("Delete this group and its entries")) << session.screenText();
    run.chooseGroupLine("42");
    ASSERT_TRUE(session.waitFor("Group [42]")) << session.screenText();
    session.sendKeys({"F3"});
    const std::string afterDeletion = Dos(kFlagLine) + original;
    ASSERT_TRUE(FileBecomes(products, afterDeletion)) << ReadFile(products);
    EXPECT_TRUE(session.waitFor("Group []")) << session.screenText();
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    EXPECT_NE(session.rowText(kMainItemRow1).find("[PRODUCTS]"), std::string::npos);

    e2e::LeaveKeyedit(session);
    ExpectCleanExit(session);
    std::map<std::string, std::string> expected = run.originalFiles();
    expected["PRODUCTS.KEY"] = afterDeletion;
    EXPECT_EQ(e2e::DifferingFiles(run.files(), expected),
              "");  // no "$TMP$.KEY", nothing else touched
}

TEST(MainMenuE2E, DeletingTheOnlyGroupOfANewFileDeletesTheFileAndLeavesNoKeyFileChosen) {
    DemoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("<Type a name>"));
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Name of the key file"));
    session.sendText("FRESH");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Key file [FRESH]")) << session.screenText();
    const fs::path fresh = run.keyFile("FRESH");
    const std::string empty;
    ASSERT_TRUE(FileBecomes(fresh, empty));

    // Mode 1 on the empty file: the list holds only the new-group line; 7 gives "07".
    session.sendKeys({"F2"});
    ASSERT_TRUE(session.waitFor("Back to the main menu"));
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("Groups"));
    EXPECT_EQ(session.columns(7, 52, 58), "<New>  ");
    EXPECT_EQ(session.columns(8, 52, 58), "       ");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Group number"));
    session.sendText("7");
    session.sendKeys({"Enter"});
    const std::string oneGroup = Dos(kSeparatorLine) + Dos(GroupLine("07"));
    ASSERT_TRUE(FileBecomes(fresh, oneGroup)) << ReadFile(fresh);
    ASSERT_TRUE(session.waitFor("Group [07]")) << session.screenText();
    // A number below 1 is refused and leaves the choice and the file as they were.
    run.typeNewGroup("0");
    ASSERT_TRUE(session.waitFor("That is not a valid number")) << session.screenText();
    EXPECT_TRUE(session.bellRang());
    EXPECT_NE(session.rowText(kGroupItemRow1).find("Group [07]"), std::string::npos);
    // Esc at the number prompt changes nothing either.
    run.chooseGroupLine("<New>");
    ASSERT_TRUE(session.waitFor("Group number"));
    session.sendText("9");
    session.sendKeys({"Escape"});
    ASSERT_TRUE(e2e::Eventually([&] {
        return session.screenText().find("Group number") == std::string::npos;
    })) << "the prompt has gone: the Esc was read\n"
        << session.screenText();
    EXPECT_EQ(ReadFile(fresh), oneGroup);
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("Leave keyedit"));

    session.sendKeys({"F3"});
    ASSERT_TRUE(session.waitFor("Delete this group and its entries"));
    run.chooseGroupLine("07");
    ASSERT_TRUE(session.waitFor("Group [07]")) << session.screenText();
    session.sendKeys({"F3"});
    ASSERT_TRUE(e2e::FileIsGone(fresh));
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("Key file []")) << session.screenText();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");

    // Without a key file only items 1 and 7 react: F2 to F6 leave the main menu on the screen.
    EXPECT_TRUE(e2e::InputChangesNothing(session,
                                         [&] {
                                             session.sendKeys({"F2", "F3", "F4", "F5", "F6"});
                                         },
                                         {"F1"}, "<Type a name>", {"Escape"}))
        << session.screenText();
    session.sendKeys({"Escape"});
    ExpectCleanExit(session);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

TEST(MainMenuE2E, AListedNameIsPaddedToEightCharactersAndEscInTheListChangesNothing) {
    DemoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    run.chooseKeyFile("ORDERS");
    EXPECT_NE(session.rowText(kMainItemRow1).find("Key file [ORDERS  ]"), std::string::npos)
        << session.rowText(kMainItemRow1);
    EXPECT_NE(session.rowText(kMainItemRow1 + 4).find("Flag line \u221a"), std::string::npos);
    const std::string menu = session.screenText();

    // Esc in the list: the same main menu, the same choice.
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("<Type a name>"));
    session.sendKeys({"Escape"});  // the list goes: the Esc was read
    EXPECT_TRUE(e2e::Eventually([&] { return session.screenText() == menu; }))
        << session.screenText();

    // F10 in the list acts as Enter: the bar's line (moved to CUSTOMER) is chosen.
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("<Type a name>"));
    const int row = session.rowWith("CUSTOMER", 32);
    ASSERT_GT(row, 6);
    for (int i = 6; i < row; ++i) session.sendKeys({"Down"});
    session.sendKeys({"F10"});
    ASSERT_TRUE(session.waitFor("Key file [CUSTOMER]")) << session.screenText();

    // Switching the flag line off drops every "R" line.
    session.sendKeys({"F5"});
    std::string withoutFlag;
    for (const std::string& line : Lines(run.original("CUSTOMER")))
        if (line[0] != 'R') withoutFlag += Dos(line);
    ASSERT_NE(withoutFlag, run.original("CUSTOMER"));
    ASSERT_TRUE(FileBecomes(run.keyFile("CUSTOMER"), withoutFlag))
        << ReadFile(run.keyFile("CUSTOMER"));
    EXPECT_TRUE(e2e::Eventually([&] {
        return session.rowText(kMainItemRow1 + 4).find("\u221a") == std::string::npos;
    })) << session.screenText();
    e2e::LeaveKeyedit(session);
    ExpectCleanExit(session);
    std::map<std::string, std::string> expected = run.originalFiles();
    expected["CUSTOMER.KEY"] = withoutFlag;
    EXPECT_EQ(e2e::DifferingFiles(run.files(), expected), "");
}

// The left button on an enabled item line chooses it; on a disabled line or the frame nothing.
TEST(MainMenuE2E, AClickOnAnEnabledItemLineChoosesIt) {
    DemoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    ASSERT_EQ(session.paneFormat("#{mouse_sgr_flag}"), "1");
    EXPECT_TRUE(e2e::InputChangesNothing(
        session,
        [&] {
            session.click(20, kMainItemRow1 + 1);  // item 2, disabled without a key file
            session.click(3, kMainItemRow1);       // the frame beside item 1
            session.click(77, kMainItemRow1);      // the frame's other side
            session.click(78, kMainItemRow1);      // the shadow
        },
        {"F1"}, "<Type a name>", {"Escape"}))
        << session.screenText();

    session.click(76, kMainItemRow1);  // item 1, at its last column inside the frame
    ASSERT_TRUE(session.waitFor("<Type a name>")) << session.screenText();
    const int row = session.rowWith("PRODUCTS", 32);
    ASSERT_GT(row, 6);
    for (int i = 6; i < row; ++i) session.sendKeys({"Down"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Key file [PRODUCTS]")) << session.screenText();
    session.click(4, kMainItemRow1 + 1);  // item 2, now enabled, at its first column
    ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
    session.click(20, kGroupItemRow1 + 5);  // the group screen's item 6
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    session.click(30, kMainItemRow1 + 6);  // item 7: leave
    ExpectCleanExit(session);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

}  // namespace
