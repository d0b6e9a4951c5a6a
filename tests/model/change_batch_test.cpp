// Several changes in one rewrite, on a real key file: each sees what the one before it wrote, all
// land together, and a refusal names the first change in the list that refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/change_batch.h"
#include "support/key_lines.h"
#include "support/test_support.h"

namespace model {
namespace {

using testsupport::Dos;
using testsupport::KeyLine;

class ChangeBatch : public ::testing::Test {
protected:
    void SetUp() override { write({SeparatorLine(), GroupLine("01"), entry("ONE")}); }
    void write(const std::vector<std::string>& lines) {
        testsupport::WriteFile(dir_ / "AB.KEY", Dos(lines));
    }
    std::string read() const { return testsupport::ReadFile(dir_ / "AB.KEY"); }
    KeyFilePaths paths() const { return PathsOf(dir_.dos(), "AB"); }
    static std::string entry(const std::string& free) { return KeyLine('E', '|', "  ", free); }
    testsupport::TempDir dir_;
};

TEST_F(ChangeBatch, EachChangeSeesWhatTheOneBeforeItWrote) {
    AppendGroupTransform append(5);
    StoreEntryTransform store(5, 1, EntryStore::Insert, entry("NEW"), std::nullopt);
    SwitchFlagLineTransform flag(true);
    const BatchOutcome batch = RewriteWithAll(paths(), {&append, &store, &flag});
    ASSERT_TRUE(batch.outcome.done());
    EXPECT_EQ(read(), Dos({FlagLine(), SeparatorLine(), GroupLine("01"), entry("ONE"),
                           SeparatorLine(), GroupLine("05"), entry("NEW")}));
    ASSERT_EQ(batch.outcome.changes.size(), 2u);  // the flag line, and the group with its entry
}

TEST_F(ChangeBatch, ARefusalWritesNothingAndNamesTheFirstChangeThatRefused) {
    const std::string before = read();
    // The deletion refuses only at the end (entry 2 is not there); the creation of group 01
    // refuses at its group line, having seen the deletion's lines: the deletion is named.
    DeleteEntryTransform deletion(1, 2, std::nullopt);
    AppendGroupTransform creation(1);
    BatchOutcome batch = RewriteWithAll(paths(), {&deletion, &creation});
    EXPECT_EQ(batch.outcome.kind, RewriteOutcome::Kind::Abandoned);
    EXPECT_EQ(batch.abandonedBy, 0u);
    // Alone after a change that does, the creation is the one named.
    SwitchFlagLineTransform flag(true);
    AppendGroupTransform again(1);
    batch = RewriteWithAll(paths(), {&flag, &again});
    EXPECT_EQ(batch.outcome.kind, RewriteOutcome::Kind::Abandoned);
    EXPECT_EQ(batch.abandonedBy, 1u);
    EXPECT_EQ(read(), before);
}

TEST_F(ChangeBatch, NoChangeAtAllCopiesTheFile) {
    const std::string before = read();
    const BatchOutcome batch = RewriteWithAll(paths(), {});
    ASSERT_TRUE(batch.outcome.done());
    EXPECT_TRUE(batch.outcome.changes.empty());
    EXPECT_EQ(read(), before);
}

}  // namespace
}  // namespace model
