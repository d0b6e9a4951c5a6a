// Rewrites of a key file that other users and programs share: its owner and group, its other
// names, links, and writers that do not take turns.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "model/key_file.h"
#include "support/key_lines.h"
#include "support/test_support.h"

namespace model {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

using testsupport::Dos;

const std::vector<std::string> kLines = {SeparatorLine(), GroupLine("07"),
                                         EntryLine('C', kSeparator, "01", "", "", "text", "")};

class SharedKeyFile : public ::testing::Test {
protected:
    SharedKeyFile() { paths = PathsOf(dir.dos(), "TEST"); }
    fs::path keyFile() const { return dir / "TEST.KEY"; }
    RewriteOutcome AddLine(const platform::FileCalls& calls = platform::SystemFileCalls()) {
        return RewriteKeyFile(
            paths, [](const std::string& line, LineWriter& out) { out.writeLine(line); },
            [](LineWriter& out) { out.writeLine(SeparatorLine()); }, {kRewriteLockWaitMs, &calls});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir dir;
    KeyFilePaths paths;
};

TEST_F(SharedKeyFile, TheNewFileKeepsTheOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    WriteFile(keyFile(), Dos(kLines));
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNogroup = 65534;
    ASSERT_EQ(::chown(keyFile().c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(::chmod(keyFile().c_str(), 0640), 0);
    ASSERT_TRUE(AddLine());
    struct stat st {};
    ASSERT_EQ(::stat(keyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNogroup);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(keyFile()), Dos(kLines) + Dos({SeparatorLine()}));
}

// A new file would give one name the new contents and leave the other with the old.
TEST_F(SharedKeyFile, AFileWithTwoNamesIsRefusedAndBothKeepTheirContents) {
    WriteFile(keyFile(), Dos(kLines));
    fs::create_hard_link(keyFile(), dir / "OTHER.KEY");
    const RewriteOutcome outcome = AddLine();
    EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::NotDone);
    EXPECT_EQ(outcome.error, EMLINK);
    EXPECT_EQ(fs::hard_link_count(keyFile()), 2u);
    EXPECT_EQ(ReadFile(dir / "OTHER.KEY"), Dos(kLines));
    EXPECT_EQ(Names(), (std::vector<std::string>{"OTHER.KEY", "TEST.KEY"}));
}

// The temporary file is the one name a rewrite removes and replaces on its own.
TEST_F(SharedKeyFile, ALinkToTheTemporaryFileIsRefusedAndItsLinesKept) {
    WriteFile(dir / "$TMP$.KEY", Dos(kLines));
    fs::create_symlink("$TMP$.KEY", keyFile());
    const RewriteOutcome outcome = AddLine();
    EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::NotDone);
    EXPECT_EQ(outcome.error, EPERM);
    EXPECT_EQ(ReadFile(dir / "$TMP$.KEY"), Dos(kLines));
    EXPECT_TRUE(fs::is_symlink(keyFile()));
    EXPECT_FALSE(DeleteKeyFileIfEmpty(paths));
    EXPECT_EQ(Names(), (std::vector<std::string>{"$TMP$.KEY", "TEST.KEY"}));
}

TEST_F(SharedKeyFile, AnEmptiedFileReachedThroughALinkGoesWithTheLink) {
    WriteFile(dir / "REAL.DAT", "");
    fs::create_symlink("REAL.DAT", keyFile());
    EXPECT_TRUE(DeleteKeyFileIfEmpty(paths));
    EXPECT_TRUE(Names().empty());
}

// Another program appends to the key file while the rewrite writes its new contents: the rename
// would lose those lines, so it does not take place.
std::string gAppendTo;
const platform::FileCalls kAppendingBeforeTheSync = [] {
    platform::FileCalls calls = platform::SystemFileCalls();
    calls.fsync = [](int fd) {
        if (!gAppendTo.empty()) {
            const int out = ::open(gAppendTo.c_str(), O_WRONLY | O_APPEND);
            const std::string line = "appended\r\n";
            EXPECT_EQ(::write(out, line.data(), line.size()), static_cast<ssize_t>(line.size()));
            ::close(out);
            gAppendTo.clear();
        }
        return ::fsync(fd);
    };
    return calls;
}();

TEST_F(SharedKeyFile, LinesAppendedDuringTheRewriteAreKeptAndTheRewriteDoesNotTakePlace) {
    WriteFile(keyFile(), Dos(kLines));
    gAppendTo = keyFile();
    const RewriteOutcome outcome = AddLine(kAppendingBeforeTheSync);
    EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::ChangedMeanwhile);
    EXPECT_EQ(ReadFile(keyFile()), Dos(kLines) + "appended\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"TEST.KEY"});
    EXPECT_TRUE(AddLine());  // with nobody else writing, the next one takes place
}

// An append that lands after the last look at the file, right before the rename, is carried
// over into the new file.
const platform::FileCalls kAppendingBeforeTheRename = [] {
    platform::FileCalls calls = platform::SystemFileCalls();
    calls.renameat = [](int dir, const char* from, const char* to, unsigned flags) {
        const int out = ::openat(dir, to, O_WRONLY | O_APPEND);
        const std::string line = "late\r\n";
        EXPECT_EQ(::write(out, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ::close(out);
        return platform::SystemFileCalls().renameat(dir, from, to, flags);
    };
    return calls;
}();

TEST_F(SharedKeyFile, ALineAppendedRightBeforeTheRenameIsCarriedOver) {
    WriteFile(keyFile(), Dos(kLines));
    ASSERT_TRUE(AddLine(kAppendingBeforeTheRename));
    EXPECT_EQ(ReadFile(keyFile()), Dos(kLines) + Dos({SeparatorLine()}) + "late\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"TEST.KEY"});
}

}  // namespace
}  // namespace model
