#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/dos_files.h"
#include "platform/fatal.h"
#include "platform/file_size_limit.h"
#include "support/test_support.h"

namespace {

using platform::FileReplacement;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
namespace fs = std::filesystem;

class Replacement : public ::testing::Test {
protected:
    TempDir dir;
    std::string target() const { return dir.dos() + "SAMPLE.KEY"; }
    std::string temp() const { return dir.dos() + "$TMP$.KEY"; }
    bool tempExists() const { return fs::exists(fs::symlink_status(dir / "$TMP$.KEY")); }
};

TEST_F(Replacement, CommitReplacesTheTargetInOneStep) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    auto r = FileReplacement::begin(target(), temp());
    ASSERT_TRUE(r);
    r->writeLine("new 1");
    r->writeLine("new 2");
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "old\r\n");  // untouched until the commit
    r->commit();
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "new 1\r\nnew 2\r\n");
    EXPECT_FALSE(tempExists());
}

TEST_F(Replacement, KeepsTheNameOnDiskOfALowerCaseTarget) {
    WriteFile(dir / "sample.key", "old\r\n");
    auto r = FileReplacement::begin(target(), temp());
    ASSERT_TRUE(r);
    r->writeLine("new");
    r->commit();
    EXPECT_EQ(ReadFile(dir / "sample.key"), "new\r\n");
    EXPECT_FALSE(fs::exists(dir / "SAMPLE.KEY"));
}

TEST_F(Replacement, AbortAndDestructionLeaveTheTargetAndNoTemporaryFile) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    {
        auto r = FileReplacement::begin(target(), temp());
        ASSERT_TRUE(r);
        r->writeLine("new");
        EXPECT_TRUE(tempExists());
        r->abort();
        EXPECT_FALSE(tempExists());
    }
    {
        auto r = FileReplacement::begin(target(), temp());
        ASSERT_TRUE(r);
        r->writeLine("new");
    }
    EXPECT_FALSE(tempExists());
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "old\r\n");
    // The lock went with them.
    EXPECT_TRUE(FileReplacement::begin(target(), temp(), 0));
}

TEST_F(Replacement, KeepsThePermissionBitsOfTheTarget) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    ASSERT_EQ(chmod((dir / "SAMPLE.KEY").c_str(), 0640), 0);
    auto r = FileReplacement::begin(target(), temp());
    ASSERT_TRUE(r);
    r->commit();
    struct stat st {};
    ASSERT_EQ(stat((dir / "SAMPLE.KEY").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Replacement, RefusesASymbolicLinkAtTheTemporaryName) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    WriteFile(dir / "VICTIM", "precious");
    fs::create_symlink(dir / "VICTIM", dir / "$TMP$.KEY");
    EXPECT_FALSE(FileReplacement::begin(target(), temp()));
    EXPECT_EQ(ReadFile(dir / "VICTIM"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "$TMP$.KEY"));
    // The lock is not kept by the refused attempt.
    fs::remove(dir / "$TMP$.KEY");
    EXPECT_TRUE(FileReplacement::begin(target(), temp(), 0));
}

TEST_F(Replacement, AHardLinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    WriteFile(dir / "VICTIM", "precious");
    fs::create_hard_link(dir / "VICTIM", dir / "$TMP$.KEY");
    auto r = FileReplacement::begin(target(), temp());
    ASSERT_TRUE(r);
    r->writeLine("new");
    r->commit();
    EXPECT_EQ(ReadFile(dir / "VICTIM"), "precious");
    EXPECT_EQ(fs::hard_link_count(dir / "VICTIM"), 1u);
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "new\r\n");
}

TEST_F(Replacement, RefusesAFifoAtTheTemporaryName) {
    ASSERT_EQ(mkfifo((dir / "$TMP$.KEY").c_str(), 0644), 0);
    EXPECT_FALSE(FileReplacement::begin(target(), temp()));  // must not hang either
    EXPECT_TRUE(fs::is_fifo(dir / "$TMP$.KEY"));
}

TEST_F(Replacement, EmptiesALeftOverTemporaryFile) {
    WriteFile(dir / "$TMP$.KEY", "left over from a crash, rather long\r\n");
    auto r = FileReplacement::begin(target(), temp());
    ASSERT_TRUE(r);
    r->writeLine("x");
    r->commit();
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "x\r\n");
}

TEST_F(Replacement, ASecondWriterWaitsForTheLockAndGivesUp) {
    auto first = FileReplacement::begin(target(), temp());
    ASSERT_TRUE(first);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FileReplacement::begin(target(), dir.dos() + "OTHER.TMP", 200));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(dir / "OTHER.TMP"));
    first->commit();
    EXPECT_TRUE(FileReplacement::begin(target(), temp(), 0));
}

TEST_F(Replacement, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    const std::string old = "old contents\r\n";
    WriteFile(dir / "SAMPLE.KEY", old);
    FileSizeLimit limit(4096);
    auto r = FileReplacement::begin(target(), temp());
    ASSERT_TRUE(r);
    try {
        for (int i = 0; i < 1000; ++i) r->writeLine(std::string(185, 'n'));
        r->commit();
        FAIL() << "no fatal error";
    } catch (const platform::FatalError& e) {
        EXPECT_EQ(e.errorNumber(), EFBIG);
    }
    EXPECT_FALSE(tempExists());
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), old);
    EXPECT_TRUE(FileReplacement::begin(target(), temp(), 0));
}

TEST_F(Replacement, AFailedRenameLeavesNoTemporaryFile) {
    fs::create_directory(dir / "SAMPLE.KEY");  // a file cannot be renamed over a directory
    WriteFile(dir / "SAMPLE.KEY" / "inside", "x");
    auto r = FileReplacement::begin(target(), temp());
    ASSERT_TRUE(r);
    r->writeLine("new");
    EXPECT_THROW(r->commit(), platform::FatalError);
    EXPECT_FALSE(tempExists());
    EXPECT_TRUE(fs::is_directory(dir / "SAMPLE.KEY"));
}

TEST_F(Replacement, ANewTargetGetsAnUpperCaseName) {
    auto r = FileReplacement::begin(dir.dos() + "fresh.key", temp());
    ASSERT_TRUE(r);
    r->writeLine("a");
    r->commit();
    EXPECT_EQ(ReadFile(dir / "FRESH.KEY"), "a\r\n");
}

}  // namespace
