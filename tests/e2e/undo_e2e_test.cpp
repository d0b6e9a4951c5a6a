// Alt+Backspace and Alt+Z take back the changes of this run, newest first, as a user meets them
// on a copy of the demo installation: after every undo the key file's bytes are exactly what
// they were before the change.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::Eventually;
using e2e::FileBecomes;
using e2e::TmuxSession;
using testsupport::ReadFile;

constexpr int kListRow1 = 7, kListColumn = 52;

// The two key-driving helpers are static and take the session they act on, while the file helpers
// read from the run's own copy of the language directory.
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
        // With a typed number, the list line leads to a number prompt first, and the screen title
        // is then checked against the number: "<New>" with "07" must end at "Group [07]", while a
        // plain "02" must end at "Group [02]".
        if (!typed.empty()) {
            ASSERT_TRUE(session.waitFor("Group number")) << session.screenText();
            session.sendText(typed);
            session.sendKeys({"Enter"});
        }
        ASSERT_TRUE(session.waitFor("Group [" + (typed.empty() ? group : typed) + "]"))
            << session.screenText();
    }
    // The undo key, and the message that says what was taken back.
    static void undo(TmuxSession& session, const std::string& undone,
                     const std::string& key = "M-BSpace") {
        // Several callers compare the file's bytes as soon as this returns, so the message must
        // not appear before the write is done. Undos made back to back name different changes
        // here, so an earlier message cannot satisfy the wait.
        session.sendKeys({key});
        ASSERT_TRUE(session.waitFor("Undone: " + undone)) << session.screenText();
    }
};

TEST(UndoE2E, AGroupDeletionIsTakenBackByteForByteAlsoWhenItDeletedTheFile) {
    UndoRun run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    // Taken before any key is sent, as the state the first undo must restore.
    const std::string products = run.text("PRODUCTS");
    e2e::ChooseKeyFile(session, "PRODUCTS");
    UndoRun::openGroup(session, "F3", "02");
    session.sendKeys({"F3"});
    // Proves that the deletion reached the disk. Without this wait, an undo that did nothing could
    // pass the comparison below if the deletion had not written either.
    ASSERT_TRUE(Eventually([&] { return run.text("PRODUCTS") != products; }));
    UndoRun::undo(session, "the group deleted");
    EXPECT_EQ(run.text("PRODUCTS"), products);
    EXPECT_TRUE(session.waitFor("Group [02]")) << "the group is there again\n"
                                               << session.screenText();

    // A new file whose only group goes: the file is deleted, and the undo makes it anew.
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("<Type a name>")) << session.screenText();
    // Enter without moving the bar takes the list's first line, "<Type a name>".
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Name of the key file")) << session.screenText();
    session.sendText("FRESH");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Key file [FRESH]")) << session.screenText();
    // Creating the file and creating its group count as two changes, which are taken back one by
    // one at the end of the test.
    UndoRun::openGroup(session, "F2", "<New>", "07");
    // These are the bytes with group 07 in place, which the undo must write into a file that no
    // longer exists by then.
    const std::string oneGroup = ReadFile(run.keyFile("FRESH"));
    ASSERT_FALSE(oneGroup.empty());
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    UndoRun::openGroup(session, "F3", "07");
    session.sendKeys({"F3"});
    // Deleting the last group removes the file itself and does not leave an empty one behind.
    ASSERT_TRUE(e2e::FileIsGone(run.keyFile("FRESH")));
    UndoRun::undo(session, "the group deleted", "M-z");
    EXPECT_TRUE(FileBecomes(run.keyFile("FRESH"), oneGroup));
    session.sendKeys({"F6"});
    EXPECT_TRUE(session.waitFor("Key file [FRESH]")) << session.screenText();

    // Newest first: the group created, then the file created; then nothing is left to undo.
    UndoRun::undo(session, "the group created");
    // Taking back the group's creation leaves the file there but empty, as it was when new; it
    // goes only when its own creation is taken back.
    EXPECT_EQ(run.text("FRESH"), "");
    UndoRun::undo(session, "the key file created");
    EXPECT_TRUE(e2e::FileIsGone(run.keyFile("FRESH")));
    EXPECT_TRUE(session.waitFor("Key file []")) << session.screenText();
    // Four changes were made (group 02 deleted, file created, group 07 created, group 07 deleted)
    // and four were undone. An undo does not count as a new change, so the fifth press finds
    // nothing.
    session.sendKeys({"M-BSpace"});
    EXPECT_TRUE(session.waitFor("Nothing to undo")) << session.screenText();
    EXPECT_TRUE(session.bellRang());
    // An empty result means no file was changed, added or lost, so this covers both PRODUCTS.KEY
    // and any remains of FRESH.KEY.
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
