// The group screen: choosing, creating and deleting groups on the scripted terminal and real
// key files.
#include "keyfile/group_maintenance.h"

#include <optional>

#include "key_file_screens_fixture.h"
#include "keyfile/group_operations.h"
#include "keyfile/screen_support.h"
#include "model/key_file.h"

namespace keyfile::testing {
namespace {

// Scan code of Shift+F1. F() covers only F1 to F10, 59 to 68, so the shifted key needs a constant
// of its own.
constexpr uint8_t kShiftF1 = 84;

// Only the text differs between the entries built here, so an expected file shows by the texts
// alone which entries were kept.
std::string Entry(const std::string& text) {
    return EntryLine('A', kSeparator, "01", "", "", text, "");
}
const std::string kSep = SeparatorLine();
const std::string kBlankStart(185, ' ');

class GroupMaintenanceTest : public KeyFileScreens {
protected:
    // Names AB as the current key file without creating it. A test that needs AB.KEY on disk calls
    // writeKeyFile first.
    GroupMaintenanceTest() { app.values.currentKeyFileName = "AB"; }

    // The n-th line of the group list.
    void listLine(int n) {
        for (int i = 1; i < n; ++i) term.extended(kDown);
        term.key(kEnter);
    }
    // Item 1 of the screen in mode 1: the new-group line, then the number.
    void createGroup(const std::string& number) {
        // These helpers only queue keys. Nothing happens until the screen under test reads them,
        // so they must be called in the order in which the screen will ask, and before the call
        // that runs it.
        term.extended(F(1));
        listLine(1);
        term.type(number).key(kEnter);
    }
    // GroupMaintenance goes on taking items until it is left, so a script for it ends with this
    // key or with Esc.
    void leave() { term.extended(F(6)); }
    // Items 2 to 4 open the entry editor; Shift+F1 (its item 11) leaves it at once.
    void entryEditor(int item) { term.extended(F(item)).extended(kShiftF1); }
};

TEST_F(GroupMaintenanceTest, Mode1OnAnEmptyFileAppendsSeparatorAndGroupLine) {
    writeKeyFile("AB", {});
    createGroup("7");
    entryEditor(2);  // enabled now
    leave();
    GroupMaintenance(app, kCreateMode);
    // The whole script was consumed, so the screen did not end before F6 was reached.
    EXPECT_TRUE(term.scriptDone());
    // The typed 7 is padded to two digits in the file and in groupText, while currentGroupNumber
    // holds the plain number 7.
    EXPECT_EQ(keyFileText("AB"), Dos({kSep, GroupLine("07")}));
    EXPECT_EQ(app.group.groupText, "07");
    EXPECT_EQ(app.group.currentGroupNumber, 7);
    EXPECT_TRUE(titleScreenPainted());  // painted again after the entry editor returned
    EXPECT_FALSE(alarmed());
}

TEST_F(GroupMaintenanceTest, Mode1AppendsAfterTheLastLineExactlyOnce) {
    writeKeyFile("AB", {FlagLine(), kSep, GroupLine("01"), Entry("one")});
    createGroup("12");
    // The editor is opened and left three times after the group was created. The exact comparison
    // below shows that coming back to the group screen does not append the separator and the group
    // line again.
    for (const int item : {2, 3, 4}) entryEditor(item);
    leave();
    GroupMaintenance(app, kCreateMode);
    EXPECT_EQ(keyFileText("AB"),
              Dos({FlagLine(), kSep, GroupLine("01"), Entry("one"), kSep, GroupLine("12")}));
}

TEST_F(GroupMaintenanceTest, Mode1RefusesAnExistingNumber) {
    writeKeyFile("AB", {kSep, GroupLine("05")});
    const std::string before = keyFileText("AB");
    // The file holds 05 and the answer is 5, so the refusal needs a comparison by number and not
    // by the characters typed.
    createGroup("5");
    term.extended(F(2));  // disabled: no group is chosen
    leave();
    GroupMaintenance(app, kCreateMode);
    EXPECT_TRUE(term.scriptDone());
    EXPECT_TRUE(alarmed());
    EXPECT_EQ(keyFileText("AB"), before);
    EXPECT_TRUE(app.group.groupText.empty());
    // The title screen is painted again when the entry editor returns. Its absence shows that F2
    // did nothing after the refusal had left no group chosen.
    EXPECT_FALSE(titleScreenPainted());
}

TEST_F(GroupMaintenanceTest, Mode1RefusesAGroupChosenFromTheList) {
    writeKeyFile("AB", {kSep, GroupLine("05")});
    const std::string before = keyFileText("AB");
    // An old choice is set first, so that the empty text at the end proves that it was cleared and
    // not merely never set.
    app.group.groupText = "03";
    listLine(2);
    ChooseGroup(app, kCreateMode);
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(520));  // shown after the list window was closed
    EXPECT_EQ(keyFileText("AB"), before);
    EXPECT_TRUE(app.group.groupText.empty());
}

TEST_F(GroupMaintenanceTest, RefusedInputsAppendNothing) {
    struct Case {
        std::string typed;
        bool escape;
        int message;            // 0: none
        std::string groupText;  // afterwards
    };
    // The refusals differ in what they leave behind. An answer that is no valid number (473) keeps
    // the earlier choice 03, whereas the number of an existing group (520) clears it. The answer "
    // 5" counts as 5 despite its blank. In the last case 9 would be free, so it is Esc alone that
    // prevents the append.
    const Case cases[] = {{"0", false, 473, "03"},  {"ab", false, 473, "03"},
                          {"-1", false, 473, "03"}, {"5", false, 520, ""},
                          {" 5", false, 520, ""},   {"9", true, 0, "03"}};
    writeKeyFile("AB", {kSep, GroupLine("05")});
    const std::string before = keyFileText("AB");
    for (const Case& c : cases) {
        app.group.groupText = "03";
        // The terminal collects tones across calls, so without this an alarm from one case would
        // still count in the next.
        term.tones.clear();
        listLine(1);
        term.type(c.typed).key(c.escape ? kEsc : kEnter);
        ChooseGroup(app, kCreateMode);
        EXPECT_EQ(keyFileText("AB"), before) << c.typed;
        EXPECT_EQ(alarmed(), c.message != 0) << c.typed;
        if (c.message != 0) {
            EXPECT_TRUE(messageLineShows(c.message)) << c.typed;
        }
        EXPECT_EQ(app.group.groupText, c.groupText) << c.typed;
    }
}

TEST_F(GroupMaintenanceTest, AnAppendThatDidNotTakePlaceIsReported) {
    app.values.currentKeyFileName = "GONE";
    // No GONE.KEY exists, so the new-group line is the only one that can be chosen here.
    listLine(1);
    term.type("7").key(kEnter);
    ChooseGroup(app, kCreateMode);
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(670));
    EXPECT_TRUE(app.group.groupText.empty());
    // Only the message file is in the directory: the failed append must not leave a new GONE.KEY
    // behind.
    EXPECT_EQ(directoryNames(), std::vector<std::string>{"UTILS.MSG"});
}

TEST_F(GroupMaintenanceTest, Modes2And3WithoutGroupsChooseNothing) {
    // Flag and code lines give no lines in the group list, so the list is empty although the file
    // is not. No key is queued, as the call must return without waiting for one.
    writeKeyFile("AB", {FlagLine(), CodeLine(" A", "code")});
    for (const int mode : {kDeleteMode, kEditMode}) {
        ChooseGroup(app, mode);  // an empty list ends at once
        EXPECT_TRUE(app.group.groupText.empty());
        EXPECT_FALSE(alarmed());
    }
}

TEST_F(GroupMaintenanceTest, Mode3ChoosesAnExistingGroup) {
    writeKeyFile("AB", {kSep, GroupLine("03"), Entry("x"), kSep, GroupLine("09")});
    listLine(2);
    ChooseGroup(app, kEditMode);
    EXPECT_EQ(app.group.groupText, "09");
    EXPECT_EQ(app.group.currentGroupNumber, 9);

    // No Down is queued, and the result is 03: the list opens on its first line again, not on the
    // group 09 chosen before.
    term.extended(F(10));  // acts as Enter
    ChooseGroup(app, kEditMode);
    EXPECT_EQ(app.group.groupText, "03");
    EXPECT_EQ(app.group.currentGroupNumber, 3);

    term.key(kEsc);
    ChooseGroup(app, kEditMode);
    EXPECT_EQ(app.group.groupText, "03");
    EXPECT_FALSE(alarmed());
}

TEST_F(GroupMaintenanceTest, AGroupLineWithoutANumberLeavesNoGroupChosen) {
    // Both group lines appear in the list, but neither "ab" nor "00" gives a valid group number,
    // so the check comes only after the choice.
    writeKeyFile("AB", {kSep, GroupLine("ab"), kSep, GroupLine("00")});
    for (const int line : {1, 2}) {
        app.group.groupText = "04";
        app.group.currentGroupNumber = 4;
        term.tones.clear();
        listLine(line);
        ChooseGroup(app, kDeleteMode);
        EXPECT_TRUE(alarmed()) << line;
        EXPECT_TRUE(messageLineShows(473)) << line;
        EXPECT_TRUE(app.group.groupText.empty()) << line;
        // Only the text is cleared and the number keeps its old value. Whether a group is chosen
        // must therefore be read from groupText, not from currentGroupNumber.
        EXPECT_EQ(app.group.currentGroupNumber, 4) << line;
    }
}

// The cases fix what belongs to a group. Its region starts at the group line, or at the separator
// directly before it, and runs up to the start of the next group's region. A separator that is the
// last line of the file stays. Lines before the region are kept, and a file left with no lines is
// deleted.
TEST_F(GroupMaintenanceTest, DeletionRemovesTheGroupAndKeepsEveryOtherLine) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int listLine;
        std::optional<std::vector<std::string>> after;  // nullopt: the file is deleted
    };
    // For example, in separator, 01, a, separator, separator, 02, b the region of 01 ends before
    // the second of the paired separators, because only that one stands directly before 02.
    // Deleting 01 leaves separator, 02, b; deleting 02 leaves separator, 01, a, separator. Group
    // numbers are compared by value, so "03" and " 3" are the same group and go together. The list
    // line counts group lines, repeated numbers included.
    const std::vector<Case> cases = {
        {"the only group", {kSep, GroupLine("01"), Entry("a"), Entry("b")}, 1, std::nullopt},
        {"the only group beside flag and code lines",
         {FlagLine(), CodeLine(" A", "a"), kSep, GroupLine("01"), Entry("a")},
         1,
         std::vector<std::string>{FlagLine(), CodeLine(" A", "a")}},
        {"the first group, code lines after the first separator",
         {kSep, CodeLine(" A", "a"), CodeLine(" B", "b"), GroupLine("01"), Entry("a"), kSep,
          GroupLine("02"), Entry("b")},
         1,
         std::vector<std::string>{kSep, CodeLine(" A", "a"), CodeLine(" B", "b"), kSep,
                                  GroupLine("02"), Entry("b")}},
        {"the first of two groups",
         {kSep, GroupLine("01"), Entry("a"), kSep, GroupLine("02"), Entry("b")},
         1,
         std::vector<std::string>{kSep, GroupLine("02"), Entry("b")}},
        {"the middle group",
         {kSep, GroupLine("01"), Entry("a"), kSep, GroupLine("02"), Entry("b"), kSep,
          GroupLine("03"), Entry("c")},
         2,
         std::vector<std::string>{kSep, GroupLine("01"), Entry("a"), kSep, GroupLine("03"),
                                  Entry("c")}},
        {"a separator as the last line",
         {kSep, GroupLine("01"), Entry("a"), kSep, GroupLine("02"), Entry("b"), kSep},
         1,
         std::vector<std::string>{kSep, GroupLine("02"), Entry("b"), kSep}},
        {"the last group before a closing separator",
         {kSep, GroupLine("01"), Entry("a"), kSep, GroupLine("02"), Entry("b"), kSep},
         2,
         std::vector<std::string>{kSep, GroupLine("01"), Entry("a"), kSep}},
        {"two separators in a row before the deleted group",
         {kSep, GroupLine("01"), Entry("a"), kSep, kSep, GroupLine("02"), Entry("b")},
         2,
         std::vector<std::string>{kSep, GroupLine("01"), Entry("a"), kSep}},
        {"two separators in a row inside the deleted group",
         {kSep, GroupLine("01"), Entry("a"), kSep, kSep, GroupLine("02"), Entry("b")},
         1,
         std::vector<std::string>{kSep, GroupLine("02"), Entry("b")}},
        {"blank-start lines inside and outside the group",
         {kBlankStart, kSep, GroupLine("01"), kBlankStart, Entry("a"), kSep, GroupLine("02")},
         1,
         std::vector<std::string>{kBlankStart, kSep, GroupLine("02")}},
        // Groups without a separator line before them.
        {"a middle group without a separator before it",
         {kSep, GroupLine("01"), Entry("a"), GroupLine("02"), Entry("b"), kSep, GroupLine("03"),
          Entry("c")},
         2,
         std::vector<std::string>{kSep, GroupLine("01"), Entry("a"), kSep, GroupLine("03"),
                                  Entry("c")}},
        {"the group before a group without a separator",
         {kSep, GroupLine("01"), Entry("a"), GroupLine("02"), Entry("b")},
         1,
         std::vector<std::string>{GroupLine("02"), Entry("b")}},
        {"a group on the first line",
         {GroupLine("01"), Entry("a"), kSep, GroupLine("02"), Entry("b")},
         1,
         std::vector<std::string>{kSep, GroupLine("02"), Entry("b")}},
        {"the last of groups without any separator",
         {FlagLine(), GroupLine("01"), Entry("a"), GroupLine("02"), Entry("b")},
         2,
         std::vector<std::string>{FlagLine(), GroupLine("01"), Entry("a")}},
        {"a separator and code lines inside the deleted group",
         {kSep, GroupLine("01"), Entry("a"), kSep, CodeLine(" A", "a"), GroupLine("02"),
          Entry("b")},
         1,
         std::vector<std::string>{GroupLine("02"), Entry("b")}},
        // Two group lines with one number: both go, each with its region.
        {"two group lines with one number, the first chosen",
         {kSep, GroupLine("03"), Entry("a"), kSep, GroupLine("05"), Entry("b"), kSep,
          GroupLine("03"), Entry("c")},
         1,
         std::vector<std::string>{kSep, GroupLine("05"), Entry("b")}},
        {"two group lines with one number, the second chosen",
         {kSep, GroupLine("03"), Entry("a"), kSep, GroupLine("05"), Entry("b"), kSep,
          GroupLine("03"), Entry("c"), kSep},
         3,
         std::vector<std::string>{kSep, GroupLine("05"), Entry("b"), kSep}},
        {"two group lines with one number written two ways, in a row",
         {kSep, GroupLine("03"), Entry("a"), GroupLine(" 3"), Entry("b"), kSep, GroupLine("04")},
         1,
         std::vector<std::string>{kSep, GroupLine("04")}},
        {"two group lines with one number and nothing else",
         {kSep, GroupLine("07"), Entry("a"), kSep, GroupLine("07")},
         2,
         std::nullopt},
        {"a group number with a leading blank",
         {kSep, GroupLine("01"), kSep, GroupLine(" 5"), Entry("e")},
         2,
         std::vector<std::string>{kSep, GroupLine("01")}},
    };
    for (const Case& c : cases) {
        // Written anew for each case, since the case before has changed or deleted the file.
        writeKeyFile("AB", c.lines);
        // The name is padded with blanks to eight characters and must still find AB.KEY. It stays
        // padded as long as the file exists and becomes empty when the file is deleted.
        app.values.currentKeyFileName = "AB      ";
        term.extended(F(1));
        listLine(c.listLine);
        // F3 deletes at once: the next key in the script is already F6, with no answer to a
        // question between them.
        term.extended(F(3));
        leave();
        GroupMaintenance(app, kDeleteMode);
        EXPECT_TRUE(term.scriptDone()) << c.what;
        EXPECT_FALSE(alarmed()) << c.what;
        EXPECT_TRUE(app.group.groupText.empty()) << c.what;
        if (c.after) {
            // ASSERT leaves the whole test and not just this case, so the text of a missing file
            // is never read.
            ASSERT_TRUE(fs::exists(keyFile("AB"))) << c.what;
            EXPECT_EQ(keyFileText("AB"), Dos(*c.after)) << c.what;
            EXPECT_EQ(app.values.currentKeyFileName, "AB      ") << c.what;
        } else {
            EXPECT_FALSE(fs::exists(keyFile("AB"))) << c.what;
            EXPECT_TRUE(app.values.currentKeyFileName.empty()) << c.what;
        }
    }
}

TEST_F(GroupMaintenanceTest, ADeletionThatDidNotTakePlaceIsReported) {
    app.values.currentKeyFileName = "GONE";
    app.group.groupText = "03";
    app.group.currentGroupNumber = 3;
    // Called directly, without the screen, so the choice set by hand above is what it works on. A
    // failed deletion reports 670 and leaves both the choice and the file name as they were.
    DeleteGroup(app);
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(670));
    EXPECT_EQ(app.group.groupText, "03");
    EXPECT_EQ(app.values.currentKeyFileName, "GONE");
}

TEST_F(GroupMaintenanceTest, AReadOnlyKeyFileKeepsItsGroup) {
    const std::vector<std::string> lines = {kSep, GroupLine("01"), Entry("a")};
    writeKeyFile("AB", lines);
    // Replaces the permission bits and leaves the owner only the right to read, so the unchanged
    // text can still be read back below.
    fs::permissions(keyFile("AB"), fs::perms::owner_read);
    app.group.groupText = "01";
    app.group.currentGroupNumber = 1;
    DeleteGroup(app);
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(670));
    EXPECT_EQ(keyFileText("AB"), Dos(lines));
    EXPECT_EQ(app.group.groupText, "01");
    EXPECT_EQ(app.values.currentKeyFileName, "AB");
}

TEST_F(GroupMaintenanceTest, Mode2OffersOnlyTheDeletion) {
    writeKeyFile("AB", {kSep, GroupLine("01"), Entry("a")});
    const std::string before = keyFileText("AB");
    term.extended(F(1));
    listLine(1);
    term.extended(F(2)).extended(F(4));  // the entry editor's items are not in mode 2
    leave();
    GroupMaintenance(app, kDeleteMode);
    EXPECT_TRUE(term.scriptDone());
    EXPECT_FALSE(titleScreenPainted());
    EXPECT_EQ(keyFileText("AB"), before);
    // The choice survives the two ignored keys, and the group is still in the file because F3 was
    // never pressed.
    EXPECT_EQ(app.group.groupText, "01");
}

TEST_F(GroupMaintenanceTest, TheScreenOpensWithNoGroupChosen) {
    writeKeyFile("AB", {kSep, GroupLine("01")});
    // Stands for a choice left by an earlier visit. Group 01 is really in the file, so F3 would
    // have something to delete if the screen did not clear groupText when it opens.
    app.group.groupText = "01";
    app.group.currentGroupNumber = 1;
    term.extended(F(3)).key(kEsc);  // no deletion without a choice in this screen
    GroupMaintenance(app, kDeleteMode);
    EXPECT_EQ(keyFileText("AB"), Dos({kSep, GroupLine("01")}));
    EXPECT_EQ(app.group.currentGroupNumber, 1);  // kept from one screen to the next
}

// Without a key file (after the undo of its creation, or the deletion of its last group) the
// screen offers only its way back: no group is created in a file that is gone.
TEST_F(GroupMaintenanceTest, WithoutAKeyFileOnlyTheLeaveItemActs) {
    app.values.currentKeyFileName.clear();
    for (const int mode : {kCreateMode, kDeleteMode, kEditMode}) {
        // With F1 inactive, the Enter, the 7 and the second Enter that follow reach the screen
        // itself, which must pass over them too until F6 arrives.
        createGroup("7");
        entryEditor(2);
        leave();
        GroupMaintenance(app, mode);
        EXPECT_TRUE(term.scriptDone()) << mode;
        EXPECT_FALSE(alarmed()) << mode;
        EXPECT_FALSE(titleScreenPainted()) << mode;  // no entry editor was opened
        EXPECT_EQ(directoryNames(), std::vector<std::string>{"UTILS.MSG"}) << mode;
    }
}

TEST_F(GroupMaintenanceTest, TheFormShowsTheItemsOfItsMode) {
    app.values.codeWidth = -1;  // item texts shown as they stand
    // The window must be defined before its first row is read and before the form is painted.
    DefineGroupWindow(app);
    const int firstRow = app.screen.windows[3].firstRow;
    // Item 1 stands on the window's first row and the others follow without gaps, so item 6 is
    // five rows further down.
    const auto row = [&](int item) { return term.rowText(firstRow + item - 1); };
    app.group.groupText = "07";
    PaintGroupForm(app, kDeleteMode);
    EXPECT_NE(row(1).find("Group [07]"), std::string::npos) << row(1);
    EXPECT_EQ(row(2).find("entries"), std::string::npos) << row(2);
    EXPECT_NE(row(3).find("Delete the group"), std::string::npos) << row(3);
    EXPECT_EQ(row(4).find("entries"), std::string::npos) << row(4);
    EXPECT_NE(row(6).find("Back"), std::string::npos) << row(6);
    for (const int mode : {kCreateMode, kEditMode}) {
        // Painted over the form of the mode before, so item 3 must change from "Delete the group"
        // to "Delete entries" without the window being defined again.
        PaintGroupForm(app, mode);
        EXPECT_NE(row(2).find("Insert entries"), std::string::npos) << row(2);
        EXPECT_NE(row(3).find("Delete entries"), std::string::npos) << row(3);
        EXPECT_NE(row(4).find("Change entries"), std::string::npos) << row(4);
    }
}

TEST_F(GroupMaintenanceTest, TabAtTheNumberPromptChangesNothing) {
    writeKeyFile("AB", {});
    createGroup("7");
    term.extended(F(1));
    listLine(1);
    term.key(9);  // Tab hands back the field as it stands ("07"): no answer
    leave();
    GroupMaintenance(app, kCreateMode);
    EXPECT_TRUE(term.scriptDone());
    // Group 07 is in the file by now. Had Tab counted as the answer 07, the number would have been
    // refused with an alarm and the choice cleared.
    EXPECT_FALSE(alarmed());
    EXPECT_EQ(app.group.groupText, "07");
    EXPECT_EQ(keyFileText("AB"), Dos({kSep, GroupLine("07")}));
}

// More group lines than a 16-bit count holds still make a list.
TEST_F(GroupMaintenanceTest, AFileWithSixtyThousandGroupLinesListsThem) {
    std::string text;
    // The numbers run from 01 to 99 and start over: i = 98 gives 99 and i = 99 gives 01 again.
    // 60,000 lies above 32,767, the largest signed 16-bit value.
    for (int i = 0; i < 60000; ++i) text += GroupLine(TwoDigits(i % 99 + 1)) + "\r\n";
    testsupport::WriteFile(keyFile("AB"), text);
    // One Down leads to the second line, made with i = 1, hence the 02 expected below.
    term.extended(F(1)).extended(kDown).key(kEnter);
    leave();
    GroupMaintenance(app, kEditMode);
    EXPECT_TRUE(term.scriptDone());
    EXPECT_EQ(app.group.groupText, "02");
}

}  // namespace
}  // namespace keyfile::testing
