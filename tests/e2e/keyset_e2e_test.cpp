// keyset against keyedit: the same changes typed into keyedit on a copy of the demo
// installation and given to keyset on a copy of the same key file leave the two files the same,
// byte for byte, after every change: the flag line, a group created and deleted, an entry of
// each kind inserted, an entry stored over and deleted, a code line stored and deleted. And the
// two at one file: keyedit never overwrites a line keyset wrote after keyedit listed the entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "support/test_support.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;
using testsupport::ReadFile;

const std::string kKeyset = std::string(KEYEDIT_TOOLS_DIR) + "/keyset";
constexpr int kFileListRow1 = 6, kListRow1 = 7, kListColumn = 52;

class KeysetAgainstKeyedit : public e2e::DemoSession {
public:
    KeysetAgainstKeyedit() { testsupport::WriteFile(copy(), originalFile("CUSTOMER.KEY")); }
    fs::path edited() const { return language() / "CUSTOMER.KEY"; }
    fs::path copy() const { return keysetDir_ / "CUSTOMER.KEY"; }

    // keyset makes the change on its copy; keyedit, given the same change, writes the same bytes.
    void sameAs(const std::string& change) {
        const testsupport::Outcome outcome = testsupport::Shell(
            testsupport::Quote(kKeyset) + " -q -e " + testsupport::Quote(change) + " " +
            testsupport::Quote(copy().string()) + " 2>&1");
        ASSERT_EQ(outcome.status, 0) << change << "\n" << outcome.out;
        ASSERT_TRUE(e2e::FileBecomes(edited(), ReadFile(copy())))
            << change << "\nkeyedit:\n"
            << ReadFile(edited()) << "\nkeyset:\n"
            << ReadFile(copy());
    }

    // An item whose prompt shows the text: the typed answer taken with Enter.
    void answer(const std::string& key, const std::string& prompt, const std::string& typed) {
        TmuxSession& s = session();
        if (!key.empty()) s.sendKeys({key});
        ASSERT_TRUE(s.waitFor(prompt)) << s.screenText();
        s.sendText(typed);
        s.sendKeys({"Enter"});
        ASSERT_TRUE(e2e::Eventually([&] {
            return s.screenText().find(prompt) == std::string::npos;
        })) << s.screenText();
    }
    // A list that the key opens (its title shown), and its line n.
    void pick(const std::string& key, const std::string& title, int n) {
        TmuxSession& s = session();
        s.sendKeys({key});
        ASSERT_TRUE(s.waitFor(title)) << s.screenText();
        for (int i = 1; i < n; ++i) s.sendKeys({"Down"});
        s.sendKeys({"Enter"});
    }
    // Main menu item 2, 3 or 4 and a group of the list, or "<New>" and a typed number.
    void openGroup(const std::string& itemKey, const std::string& group,
                   const std::string& typed = "") {
        TmuxSession& s = session();
        s.sendKeys({itemKey});
        ASSERT_TRUE(s.waitFor("Back to the main menu")) << s.screenText();
        s.sendKeys({"F1"});
        ASSERT_TRUE(s.waitFor("Groups")) << s.screenText();
        pickListLine(group, kListColumn, kListRow1);
        if (!typed.empty()) answer("", "(1 to 99)", typed);
        ASSERT_TRUE(s.waitFor("Group [" + (typed.empty() ? group : "0" + typed) + "]"))
            << s.screenText();
    }
    // Item 1 of the entry form: the listed entry whose line begins with the text, or a number.
    void chooseEntry(const std::string& listed) {
        session().sendKeys({"F1"});
        ASSERT_TRUE(session().waitFor("Entries")) << session().screenText();
        pickListLine(listed, kListColumn, kListRow1);
    }
    void typeEntryNumber(const std::string& number) {
        chooseEntry("<New>");
        answer("", "(1 to 40)", number);
        ASSERT_TRUE(session().waitFor("as entry [" + number + "]")) << session().screenText();
    }

private:
    testsupport::TempDir keysetDir_;
};

// What the entry form is given for each kind after the kind itself: its main text (by the
// kind's own item 8) and whether it has a logo field; and the same values for keyset.
struct KindRow {
    int line;  // of the kind list
    char kind;
    bool logo;
    void (*main)(KeysetAgainstKeyedit&);
    const char* keysetMain;
};

void NoMain(KeysetAgainstKeyedit&) {}
void KeyFileName(KeysetAgainstKeyedit& run) {
    run.pick("F8", "Key file  Date", 1);
    run.answer("", "Name of the key file", "ORDERS");
}
void GroupNumber(KeysetAgainstKeyedit& run) {
    run.pick("F8", "Groups", 1);
    run.answer("", "(1 to 99)", "7");
}
void HotKey(KeysetAgainstKeyedit& run) { run.answer("F8", "(one character)", "h"); }
void ListLine(KeysetAgainstKeyedit& run) { run.pick("F8", "Selection lists", 3); }
void Parts(KeysetAgainstKeyedit& run) {
    run.answer("F8", "Name: the part before the comma", "RATE");
    run.answer("", "Value: the part after the comma", "7.5");
}
void Keystrokes(KeysetAgainstKeyedit& run) {
    run.answer("F8", "Text (up to 70 characters)", "#aHi #b#");
}

const KindRow kKinds[] = {
    {1, 'C', true, KeyFileName, " main=ORDERS"},
    {2, 'D', true, NoMain, ""},
    {3, 'E', false, NoMain, ""},
    {4, 'G', true, GroupNumber, " main=7"},
    {5, 'K', true, HotKey, " main=h"},
    {6, 'L', true, ListLine, " main=3"},
    {7, 'M', false, NoMain, ""},
    {8, 'P', true, Parts, " first-part=RATE second-part=7.5"},
    {9, 'U', false, NoMain, ""},
    {10, 'I', true, NoMain, ""},
    {11, 'A', true, Keystrokes, " main=\"#aHi #b#\""},
};

TEST(KeysetE2E, EveryChangeOfKeyeditAndOfKeysetWritesTheSameFile) {
    KeysetAgainstKeyedit run;
    TmuxSession& s = run.session();
    ASSERT_TRUE(s.waitFor("Leave keyedit")) << s.screenText();
    e2e::ChooseKeyFile(s, "CUSTOMER");

    s.sendKeys({"F5"});
    run.sameAs("flag off");

    // A new group, and an entry of every kind in it, the fields the form keeps (free field,
    // entry code, marks) set as it goes.
    run.openGroup("F2", "<New>", "9");
    run.sameAs("group create 9");
    s.sendKeys({"F2"});
    ASSERT_TRUE(s.waitFor("Back to the group screen")) << s.screenText();
    bool firstMark = false, secondMark = false;
    int number = 0;
    for (const KindRow& row : kKinds) {
        SCOPED_TRACE(std::string("kind ") + row.kind);
        ++number;
        run.typeEntryNumber((number < 10 ? "0" : "") + std::to_string(number));
        run.pick("F2", "Entry kinds", row.line);
        if (number == 1) {
            run.pick("F3", "AL All", 5);
            run.answer("F4", "(up to 8 characters)", "FREE");
        }
        if (row.logo) {
            run.pick("F5", "Logo      Date", 1);
            run.answer("", "Name of the logo file", "STAR");
        }
        // The marks in turn: the first, the second (the first goes), neither.
        if (number % 3 == 1) {
            s.sendKeys({"F6"});
            firstMark = !firstMark;
            if (firstMark) secondMark = false;
        } else if (number % 3 == 2) {
            s.sendKeys({"F7"});
            secondMark = !secondMark;
            if (secondMark) firstMark = false;
        }
        row.main(run);
        run.answer("F9", "Second text of the entry", "Second of " + std::string(1, row.kind));
        s.sendKeys({"F10"});
        const std::string mark = firstMark ? "first" : secondMark ? "second" : "none";
        run.sameAs("entry insert 9 " + std::to_string(number) + " kind=" + row.kind +
                   " code=5 free=FREE mark=" + mark + (row.logo ? " logo=STAR" : "") +
                   row.keysetMain + " second=\"Second of " + row.kind + "\"");
    }
    // An entry inserted before the first one.
    run.chooseEntry("01  C");
    ASSERT_TRUE(s.waitFor("Insert as entry [01]")) << s.screenText();
    s.sendKeys({"F10"});
    run.sameAs(
        "entry insert 9 1 kind=A code=5 free=FREE logo=STAR mark=second main=\"#aHi #b#\" "
        "second=\"Second of A\"");

    // Mode 3: the entry loaded, its second text changed, stored over the old line.
    s.sendKeys({"S-F1"});
    ASSERT_TRUE(s.waitFor("Back to the main menu")) << s.screenText();
    s.sendKeys({"F4"});
    ASSERT_TRUE(s.waitFor("Back to the group screen")) << s.screenText();
    run.chooseEntry("02  C");
    ASSERT_TRUE(s.waitFor("Entry [02]")) << s.screenText();
    run.answer("F9", "Second text of the entry", "Changed");
    s.sendKeys({"F10"});
    run.sameAs(
        "entry store 9 2 kind=C code=5 free=FREE logo=STAR mark=first main=ORDERS second=Changed");
    // The same, given to keyset as the fields that change: the free field of the L entry, the
    // second part of the P entry (its first part confirmed as it stands).
    run.chooseEntry("07  L");
    ASSERT_TRUE(s.waitFor("Entry [07]")) << s.screenText();
    run.answer("F4", "(up to 8 characters)", "LIST");
    s.sendKeys({"F10"});
    run.sameAs("entry change 9 7 free=LIST");
    run.chooseEntry("09  P");
    ASSERT_TRUE(s.waitFor("Entry [09]")) << s.screenText();
    s.sendKeys({"F8"});
    ASSERT_TRUE(s.waitFor("Name: the part before the comma")) << s.screenText();
    s.sendKeys({"Enter"});
    run.answer("", "Value: the part after the comma", "9.9");
    s.sendKeys({"F10"});
    run.sameAs("entry change 9 9 second-part=9.9");

    // Mode 2: an entry deleted.
    s.sendKeys({"S-F1"});
    ASSERT_TRUE(s.waitFor("Back to the main menu")) << s.screenText();
    s.sendKeys({"F3"});
    ASSERT_TRUE(s.waitFor("Back to the group screen")) << s.screenText();
    run.chooseEntry("03  D");
    ASSERT_TRUE(s.waitFor("Entry [03]")) << s.screenText();
    s.sendKeys({"F4"});
    run.sameAs("entry delete 9 3");

    // A group deleted.
    s.sendKeys({"S-F1"});
    ASSERT_TRUE(s.waitFor("Back to the main menu")) << s.screenText();
    s.sendKeys({"F6"});
    ASSERT_TRUE(s.waitFor("Leave keyedit")) << s.screenText();
    run.openGroup("F3", "02");
    s.sendKeys({"F3"});
    run.sameAs("group delete 2");
    s.sendKeys({"F6"});
    ASSERT_TRUE(s.waitFor("Leave keyedit")) << s.screenText();

    // Code lines: a new code stored, an existing one deleted.
    s.sendKeys({"F6"});
    ASSERT_TRUE(s.waitFor("Delete this code line")) << s.screenText();
    s.sendKeys({"F1"});
    ASSERT_TRUE(s.waitFor("Codes")) << s.screenText();
    run.pickListLine("<New>", kListColumn, kListRow1);
    run.answer("", "New code", "z");
    run.answer("F2", "Text (up to 70 characters)", "Zulu codes");
    run.sameAs("code store z \"Zulu codes\"");
    s.sendKeys({"F1"});
    ASSERT_TRUE(s.waitFor("Codes")) << s.screenText();
    run.pickListLine(" A", kListColumn, kListRow1);
    s.sendKeys({"F3"});
    run.sameAs("code delete A");

    s.sendKeys({"F5"});
    ASSERT_TRUE(s.waitFor("Leave keyedit")) << s.screenText();
    s.sendKeys({"F7"});
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

// keyset and keyedit at one file: a line keyset put where keyedit's listed entry stood is never
// overwritten; keyedit refuses its store, and its next store keeps keyset's line.
TEST(KeysetE2E, KeyeditNeverOverwritesWhatKeysetWroteMeanwhile) {
    KeysetAgainstKeyedit run;
    TmuxSession& s = run.session();
    ASSERT_TRUE(s.waitFor("Leave keyedit")) << s.screenText();
    e2e::ChooseKeyFile(s, "CUSTOMER");
    run.openGroup("F4", "01");
    s.sendKeys({"F4"});
    ASSERT_TRUE(s.waitFor("Back to the group screen")) << s.screenText();
    run.chooseEntry("01  C");
    ASSERT_TRUE(s.waitFor("Entry [01]")) << s.screenText();

    const std::string keysetLine = "-e 'entry insert 1 1 kind=E free=KEYSET' ";
    const testsupport::Outcome outcome =
        testsupport::Shell(testsupport::Quote(kKeyset) + " -q " + keysetLine +
                           testsupport::Quote(run.edited().string()) + " 2>&1");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::string withKeysetsLine = ReadFile(run.edited());
    s.sendKeys({"F10"});
    ASSERT_TRUE(s.waitFor("File changed meanwhile: nothing written")) << s.screenText();
    EXPECT_EQ(ReadFile(run.edited()), withKeysetsLine);

    // Chosen again, the entry is stored beside keyset's line.
    run.chooseEntry("02  C");
    ASSERT_TRUE(s.waitFor("Entry [02]")) << s.screenText();
    run.answer("F9", "Second text of the entry", "Changed");
    s.sendKeys({"F10"});
    ASSERT_TRUE(e2e::Eventually([&] {
        const std::string now = ReadFile(run.edited());
        return now != withKeysetsLine && now.find("|KEYSET  |") != std::string::npos &&
               now.find("|Changed ") != std::string::npos;
    })) << ReadFile(run.edited());
}

}  // namespace
