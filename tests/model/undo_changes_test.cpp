// Taking changes back on real files: only where the file still holds what the change wrote.
#include <gtest/gtest.h>

#include <filesystem>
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

const std::string kSep = KeyLine('!', '|', ""), kGroup7 = KeyLine('*', '|', "07"),
                  kEntry = KeyLine('E', '|', "01", "ENTRY"),
                  kCode = KeyLine('X', '|', " A", "", "", "code");

class UndoChangesTest : public ::testing::Test {
protected:
    fs::path keyFile() const { return dir / "TEST.KEY"; }
    testsupport::TempDir dir;
    const KeyFilePaths paths = PathsOf(dir.dos(), "TEST");
};

// What a change wrote must still stand where it wrote it: a line put in front shifts it, a line
// changed replaces it; either way nothing is written.
TEST_F(UndoChangesTest, AChangeIsTakenBackOnlyWhereItsLinesStillStand) {
    struct Case {
        const char* name;
        std::vector<std::string> meanwhile;  // what another user made of the changed file
        bool takenBack;
    };
    const std::vector<std::string> before = {kCode, kSep, kGroup7, kEntry};
    const std::vector<std::string> after = {kCode, kSep, kGroup7, KeyLine('E', '*', "01", "ENTRY"),
                                            kEntry};
    const Case cases[] = {
        {"untouched", after, true},
        {"a line added after it", {kCode, kSep, kGroup7, after[3], kEntry, kEntry}, true},
        {"a line put in front of it", {kCode, kCode, kSep, kGroup7, after[3], kEntry}, false},
        {"its line changed", {kCode, kSep, kGroup7, kEntry, kEntry}, false},
        {"the file cut short", {kCode, kSep}, false},
    };
    for (const Case& c : cases) {
        WriteFile(keyFile(), Dos(before));
        const EntryStoring storing = StoreEntry(paths, 7, 1, EntryStore::Insert, after[3], kEntry);
        ASSERT_TRUE(storing.outcome) << c.name;
        ASSERT_EQ(ReadFile(keyFile()), Dos(after)) << c.name;
        WriteFile(keyFile(), Dos(c.meanwhile));
        const RewriteOutcome undone = UndoChanges(paths, storing.outcome.changes);
        EXPECT_EQ(undone.done(), c.takenBack) << c.name;
        std::vector<std::string> expected = c.meanwhile;
        if (c.takenBack) expected.erase(expected.begin() + 3);
        EXPECT_EQ(ReadFile(keyFile()), Dos(expected)) << c.name;
    }
}

}  // namespace
}  // namespace model
