// Alt+Backspace and Alt+Z take back the changes of this run, newest first, as a user meets them
// on a copy of the demo installation: after every undo the key file's bytes are exactly what
// they were before the change; after another user's or program's change near it, or one that a
// taken-back line would clash with, nothing is written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::Eventually;
using e2e::FileBecomes;
using e2e::Text;
using e2e::TmuxSession;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr int kListRow1 = 7, kListColumn = 52;

// Key file lines: kind, marker, code, free field; the rest blank.
std::string Line(char kind, const std::string& code, const std::string& free = "") {
    std::string padded = free;
    padded.resize(8, ' ');
    return std::string(1, kind) + "|" + code + "|" + padded + "|" + std::string(8, ' ') + "|" +
           std::string(80, ' ') + "|" + std::string(80, ' ') + "|";
}
const std::string kSep = Line('!', "  "), kFlag = Line('R', "  ");
std::string Group(const std::string& digits) { return Line('*', digits); }
std::string Entry(const std::string& free) { return Line('E', "01", free); }
std::string Code(const std::string& code) { return Line('X', code); }

class UndoRun : public e2e::DemoSession {
public:
    fs::path keyFile(const std::string& name) const { return language() / (name + ".KEY"); }
    // Reads the file afresh on every call, so it can serve both as a snapshot and inside an
    // Eventually poll.
    std::string text(const std::string& name) const { return ReadFile(keyFile(name)); }

    // Main menu item 2, 3 or 4 and a group of the list (or "<New>" and a typed number).
    static void openGroup(TmuxSession& session, const std::string& itemKey,
                          const std::string& group, const std::string& typed = "") {
        session.sendKeys({itemKey});
        ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
        session.sendKeys({"F1"});
        ASSERT_TRUE(session.waitFor("Groups")) << session.screenText();
        e2e::PickListLine(session, group, kListColumn, kListRow1);
        if (!typed.empty()) {
            ASSERT_TRUE(session.waitFor("Group number")) << session.screenText();
            session.sendText(typed);
            session.sendKeys({"Enter"});
        }
        ASSERT_TRUE(session.waitFor("Group [" + (typed.empty() ? group : typed) + "]"))
            << session.screenText();
    }
    // Main menu item 1, the new-file line and the typed name of a new key file.
    static void createKeyFile(TmuxSession& session, const std::string& name) {
        session.sendKeys({"F1"});
        ASSERT_TRUE(session.waitFor("<Type a name>")) << session.screenText();
        session.sendKeys({"Enter"});
        ASSERT_TRUE(session.waitFor("Name of the key file")) << session.screenText();
        session.sendText(name);
        session.sendKeys({"Enter"});
        ASSERT_TRUE(session.waitFor("Key file [" + name + "]")) << session.screenText();
    }
    // Main menu item 4, the group, the group screen's item 3 (the entry editor in mode 2), the
    // entry of the list line that begins with its free field, F4; back to the main menu.
    void deleteEntry(TmuxSession& session, const std::string& group, const std::string& free,
                     int number) const {
        openGroup(session, "F4", group);
        session.sendKeys({"F3"});
        ASSERT_TRUE(session.waitFor("Delete this entry")) << session.screenText();
        session.sendKeys({"F1"});
        ASSERT_TRUE(session.waitFor("Entries")) << session.screenText();
        e2e::PickListLine(session,
                          (number < 10 ? "0" : "") + std::to_string(number) + "  E|01|" + free,
                          kListColumn, kListRow1);
        ASSERT_TRUE(session.waitFor("Entry [")) << session.screenText();
        session.sendKeys({"F4"});
        ASSERT_TRUE(session.waitFor("Entry []")) << session.screenText();
        session.sendKeys({"S-F1"});
        ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
        session.sendKeys({"F6"});
        ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    }
    static void deleteGroup(TmuxSession& session, const std::string& group) {
        openGroup(session, "F3", group);
        session.sendKeys({"F3"});
        ASSERT_TRUE(session.waitFor("Group []")) << session.screenText();
        session.sendKeys({"F6"});
        ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    }
    static void createGroup(TmuxSession& session, const std::string& group) {
        openGroup(session, "F2", "<New>", group);
        session.sendKeys({"F6"});
        ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    }
    // Main menu item 6; the code of the list, or a typed one; the keys that follow.
    static void onCode(TmuxSession& session, const std::string& listed, const std::string& typed,
                       const std::vector<std::string>& then) {
        session.sendKeys({"F6"});
        ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
        session.sendKeys({"F1"});
        ASSERT_TRUE(session.waitFor("Codes")) << session.screenText();
        e2e::PickListLine(session, listed, kListColumn, kListRow1);
        if (!typed.empty()) {
            ASSERT_TRUE(session.waitFor("New code")) << session.screenText();
            session.sendText(typed);
            session.sendKeys({"Enter"});
        }
        ASSERT_TRUE(session.waitFor("Code [ ")) << session.screenText();
        session.sendKeys(then);
    }
    // The undo key, and the message that says what was taken back.
    static void undo(TmuxSession& session, const std::string& undone,
                     const std::string& key = "M-BSpace") {
        session.sendKeys({key});
        ASSERT_TRUE(session.waitFor("Undone: " + undone)) << session.screenText();
    }
};

TEST(UndoE2E, AGroupDeletionIsTakenBackByteForByteAlsoWhenItDeletedTheFile) {
    UndoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    const std::string products = run.text("PRODUCTS");
    e2e::ChooseKeyFile(session, "PRODUCTS");
    UndoRun::openGroup(session, "F3", "02");
    session.sendKeys({"F3"});
    ASSERT_TRUE(Eventually([&] { return run.text("PRODUCTS") != products; }));
    UndoRun::undo(session, "the group deleted");
    EXPECT_EQ(run.text("PRODUCTS"), products);
    EXPECT_TRUE(session.waitFor("Group [02]")) << "the group is there again\n"
                                               << session.screenText();

    // A new file whose only group goes: the file is deleted, and the undo makes it anew.
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    UndoRun::createKeyFile(session, "FRESH");
    UndoRun::openGroup(session, "F2", "<New>", "07");
    const std::string oneGroup = ReadFile(run.keyFile("FRESH"));
    ASSERT_FALSE(oneGroup.empty());
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    UndoRun::openGroup(session, "F3", "07");
    session.sendKeys({"F3"});
    ASSERT_TRUE(e2e::FileIsGone(run.keyFile("FRESH")));
    UndoRun::undo(session, "the group deleted", "M-z");
    EXPECT_TRUE(FileBecomes(run.keyFile("FRESH"), oneGroup));
    session.sendKeys({"F6"});
    EXPECT_TRUE(session.waitFor("Key file [FRESH]")) << session.screenText();

    // Newest first: the group created, then the file created; then nothing is left to undo.
    UndoRun::undo(session, "the group created");
    EXPECT_EQ(run.text("FRESH"), "");
    UndoRun::undo(session, "the key file created");
    EXPECT_TRUE(e2e::FileIsGone(run.keyFile("FRESH")));
    EXPECT_TRUE(session.waitFor("Key file []")) << session.screenText();
    session.sendKeys({"M-BSpace"});
    EXPECT_TRUE(session.waitFor("Nothing to undo")) << session.screenText();
    EXPECT_TRUE(session.bellRang());
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

TEST(UndoE2E, EveryKindOfChangeIsTakenBackNewestFirst) {
    UndoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    const std::string original = run.text("CUSTOMER");
    e2e::ChooseKeyFile(session, "CUSTOMER");

    session.sendKeys({"F5"});  // the flag line
    ASSERT_TRUE(Eventually([&] { return run.text("CUSTOMER") != original; }));
    // Each snapshot is the target of a later undo: afterFlag for the code line and for the
    // inserted entry, afterInsert for the entry stored over it, and original for the flag line.
    const std::string afterFlag = run.text("CUSTOMER");

    session.sendKeys({"F6"});  // a new code line
    ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("Codes")) << session.screenText();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("New code")) << session.screenText();
    session.sendText("Q");
    session.sendKeys({"Enter"});
    session.sendKeys({"F2"});
    ASSERT_TRUE(session.waitFor("(up to 70 characters)")) << session.screenText();
    session.sendText("a code line to take back");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(Eventually([&] { return run.text("CUSTOMER") != afterFlag; }));
    UndoRun::undo(session, "the code line stored");
    EXPECT_EQ(run.text("CUSTOMER"), afterFlag);
    // On this screen F5 leads back to the main menu, where the same key switches the flag line, so
    // the next wait must confirm the change of screen before more keys go out.
    session.sendKeys({"F5"});
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();

    // An entry inserted, then stored over: two undos give the file back as the flag switch left it.
    session.sendKeys({"F4"});
    ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("Groups")) << session.screenText();
    e2e::PickListLine(session, "02", kListColumn, kListRow1);
    ASSERT_TRUE(session.waitFor("Group [02]")) << session.screenText();
    session.sendKeys({"F2"});
    ASSERT_TRUE(session.waitFor("Insert as entry []")) << session.screenText();
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("Entries")) << session.screenText();
    e2e::PickListLine(session, "01  ", kListColumn, kListRow1);
    session.sendKeys({"F2"});
    ASSERT_TRUE(session.waitFor("Entry kinds")) << session.screenText();
    // Two steps down from the start of the list reach kind E; the wait below fails if the order of
    // the kinds ever changes.
    session.sendKeys({"Down", "Down", "Enter"});  // E
    ASSERT_TRUE(session.waitFor("Kind [E")) << session.screenText();
    session.sendKeys({"F10"});
    ASSERT_TRUE(Eventually([&] { return run.text("CUSTOMER") != afterFlag; }));
    const std::string afterInsert = run.text("CUSTOMER");
    session.sendKeys({"S-F1"});
    ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
    session.sendKeys({"F4"});
    ASSERT_TRUE(session.waitFor("Entry []")) << session.screenText();
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("Entries")) << session.screenText();
    // The kind is part of the searched text, so the line is found only if the new entry really
    // took place 01.
    e2e::PickListLine(session, "01  E|", kListColumn, kListRow1);
    ASSERT_TRUE(session.waitFor("Entry [01]")) << session.screenText();
    session.sendKeys({"F4"});
    ASSERT_TRUE(session.waitFor("(up to 8 characters)")) << session.screenText();
    session.sendText("STORED");
    session.sendKeys({"Enter"});
    session.sendKeys({"F10"});
    // Compared with afterInsert, because the file already differs from afterFlag and that test
    // would pass before the store had written.
    ASSERT_TRUE(Eventually([&] { return run.text("CUSTOMER") != afterInsert; }));
    UndoRun::undo(session, "the entry stored");
    EXPECT_EQ(run.text("CUSTOMER"), afterInsert);
    // Eight blanks are what the entry held when it was inserted, so STORED must be gone from the
    // form as well as from the file.
    EXPECT_TRUE(session.waitFor("Free field [        ]"))
        << "the form shows the entry as the file holds it\n"
        << session.screenText();
    UndoRun::undo(session, "the entry inserted");
    EXPECT_EQ(run.text("CUSTOMER"), afterFlag);
    UndoRun::undo(session, "the flag line switch");
    EXPECT_EQ(run.text("CUSTOMER"), original);
}

// Another user or program changes the file between a change and its undo: next to the change, in
// the group its lines go back to, or with a line of the kind, number or code that a taken-back
// line has. The undo then writes nothing, sounds the alarm and says so; the change stays to be
// taken back. Each case works on a key file of its own, chosen from the main menu.
TEST(UndoE2E, AnUndoThatWouldMisplaceALineWritesNothing) {
    UndoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    const std::vector<std::string> twoGroups = {kSep, Group("01"), Entry("A1"), Entry("A2"),
                                                kSep, Group("02"), Entry("B1"), Entry("B2")};
    const std::vector<std::string> threeGroups = {kSep, Group("01"), Entry("A1"),
                                                  kSep, Group("02"), Entry("B1"),
                                                  kSep, Group("03"), Entry("C1")};
    std::unique_ptr<TmuxSession> other;  // a second user's keyedit, started when a case needs it
    const auto otherUser = [&]() -> TmuxSession& {
        if (!other) {
            other = run.startAnotherUser();
            EXPECT_TRUE(other->waitFor("Leave keyedit")) << other->screenText();
        }
        return *other;
    };
    const auto edit = [&](const std::string& name,
                          const std::function<void(std::vector<std::string>&)>& how) {
        std::vector<std::string> lines = e2e::Lines(run.text(name));
        how(lines);
        WriteFile(run.keyFile(name), Text(lines));
    };
    struct Case {
        const char* name;  // of the key file
        std::vector<std::string> lines;
        std::function<void()> change, meanwhile;
    };
    const Case cases[] = {
        // An entry deleted; an entry inserted into the group before it.
        {"LINES", twoGroups, [&] { run.deleteEntry(session, "02", "B1", 1); },
         [&] { edit("LINES", [](auto& l) { l.insert(l.begin() + 4, Entry("NEW")); }); }},
        // The last group deleted; an entry line appended, meant for the group before it.
        {"APPEND", twoGroups, [&] { UndoRun::deleteGroup(session, "02"); },
         [&] { edit("APPEND", [](auto& l) { l.push_back(Entry("NEW")); }); }},
        // An entry deleted; another file moved over the key file.
        {"MOVED", twoGroups, [&] { run.deleteEntry(session, "01", "A2", 2); },
         [&] {
             WriteFile(run.keyFile("OTHER"),
                       Text({kSep, Group("01"), Entry("A1"), Entry("O1"), kSep, Group("05")}));
             fs::rename(run.keyFile("OTHER"), run.keyFile("MOVED"));
         }},
        // A middle group deleted; another user creates it again.
        {"AGAIN", threeGroups, [&] { UndoRun::deleteGroup(session, "02"); },
         [&] {
             TmuxSession& user = otherUser();
             e2e::ChooseKeyFile(user, "AGAIN");
             UndoRun::createGroup(user, "02");
             ASSERT_TRUE(Eventually(
                 [&] { return run.text("AGAIN").find(Group("02")) != std::string::npos; }));
         }},
        // The flag line switched off; another program writes a flag line.
        {"FLAG",
         {kFlag, Code(" A"), kSep, Group("01")},
         [&] { session.sendKeys({"F5"}); },
         [&] { edit("FLAG", [](auto& l) { l.push_back(kFlag); }); }},
        // A code line deleted; another program writes a line of that code.
        {"CODES",
         {Code(" A"), Code(" O"), Code(" P"), kSep, Group("01")},
         [&] {
             UndoRun::onCode(session, " O", "", {"F3"});
             ASSERT_TRUE(session.waitFor("Code []")) << session.screenText();
             session.sendKeys({"F5"});
         },
         [&] { edit("CODES", [](auto& l) { l.insert(l.begin() + 3, Code(" O")); }); }},
        // A group created; another program appends an entry, which the group now holds.
        {"NINE", twoGroups, [&] { UndoRun::createGroup(session, "09"); },
         [&] { edit("NINE", [](auto& l) { l.push_back(Entry("NEW")); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(run.keyFile(c.name), Text(c.lines));
        e2e::ChooseKeyFile(session, c.name);
        c.change();
        ASSERT_TRUE(Eventually([&] { return run.text(c.name) != Text(c.lines); }));
        ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
        c.meanwhile();
        const std::string meanwhile = run.text(c.name);
        session.sendKeys({"M-BSpace"});
        EXPECT_TRUE(session.waitFor("File changed meanwhile")) << session.screenText();
        EXPECT_TRUE(session.bellRang());
        EXPECT_EQ(run.text(c.name), meanwhile);
        fs::remove(run.keyFile(c.name));
    }
}

// Where another user's change leaves the change's surroundings as they were, the undo takes
// place, and the other user's lines stay.
TEST(UndoE2E, AnUndoBesideAnotherUsersChangeKeepsThatChange) {
    UndoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    const std::vector<std::string> lines = {kSep, Group("01"), Entry("A1"), Entry("A2"),
                                            kSep, Group("02"), Entry("B1")};
    WriteFile(run.keyFile("LINES"), Text(lines));
    e2e::ChooseKeyFile(session, "LINES");
    run.deleteEntry(session, "01", "A1", 1);
    ASSERT_TRUE(Eventually([&] { return run.text("LINES") != Text(lines); }));
    auto other = run.startAnotherUser();
    ASSERT_TRUE(other->waitFor("Leave keyedit")) << other->screenText();
    e2e::ChooseKeyFile(*other, "LINES");
    UndoRun::createGroup(*other, "05");
    const std::vector<std::string> theirs = {kSep,        Group("01"), Entry("A2"), kSep,
                                             Group("02"), Entry("B1"), kSep,        Group("05")};
    ASSERT_TRUE(FileBecomes(run.keyFile("LINES"), Text(theirs)));
    UndoRun::undo(session, "the entry deleted");
    std::vector<std::string> expected = theirs;
    expected.insert(expected.begin() + 2, Entry("A1"));
    EXPECT_EQ(run.text("LINES"), Text(expected));
}

// Undoing a key file's creation leaves no key file chosen; the group screen it was done in then
// offers only its way back, and nothing is tried on the file that is gone.
TEST(UndoE2E, AfterTheUndoOfAKeyFilesCreationTheGroupScreenOnlyLeadsBack) {
    UndoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    UndoRun::createKeyFile(session, "NEWC");
    UndoRun::openGroup(session, "F2", "<New>", "05");
    UndoRun::undo(session, "the group created", "M-z");
    UndoRun::undo(session, "the key file created", "M-z");
    EXPECT_TRUE(e2e::FileIsGone(run.keyFile("NEWC")));
    EXPECT_TRUE(session.waitFor("Group []")) << session.screenText();
    // Creating a group would have asked for its number and then failed on the missing file.
    session.sendKeys({"F1", "Enter", "7", "Enter", "F2", "F6"});
    EXPECT_TRUE(session.waitFor("Key file []")) << session.screenText();
    EXPECT_EQ(session.screenText().find("not changed"), std::string::npos) << session.screenText();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

// A code typed at the new-code prompt is new: when another user has made its line since, storing
// a text for it is refused and that user's line stays.
TEST(UndoE2E, ATypedCodeThatAnotherUserMadeMeanwhileIsNotStoredOverTheirLine) {
    UndoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    e2e::ChooseKeyFile(session, "CUSTOMER");
    UndoRun::onCode(session, "<New>", "o", {});
    auto other = run.startAnotherUser();
    ASSERT_TRUE(other->waitFor("Leave keyedit")) << other->screenText();
    e2e::ChooseKeyFile(*other, "CUSTOMER");
    UndoRun::onCode(*other, "<New>", "o", {"F2"});
    ASSERT_TRUE(other->waitFor("Text (up to 70 characters)")) << other->screenText();
    other->sendText("theirs");
    other->sendKeys({"Enter"});
    const std::string original = run.originalFile("CUSTOMER.KEY");
    ASSERT_TRUE(Eventually([&] { return run.text("CUSTOMER") != original; }));
    const std::string theirs = run.text("CUSTOMER");
    ASSERT_NE(theirs.find("X| O|        |        |theirs"), std::string::npos);

    session.sendKeys({"F2"});
    ASSERT_TRUE(session.waitFor("Text (up to 70 characters)")) << session.screenText();
    session.sendText("mine");
    session.sendKeys({"Enter"});
    EXPECT_TRUE(session.waitFor("File changed meanwhile")) << session.screenText();
    EXPECT_TRUE(session.bellRang());
    EXPECT_EQ(run.text("CUSTOMER"), theirs);
}

// Another user's change where a change wrote: the undo writes nothing and says so.
TEST(UndoE2E, AnUndoOverAnotherUsersChangeWritesNothingAndSaysSo) {
    UndoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    e2e::ChooseKeyFile(session, "PRODUCTS");
    session.sendKeys({"F5"});
    // Taken from the untouched originals and not from the disk, since F5 has already been sent and
    // the file may have changed by now.
    const std::string products = run.originalFile("PRODUCTS.KEY");
    ASSERT_TRUE(Eventually([&] { return run.text("PRODUCTS") != products; }));
    const auto other = run.startAnotherUser();
    ASSERT_TRUE(other->waitFor("Leave keyedit")) << other->screenText();
    e2e::ChooseKeyFile(*other, "PRODUCTS");
    other->sendKeys({"F5"});  // the other user switches the flag line off again
    // Two switches cancel out, so the file again holds its original bytes, the very ones the undo
    // would write. The undo must still refuse, because the file no longer holds what this
    // session's change wrote.
    ASSERT_TRUE(FileBecomes(run.keyFile("PRODUCTS"), products));
    const std::string changed = run.text("PRODUCTS");
    session.sendKeys({"M-BSpace"});
    // The message and the bell are what show the refusal here, as the bytes are the same before
    // and after.
    EXPECT_TRUE(session.waitFor("File changed meanwhile")) << session.screenText();
    EXPECT_TRUE(session.bellRang());
    EXPECT_EQ(run.text("PRODUCTS"), changed);
}

}  // namespace
