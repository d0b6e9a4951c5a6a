// Taking changes back on real files: only where the file still holds what the change wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/key_file_changes.h"
#include "support/key_lines.h"
#include "support/test_support.h"

namespace model {
namespace {

namespace fs = std::filesystem;

using testsupport::KeyLine;
using testsupport::ReadFile;
using testsupport::WriteFile;

using testsupport::Dos;

// The lines most often used here, built once. In the files below a kSep line stands directly above
// each group line, and entries follow their group line, so kCode, kSep, kGroup7, kEntry is a small
// complete file with one entry in group 7.
const std::string kSep = KeyLine('!', '|', ""), kGroup7 = KeyLine('*', '|', "07"),
                  kEntry = KeyLine('E', '|', "01", "ENTRY"),
                  kCode = KeyLine('X', '|', " A", "", "", "code");

// GoogleTest builds a new fixture for each TEST_F, so no test sees another's key file. The cases
// looped over inside one test do share it, which is why each case starts by writing the whole file
// again.
class UndoChangesTest : public ::testing::Test {
protected:
    fs::path keyFile() const { return dir / "TEST.KEY"; }
    // Must stay declared above paths: members are initialised in declaration order, and paths is
    // made from dir.dos().
    testsupport::TempDir dir;
    const KeyFilePaths paths = PathsOf(dir.dos(), "TEST");
};

// What a change wrote must still stand where it wrote it: a line put in front shifts it, a line
// changed replaces it; either way nothing is written.
TEST_F(UndoChangesTest, AChangeIsTakenBackOnlyWhereItsLinesStillStand) {
    struct Case {
        const char* name;
        // Also the expected content when the undo is refused, since the file must then stay
        // exactly like this.
        std::vector<std::string> meanwhile;  // what another user made of the changed file
        bool takenBack;
    };
    const std::vector<std::string> before = {kCode, kSep, kGroup7, kEntry};
    // The stored line goes in at index 3 and differs from kEntry only in its second character, '*'
    // against '|'. The case that swaps it for kEntry therefore keeps the number of lines and can
    // be told apart only by comparing the text.
    const std::vector<std::string> after = {kCode, kSep, kGroup7, KeyLine('E', '*', "01", "ENTRY"),
                                            kEntry};
    // The inserted line belongs at index 3. With a line in front it still exists but at index 4,
    // and in the shortened file index 3 is gone; both must be refused. An extra line behind it
    // shifts nothing, so that undo goes through.
    const Case cases[] = {
        {"untouched", after, true},
        {"a line added after it", {kCode, kSep, kGroup7, after[3], kEntry, kEntry}, true},
        {"a line put in front of it", {kCode, kCode, kSep, kGroup7, after[3], kEntry}, false},
        {"its line changed", {kCode, kSep, kGroup7, kEntry, kEntry}, false},
        {"the file cut short", {kCode, kSep}, false},
    };
    for (const Case& c : cases) {
        WriteFile(keyFile(), Dos(before));
        // Inserts at place 1 of group 7. The last argument is the line now standing at that place;
        // it is empty where the new entry goes behind the last one.
        const EntryStoring storing = StoreEntry(paths, 7, 1, EntryStore::Insert, after[3], kEntry);
        ASSERT_TRUE(storing.outcome) << c.name;
        // Proves the starting point first; without it, a wrong insert could look like a wrong
        // undo.
        ASSERT_EQ(ReadFile(keyFile()), Dos(after)) << c.name;
        // Replaces the whole file, even in the untouched case, so a rewrite with the same bytes
        // must not block the undo.
        WriteFile(keyFile(), Dos(c.meanwhile));
        const RewriteOutcome undone = UndoChanges(paths, storing.outcome.changes);
        EXPECT_EQ(undone.done(), c.takenBack) << c.name;
        std::vector<std::string> expected = c.meanwhile;
        // Only the inserted line may go. With a line added after it, six lines become five and the
        // other user's extra kEntry stays.
        if (c.takenBack) expected.erase(expected.begin() + 3);
        EXPECT_EQ(ReadFile(keyFile()), Dos(expected)) << c.name;
    }
}

// Another user or program acts between a change and its undo. The undo takes place only where
// the file around the change is as the change left it, its lines go back into the group and
// place they had, no entry that stays changes its group, and no flag, group or code line is put
// back beside one of its kind, number or code; otherwise nothing is written.
TEST_F(UndoChangesTest, AnUndoAfterAnotherUsersChangeTakesPlaceOnlyWhereItKeepsTheFileWhole) {
    // Every entry has its own text, so a line that comes back in the wrong place or group shows up
    // in the comparison. codeO and otherO share the code " O" but differ in text.
    const std::string a1 = KeyLine('E', '|', "01", "A1"), a2 = KeyLine('E', '|', "01", "A2"),
                      b1 = KeyLine('E', '|', "01", "B1"), b2 = KeyLine('E', '|', "01", "B2"),
                      c1 = KeyLine('E', '|', "01", "C1"), added = KeyLine('E', '|', "01", "NEW"),
                      group1 = KeyLine('*', '|', "01"), group2 = KeyLine('*', '|', "02"),
                      group3 = KeyLine('*', '|', "03"), group9 = KeyLine('*', '|', "09"),
                      flag = KeyLine('R', '|', ""), codeA = KeyLine('X', '|', " A", "", "", "a"),
                      codeO = KeyLine('X', '|', " O", "", "", "o"),
                      otherO = KeyLine('X', '|', " O", "", "", "another o"),
                      codeP = KeyLine('X', '|', " P", "", "", "p");
    const std::vector<std::string> twoGroups = {kSep, group1, a1, a2, kSep, group2, b1, b2};
    const std::vector<std::string> threeGroups = {kSep, group1, a1,     kSep, group2,
                                                  b1,   kSep,   group3, c1};
    const std::vector<std::string> codes = {codeA, codeO, codeP, kSep, group1};
    using Lines = std::vector<std::string>;
    const auto write = [&](const Lines& lines) { WriteFile(keyFile(), Dos(lines)); };
    struct Case {
        const char* name;
        Lines original;
        // Stored as functions because the table is built before any file is written; both run
        // later in the loop, on that case's own file.
        std::function<RewriteOutcome()> change;
        std::function<void()> meanwhile;  // another user's change, or another program's write
        std::optional<Lines> undone;      // none: nothing is written
    };
    // Position decides many of these cases. A group appended or an entry inserted behind the place
    // leaves it where it was, while an entry inserted in front shifts it, even if it went into a
    // different group.
    const Case cases[] = {
        {"an entry deleted, another inserted into the group before", twoGroups,
         [&] { return DeleteEntry(paths, 2, 1, b1); },
         [&] { ASSERT_TRUE(StoreEntry(paths, 1, 3, EntryStore::Insert, added, "").outcome); },
         std::nullopt},
        {"an entry deleted, a group appended after it", twoGroups,
         [&] { return DeleteEntry(paths, 2, 1, b1); }, [&] { ASSERT_TRUE(AppendGroup(paths, 9)); },
         Lines{kSep, group1, a1, a2, kSep, group2, b1, b2, kSep, group9}},
        {"an entry deleted, its group renumbered", twoGroups,
         [&] { return DeleteEntry(paths, 2, 2, b2); },
         [&] {
             // b1 still stands right before the place of b2, but the heading above is now group 9,
             // so b2 would come back into the wrong group.
             write({kSep, group1, a1, a2, kSep, group9, b1});
         },
         std::nullopt},
        {"an entry deleted, an entry before it made a blank-start line",
         {kSep, group2, b1, b2, c1, a1},
         [&] { return DeleteEntry(paths, 2, 3, c1); },
         [&] {
             // The direct neighbours b2 and a1 are unchanged. The altered line is further up in
             // the same group, and that alone must stop the undo.
             write({kSep, group2, " " + b1.substr(1), b2, a1});
         },
         std::nullopt},
        {"an entry deleted, the file replaced by another one", twoGroups,
         [&] { return DeleteEntry(paths, 1, 2, a2); },
         [&] {
             // Has seven lines, as the file had after the deletion, and a1 still precedes the
             // place. The line that follows is now c1 instead of kSep.
             write({kSep, group1, a1, c1, kSep, group3, c1});
         },
         std::nullopt},
        {"the last group deleted, an entry line appended", twoGroups,
         [&] { return DeleteGroup(paths, 2).outcome; },
         [&] {
             // The new entry stands at index 4, where the deleted group began. Putting the group
             // back there would leave the entry behind b2, in group 2 instead of group 1.
             write({kSep, group1, a1, a2, added});
         },
         std::nullopt},
        {"a middle group deleted, created again", threeGroups,
         [&] { return DeleteGroup(paths, 2).outcome; }, [&] { ASSERT_TRUE(AppendGroup(paths, 2)); },
         std::nullopt},
        {"a middle group deleted, an entry put where its lines would go back", threeGroups,
         [&] { return DeleteGroup(paths, 2).outcome; },
         [&] {
             // Group 2's heading put back above this entry would become the nearest one over it
             // and so take it over.
             write({kSep, group1, a1, kSep, added, group3, c1});
         },
         std::nullopt},
        {"a middle group deleted, an entry inserted into the next group", threeGroups,
         [&] { return DeleteGroup(paths, 2).outcome; },
         [&] { ASSERT_TRUE(StoreEntry(paths, 3, 1, EntryStore::Insert, added, c1).outcome); },
         Lines{kSep, group1, a1, kSep, group2, b1, kSep, group3, added, c1}},
        {"the flag line switched off, switched on again",
         {flag, codeA, kSep, group1},
         [&] { return SwitchFlagLine(paths, false); },
         [&] { ASSERT_TRUE(SwitchFlagLine(paths, true)); },
         std::nullopt},
        {"the flag line switched off, a flag line appended",
         {flag, codeA, kSep, group1},
         [&] { return SwitchFlagLine(paths, false); },
         [&] {
             // The front of the file is as the change left it, but putting the old flag line back
             // would give the file two.
             write({codeA, kSep, group1, flag});
         },
         std::nullopt},
        {"a code line deleted, its code created again", codes,
         [&] {
             // The listed line is named by its index, counted from 0, together with its text:
             // codeO is at index 1.
             return DeleteCodeLine(paths, " O", ListedCodeLine{1, codeO});
         },
         [&] { ASSERT_TRUE(StoreCodeLine(paths, " O", otherO, std::nullopt).outcome); },
         std::nullopt},
        {"a code's two lines deleted, nothing meanwhile",
         {codeO, codeA, otherO, kSep, group1},
         [&] {
             // Lines with code " O" stand at 0 and 2 around codeA, so the undo must return them to
             // their own places and not as one block.
             return DeleteCodeLine(paths, " O", ListedCodeLine{0, codeO});
         },
         [] {},
         Lines{codeO, codeA, otherO, kSep, group1}},
        {"a group created, an entry inserted into it", twoGroups,
         [&] { return AppendGroup(paths, 9); },
         [&] { ASSERT_TRUE(StoreEntry(paths, 9, 1, EntryStore::Insert, added, "").outcome); },
         std::nullopt},
        {"a group created, an entry inserted into another group", twoGroups,
         [&] { return AppendGroup(paths, 9); },
         [&] { ASSERT_TRUE(StoreEntry(paths, 1, 1, EntryStore::Insert, added, a1).outcome); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        write(c.original);
        const RewriteOutcome changed = c.change();
        ASSERT_TRUE(changed) << c.name;
        // An ASSERT inside these functions leaves only the function, so the failure is recorded
        // but the case runs on.
        c.meanwhile();
        // Taken after the other user's change, so a refused undo is held to leaving exactly these
        // bytes.
        const std::string before = ReadFile(keyFile());
        const RewriteOutcome undone = UndoChanges(paths, changed.changes);
        EXPECT_EQ(undone.done(), c.undone.has_value()) << c.name;
        EXPECT_EQ(ReadFile(keyFile()), c.undone ? Dos(*c.undone) : before) << c.name;
        // No temporary file may remain, whether the undo was written or refused.
        EXPECT_FALSE(fs::exists(dir / "$TMP$.KEY")) << c.name;
    }
}

// Changes that build on each other are taken back newest first: the older one waits while the
// newer one stands on its lines, and then both give the file back as it was.
TEST_F(UndoChangesTest, ChangesAreTakenBackNewestFirst) {
    const std::vector<std::string> original = {kCode, kSep, kGroup7, kEntry};
    WriteFile(keyFile(), Dos(original));
    const RewriteOutcome groupCreated = AppendGroup(paths, 9);
    ASSERT_TRUE(groupCreated);
    const std::string withGroup = ReadFile(keyFile());
    const EntryStoring entryStored =
        StoreEntry(paths, 9, 1, EntryStore::Insert, KeyLine('E', '|', "02", "NINE"), "");
    ASSERT_TRUE(entryStored.outcome);
    const std::string withEntry = ReadFile(keyFile());

    // The file now ends with kSep, group 9 and its entry. Removing only the first two would leave
    // that entry behind kEntry, in group 7.
    EXPECT_FALSE(UndoChanges(paths, groupCreated.changes));
    EXPECT_EQ(ReadFile(keyFile()), withEntry);
    EXPECT_TRUE(UndoChanges(paths, entryStored.outcome.changes));
    EXPECT_EQ(ReadFile(keyFile()), withGroup);
    // The same record that was refused above must work now, so a refused undo may not use it up.
    EXPECT_TRUE(UndoChanges(paths, groupCreated.changes));
    EXPECT_EQ(ReadFile(keyFile()), Dos(original));
}

}  // namespace
}  // namespace model
