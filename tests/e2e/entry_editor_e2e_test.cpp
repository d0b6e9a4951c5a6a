// The entry editor as a user meets it, on a copy of the demo installation: main menu item 4,
// a group of CUSTOMER, then an entry inserted, changed and deleted; after every step the key
// file on disk, line by line.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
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
using e2e::IndexOf;
using e2e::Lines;
using e2e::Text;
using e2e::TmuxSession;
using testsupport::ReadFile;

// The entry form's item lines stand on rows 7 to 17, its preview on row 21 from column 5.
constexpr int kEntryItemRow1 = 7;
constexpr int kPreviewRow = 21;
// The pick lists' first lines stand on row 7; their texts begin at these columns.
constexpr int kFileListRow1 = 6;  // the key file list's, from column 32
constexpr int kListRow1 = 7;
constexpr int kGroupListColumn = 52, kEntryListColumn = 52;

using testsupport::KeyLine;
using testsupport::PaddedField;

// A copy of the demo installation with keyedit started on it and CUSTOMER chosen.
class EntryRun : public e2e::DemoSession {
public:
    fs::path customer() const { return language() / "CUSTOMER.KEY"; }
    std::vector<std::string> originalLines() const { return Lines(originalFile("CUSTOMER.KEY")); }

    using DemoSession::pickListLine;
    void pickListLine(const std::string& text, int column) {
        pickListLine(text, column, kListRow1);
    }
    // Line n of a list, whether it is shown or not.
    void pickListLine(int n) {
        for (int i = 1; i < n; ++i) session_->sendKeys({"Down"});
        session_->sendKeys({"Enter"});
    }

    // From the start: CUSTOMER, main menu item 4, the group, then the group screen's item
    // (F2 insert, F3 delete, F4 change) that opens the entry form.
    void openEntryForm(const std::string& group, const std::string& groupItemKey,
                       const std::string& entryLabel) {
        ASSERT_TRUE(session_->waitFor("Leave keyedit")) << session_->screenText();
        session_->sendKeys({"F1"});
        ASSERT_TRUE(session_->waitFor("<Type a name>")) << session_->screenText();
        pickListLine("CUSTOMER ", 32, kFileListRow1);
        ASSERT_TRUE(session_->waitFor("Key file [CUSTOMER]")) << session_->screenText();
        session_->sendKeys({"F4"});
        ASSERT_TRUE(session_->waitFor("Back to the main menu")) << session_->screenText();
        session_->sendKeys({"F1"});
        ASSERT_TRUE(session_->waitFor("Groups")) << session_->screenText();
        pickListLine(group, kGroupListColumn);
        ASSERT_TRUE(session_->waitFor("Group [" + group + "]")) << session_->screenText();
        session_->sendKeys({groupItemKey});
        ASSERT_TRUE(session_->waitFor(entryLabel + "[]")) << session_->screenText();
        ASSERT_TRUE(session_->waitFor("Back to the group screen")) << session_->screenText();
    }

    // Item 1 and the entry list's line with the text.
    void chooseEntry(const std::string& text) {
        session_->sendKeys({"F1"});
        ASSERT_TRUE(session_->waitFor("Entries")) << session_->screenText();
        pickListLine(text, kEntryListColumn);
    }

    // An item whose prompt shows the text: the typed answer taken with Enter.
    void answerPrompt(const std::string& itemKey, const std::string& promptText,
                      const std::string& answer) {
        session_->sendKeys({itemKey});
        ASSERT_TRUE(session_->waitFor(promptText)) << session_->screenText();
        session_->sendText(answer);
        session_->sendKeys({"Enter"});
        ASSERT_TRUE(e2e::Eventually([&] {
            return session_->screenText().find(promptText) == std::string::npos;
        })) << session_->screenText();
    }

    // The item line that shows the text, or 0.
    int itemRow(const std::string& text) { return session_->rowWith(text, 5); }
    bool showsItem(const std::string& text) {
        return e2e::Eventually([&] { return itemRow(text) >= kEntryItemRow1; });
    }

    // Runs the steps as the other user, in that user's own keyedit on the same installation.
    void asOtherUser(const std::function<void()>& steps) {
        if (!otherUser_) otherUser_ = startAnotherUser();
        std::swap(session_, otherUser_);
        steps();
        std::swap(session_, otherUser_);
    }

    // Shift+F1 leaves the form, F6 the group screen, F7 the program.
    void leaveAll() {
        session_->sendKeys({"S-F1"});
        ASSERT_TRUE(session_->waitFor("Back to the main menu")) << session_->screenText();
        session_->sendKeys({"F6"});
        ASSERT_TRUE(session_->waitFor("Leave keyedit")) << session_->screenText();
        e2e::LeaveKeyedit(*session_);
        EXPECT_EQ(session_->waitForExit(), 0) << session_->screenText();
    }

private:
    std::unique_ptr<TmuxSession> otherUser_;
};

TEST(EntryEditorE2E, AnInsertedEntryStandsBeforeTheChosenEntryWithEveryFieldInItsColumns) {
    EntryRun run;
    TmuxSession& session = run.session();
    run.openEntryForm("02", "F2", "Insert as entry ");
    // Only items 1 and 11 are enabled before an entry number is chosen.
    EXPECT_TRUE(e2e::InputChangesNothing(session,
                                         [&] {
                                             session.sendKeys({"F2", "F9", "F10"});
                                         },
                                         {"F1"}, "Entries", {"Escape"}))
        << session.screenText();

    // Group 02 holds U, M, M$ and A: the new line goes before entry 2.
    run.chooseEntry("02  M|");
    ASSERT_TRUE(session.waitFor("Insert as entry [02]")) << session.screenText();
    session.sendKeys({"F2"});
    ASSERT_TRUE(session.waitFor("Entry kinds")) << session.screenText();
    run.pickListLine(11);  // "A  Keystrokes"
    ASSERT_TRUE(session.waitFor("Kind [A  Keystrokes (#a = Ctrl+A)]")) << session.screenText();
    session.sendKeys({"F3"});
    ASSERT_TRUE(session.waitFor("TX Text")) << session.screenText();
    run.pickListLine(2);
    ASSERT_TRUE(session.waitFor("Entry code [TX]")) << session.screenText();
    run.answerPrompt("F4", "(up to 8 characters)", "KEYS");
    ASSERT_TRUE(session.waitFor("Free field [KEYS    ]")) << session.screenText();
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("First mark (*) \u221a")) << session.screenText();
    run.answerPrompt("F8", "Text (up to 70 characters)", "#aHi#");
    ASSERT_TRUE(session.waitFor("Main text [#aHi#]")) << session.screenText();
    run.answerPrompt("F9", "Second text of the entry", "New second text");
    ASSERT_TRUE(session.waitFor("Second text [New second text]")) << session.screenText();

    // Esc in a prompt keeps the field.
    session.sendKeys({"F4"});
    ASSERT_TRUE(session.waitFor("(up to 8 characters)"));
    session.sendText("JUNK");
    session.sendKeys({"Escape"});
    ASSERT_TRUE(run.showsItem("FR F4       Free field [KEYS    ]")) << session.screenText();
    // The preview: "#a" is character 1, a "#" at the end stays itself.
    EXPECT_EQ(session.columns(kPreviewRow, 5, 31), "A*02|KEYS    |        |\u263aHi#");
    EXPECT_EQ(ReadFile(run.customer()), run.originalFile("CUSTOMER.KEY"));

    session.sendKeys({"F10"});
    const std::string stored = KeyLine('A', '*', "02", "KEYS", "", "\x01Hi#", "New second text");
    std::vector<std::string> expected = run.originalLines();
    expected.insert(
        expected.begin() + static_cast<long>(IndexOf(expected, "M|  |        |        |INVOICE")),
        stored);
    ASSERT_TRUE(FileBecomes(run.customer(), Text(expected))) << ReadFile(run.customer());

    // The same entry with the new-entry line and number 40: the group has fewer entries, so it
    // becomes the last entry of group 02, before the separator line of group 03.
    run.chooseEntry("<New>");
    ASSERT_TRUE(session.waitFor("(1 to 40)")) << session.screenText();
    session.sendText("40");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Insert as entry [40]")) << session.screenText();
    session.sendKeys({"F10"});
    expected.insert(expected.begin() + static_cast<long>(IndexOf(expected, "*|03")) - 1, stored);
    ASSERT_TRUE(FileBecomes(run.customer(), Text(expected))) << ReadFile(run.customer());
    // A number outside 1 to 40 is refused and keeps the choice.
    run.chooseEntry("<New>");
    ASSERT_TRUE(session.waitFor("(1 to 40)"));
    session.sendText("41");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("That is not a valid number")) << session.screenText();
    EXPECT_TRUE(session.bellRang());
    EXPECT_TRUE(run.showsItem("EN F1       Insert as entry [40]")) << session.screenText();

    run.leaveAll();
    std::map<std::string, std::string> files = run.originalFiles();
    files["CUSTOMER.KEY"] = Text(expected);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), files), "");  // no "$TMP$.KEY" left
}

TEST(EntryEditorE2E, ChangingTheSecondTextRewritesOnlyThatLine) {
    EntryRun run;
    TmuxSession& session = run.session();
    run.openEntryForm("02", "F4", "Entry ");
    run.chooseEntry("04  A|16|LETTER");
    // Loaded: the kind A text in its escape form, the code label of code 16.
    ASSERT_TRUE(session.waitFor("Entry [04]")) << session.screenText();
    EXPECT_TRUE(run.showsItem("KI F2       Kind [A  Keystrokes (#a = Ctrl+A)]"));
    EXPECT_TRUE(run.showsItem("CO F3       Entry code [RE]"));
    EXPECT_TRUE(run.showsItem("FR F4       Free field [LETTER  ]"));
    EXPECT_TRUE(run.showsItem("MT F8       Main text [Dear customer,#i#iThank you    ]"))
        << session.screenText();
    EXPECT_TRUE(run.showsItem("ST F9       Second text [Greeting of a letter, tabs as #]"));

    // Esc at the prompt: form and file as they were.
    const std::string form = session.screenText();
    session.sendKeys({"F9"});
    ASSERT_TRUE(session.waitFor("Second text of the entry"));
    session.sendText("JUNK");
    session.sendKeys({"Escape"});
    ASSERT_TRUE(e2e::Eventually([&] { return session.screenText() == form; }))
        << session.screenText();

    run.answerPrompt("F9", "Second text of the entry", "Greeting, changed");
    ASSERT_TRUE(session.waitFor("Second text [Greeting, changed")) << session.screenText();
    EXPECT_EQ(ReadFile(run.customer()), run.originalFile("CUSTOMER.KEY"));
    session.sendKeys({"F10"});
    std::vector<std::string> expected = run.originalLines();
    std::string& changed = expected[IndexOf(expected, "A|16|LETTER")];
    changed = changed.substr(0, 104) + PaddedField("Greeting, changed", 80) + "|";
    ASSERT_TRUE(FileBecomes(run.customer(), Text(expected))) << ReadFile(run.customer());
    // Storing again writes the same line again: a new file (the replacement's) with it.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(run.customer().c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t stored = inode();
    session.sendKeys({"F10"});
    ASSERT_TRUE(e2e::Eventually([&] { return inode() != stored; })) << "the entry was stored again";
    EXPECT_EQ(ReadFile(run.customer()), Text(expected));

    run.leaveAll();
    std::map<std::string, std::string> files = run.originalFiles();
    files["CUSTOMER.KEY"] = Text(expected);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), files), "");
}

TEST(EntryEditorE2E, DeletingAnEntryRemovesItsLineAndLeavesEveryOtherInOrder) {
    EntryRun run;
    TmuxSession& session = run.session();
    run.openEntryForm("01", "F3", "Entry ");
    // Esc in the list chooses nothing.
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("Entries")) << session.screenText();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(
        e2e::Eventually([&] { return session.screenText().find("Entries") == std::string::npos; }));
    EXPECT_TRUE(run.showsItem("EN F1       Entry []"));

    run.chooseEntry("03  D|11|NAME2");
    ASSERT_TRUE(session.waitFor("Entry [03]")) << session.screenText();
    ASSERT_TRUE(run.showsItem("DE F4       Delete this entry")) << session.screenText();
    EXPECT_EQ(run.itemRow("KI F2"), 0) << session.screenText();  // mode 2 draws items 1, 4, 11
    EXPECT_EQ(ReadFile(run.customer()), run.originalFile("CUSTOMER.KEY"));
    session.sendKeys({"F4"});
    std::vector<std::string> expected = run.originalLines();
    expected.erase(expected.begin() + static_cast<long>(IndexOf(expected, "D|11|NAME2")));
    ASSERT_TRUE(FileBecomes(run.customer(), Text(expected))) << ReadFile(run.customer());
    // Back to the opening state: no entry chosen, an empty preview.
    ASSERT_TRUE(run.showsItem("EN F1       Entry []")) << session.screenText();
    EXPECT_EQ(session.columns(kPreviewRow, 5, 27), " |  |        |        |");
    EXPECT_TRUE(e2e::InputChangesNothing(session, [&] { session.sendKeys({"F4"}); }, {"F1"},
                                         "Entries", {"Escape"}))  // disabled now
        << session.screenText();
    EXPECT_EQ(ReadFile(run.customer()), Text(expected));

    run.leaveAll();
    std::map<std::string, std::string> files = run.originalFiles();
    files["CUSTOMER.KEY"] = Text(expected);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), files), "");
}

// Two users on one key file: a change goes through only while the entry it was made for still
// stands where the user chose it; otherwise nothing is written and the user is told.
TEST(EntryEditorE2E, ASecondUsersChangeUnderTheChosenEntryIsNeverOverwritten) {
    EntryRun run;
    TmuxSession& session = run.session();
    std::vector<std::string> expected = run.originalLines();

    // This user loads entry 02 of group 02 to change it; the other user inserts an entry
    // before entry 01 meanwhile.
    run.openEntryForm("02", "F4", "Entry ");
    run.chooseEntry("02  M|");
    ASSERT_TRUE(session.waitFor("Entry [02]")) << session.screenText();
    run.answerPrompt("F9", "Second text of the entry", "Changed by the first user");
    const std::string inserted = KeyLine('E', '|', "");
    run.asOtherUser([&] {
        run.openEntryForm("02", "F2", "Insert as entry ");
        run.chooseEntry("01  U|");
        run.session().sendKeys({"F2"});
        ASSERT_TRUE(run.session().waitFor("Entry kinds")) << run.session().screenText();
        run.pickListLine(3);  // "E"
        ASSERT_TRUE(run.session().waitFor("Kind [E")) << run.session().screenText();
        run.session().sendKeys({"F10"});
        expected.insert(
            expected.begin() + static_cast<long>(IndexOf(expected, "U|  |        |STAR")),
            inserted);
        ASSERT_TRUE(FileBecomes(run.customer(), Text(expected))) << ReadFile(run.customer());
    });
    session.sendKeys({"F10"});
    ASSERT_TRUE(session.waitFor("File changed meanwhile: nothing written")) << session.screenText();
    EXPECT_TRUE(session.bellRang());
    EXPECT_EQ(ReadFile(run.customer()), Text(expected));

    // Chosen again, the entry (now 03) takes the change.
    run.chooseEntry("03  M|");
    ASSERT_TRUE(session.waitFor("Entry [03]")) << session.screenText();
    run.answerPrompt("F9", "Second text of the entry", "Changed by the first user");
    session.sendKeys({"F10"});
    std::string& changed = expected[IndexOf(expected, "M|  |        |        |INVOICE")];
    changed = changed.substr(0, 104) + PaddedField("Changed by the first user", 80) + "|";
    ASSERT_TRUE(FileBecomes(run.customer(), Text(expected))) << ReadFile(run.customer());

    // The other user deletes the entry before which this user is about to insert one.
    session.sendKeys({"S-F1"});
    ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
    session.sendKeys({"F2"});
    ASSERT_TRUE(session.waitFor("Insert as entry []")) << session.screenText();
    run.chooseEntry("04  M$");
    ASSERT_TRUE(session.waitFor("Insert as entry [04]")) << session.screenText();
    session.sendKeys({"F2"});
    ASSERT_TRUE(session.waitFor("Entry kinds")) << session.screenText();
    run.pickListLine(3);
    ASSERT_TRUE(session.waitFor("Kind [E")) << session.screenText();
    run.asOtherUser([&] {
        run.session().sendKeys({"S-F1"});
        ASSERT_TRUE(run.session().waitFor("Back to the main menu")) << run.session().screenText();
        run.session().sendKeys({"F3"});
        ASSERT_TRUE(run.session().waitFor("Entry []")) << run.session().screenText();
        run.chooseEntry("04  M$");
        ASSERT_TRUE(run.session().waitFor("Delete this entry")) << run.session().screenText();
        run.session().sendKeys({"F4"});
        expected.erase(expected.begin() +
                       static_cast<long>(IndexOf(expected, "M$  |        |        |REMIND")));
        ASSERT_TRUE(FileBecomes(run.customer(), Text(expected))) << ReadFile(run.customer());

        // And then this user's deletion of an entry that the first user changes meanwhile.
        run.chooseEntry("04  A|16");
        ASSERT_TRUE(run.session().waitFor("Entry [04]")) << run.session().screenText();
    });
    session.sendKeys({"F10"});
    ASSERT_TRUE(session.waitFor("File changed meanwhile")) << session.screenText();
    EXPECT_TRUE(session.bellRang());
    EXPECT_EQ(ReadFile(run.customer()), Text(expected));

    session.sendKeys({"S-F1"});
    ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
    session.sendKeys({"F4"});
    ASSERT_TRUE(session.waitFor("Entry []")) << session.screenText();
    run.chooseEntry("04  A|16");
    ASSERT_TRUE(session.waitFor("Entry [04]")) << session.screenText();
    run.answerPrompt("F4", "(up to 8 characters)", "CHANGED");
    session.sendKeys({"F10"});
    std::string& letter = expected[IndexOf(expected, "A|16|LETTER")];
    letter = letter.substr(0, 5) + "CHANGED " + letter.substr(13);
    ASSERT_TRUE(FileBecomes(run.customer(), Text(expected))) << ReadFile(run.customer());
    run.asOtherUser([&] {
        run.session().sendKeys({"F4"});
        ASSERT_TRUE(run.session().waitFor("File changed meanwhile")) << run.session().screenText();
        EXPECT_TRUE(run.session().bellRang());
    });
    EXPECT_EQ(ReadFile(run.customer()), Text(expected));

    run.leaveAll();
    std::map<std::string, std::string> files = run.originalFiles();
    files["CUSTOMER.KEY"] = Text(expected);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), files), "");  // no "$TMP$.KEY" left
}

}  // namespace
