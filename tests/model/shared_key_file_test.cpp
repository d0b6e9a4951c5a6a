// Rewrites of a key file that other users and programs share: its owner and group, its other
// names, links, and writers that do not take turns.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/key_file.h"
#include "model/key_file_changes.h"
#include "platform/file_size_limit.h"
#include "support/access_facts.h"
#include "support/key_lines.h"
#include "support/swapping_calls.h"
#include "support/test_support.h"

namespace model {
namespace {

namespace fs = std::filesystem;
using testsupport::Access;
using testsupport::AccessOf;
using testsupport::ReadFile;
using testsupport::TempDir;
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

// ---- who may use the file: owner, group, mode, ACL and attributes ----

constexpr uid_t kDaemon = 1, kBin = 2;  // system accounts, each alone in a group of its name
constexpr gid_t kDaemonGroup = 1, kBinGroup = 2, kSysGroup = 3;

// Runs the work as the user (with the user's own group only) in a child process; its result.
bool AsUser(uid_t user, gid_t group, const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool became = ::setgroups(0, nullptr) == 0 && ::setresgid(group, group, group) == 0 &&
                            ::setresuid(user, user, user) == 0;
        ::_exit(became && work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SharedRights : public SharedKeyFile {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "other users' files need root";
        if (std::system("command -v setfacl >/dev/null") != 0)
            GTEST_SKIP() << "setfacl is not installed (Debian package acl)";
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        WriteFile(keyFile(), Dos(kLines));
        if (::setxattr(keyFile().c_str(), "user.note", "x", 1, 0) != 0)
            GTEST_SKIP() << "the file system keeps no extended attributes";
    }
    void Give(uid_t owner, gid_t group, const std::string& acl) {
        ASSERT_EQ(::chown(keyFile().c_str(), owner, group), 0);
        ASSERT_EQ(std::system(("setfacl --set '" + acl + "' '" + keyFile().string() + "'").c_str()),
                  0);
    }
};

// The new file gets the old one's ACL (a mask narrower than the group's own entry included) and
// its attributes, whoever rewrites it: root, or a user the ACL names who may keep the owner's
// group (here the owner).
TEST_F(SharedRights, ARewriteKeepsTheAclAndTheAttributes) {
    struct Case {
        const char* acl;
        uid_t writer;
    };
    const Case cases[] = {
        {"u::rw,u:1:rw,g::rw,m::r,o::-", 0},
        {"u::rw,g::r,g:1:rw,m::rw,o::r", 0},
        {"u::rw,u:1:rw,g::r,m::rw,o::-", kBin},
    };
    for (const Case& c : cases) {
        WriteFile(keyFile(), Dos(kLines));
        ASSERT_EQ(::setxattr(keyFile().c_str(), "user.note", "x", 1, 0), 0);
        Give(kBin, kBinGroup, c.acl);
        const Access before = AccessOf(keyFile());
        ASSERT_NE(before.acl.find(":1:rw-"), std::string::npos) << before;
        const bool done = c.writer == 0
                              ? AddLine().done()
                              : AsUser(c.writer, kBinGroup, [&] { return AddLine().done(); });
        EXPECT_TRUE(done) << c.acl;
        EXPECT_EQ(AccessOf(keyFile()), before) << c.acl;
        EXPECT_EQ(ReadFile(keyFile()), Dos(kLines) + Dos({SeparatorLine()})) << c.acl;
    }
}

// Where the new file cannot keep the owner or the group, it is refused when any user would get
// other rights: the group the file falls to gives its members less (or more) than everybody
// else had, the old owner would fall to the others, a user named in the ACL would be the owner.
TEST_F(SharedRights, ARewriteThatWouldChangeAnyonesRightsIsRefused) {
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        const char* acl;
        bool done;
    };
    // bin writes: the new file is bin's, of group bin.
    const Case cases[] = {
        // The group bin would give its members what everybody has, sys's members lose nothing.
        {"others as much as the group", kDaemon, kSysGroup, "u::rw,g::rw,o::rw", true},
        // sys's members could read it, and would lose that to the others' nothing.
        {"old group loses", kDaemon, kSysGroup, "u::rw,g::r,o::rw", false},
        // The group gives less than the others: bin's members would get less than they had.
        {"group less than others", kDaemon, kSysGroup, "u::rw,g::r,o::rw", false},
        // daemon owned it and would now be one of the others, who may not write.
        {"owner loses", kDaemon, kBinGroup, "u::rw,g::rw,o::r", false},
        // bin, named with read and write, becomes the owner with the owner's read and write.
        {"named user owns", kDaemon, kBinGroup, "u::rw,u:2:rw,g::rw,m::rw,o::rw", true},
        // bin becomes the owner, with more than the read the ACL gave it.
        {"named user gains", kDaemon, kBinGroup, "u::rw,u:2:r,g::rw,m::rw,o::rw", false},
    };
    for (const Case& c : cases) {
        WriteFile(keyFile(), Dos(kLines));
        ASSERT_EQ(::chmod(keyFile().c_str(), 0666), 0);
        Give(c.owner, c.group, c.acl);
        const Access before = AccessOf(keyFile());
        const bool done = AsUser(kBin, kBinGroup, [&] { return AddLine().done(); });
        EXPECT_EQ(done, c.done) << c.name;
        if (!done) {
            EXPECT_EQ(AccessOf(keyFile()), before) << c.name;
            EXPECT_EQ(ReadFile(keyFile()), Dos(kLines)) << c.name;
        }
        EXPECT_EQ(Names(), std::vector<std::string>{"TEST.KEY"}) << c.name;
    }
}

// In a sticky directory a temporary file left by another user cannot be removed: the change is
// refused with the file that is there as its reason, and that file is left alone.
TEST_F(SharedRights, AnotherUsersLeftOverTemporaryFileInAStickyDirectoryIsTheReason) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    ASSERT_EQ(::chmod(keyFile().c_str(), 0666), 0);
    WriteFile(dir / "$TMP$.KEY", "left over");
    ASSERT_EQ(::chown((dir / "$TMP$.KEY").c_str(), kDaemon, kDaemonGroup), 0);
    ASSERT_EQ(::chown(keyFile().c_str(), kBin, kBinGroup), 0);
    EXPECT_TRUE(AsUser(kBin, kBinGroup, [&] {
        const RewriteOutcome outcome = AddLine();
        return outcome.kind == RewriteOutcome::Kind::NotDone && outcome.error == EEXIST;
    }));
    EXPECT_EQ(ReadFile(dir / "$TMP$.KEY"), "left over");
    EXPECT_EQ(ReadFile(keyFile()), Dos(kLines));
}

// ---- the file that was looked at is the file that is used ----

// bin owns the key file and, once root's rewrite has checked it, renames a link to root's
// private file over it: root's rewrite neither reads the private file nor gives its lines to
// the team; the rename does not take place.
TEST_F(SharedRights, AnotherUsersSwapForALinkToAPrivateFileLeaksNothing) {
    const TempDir rootOnly;
    ASSERT_EQ(::chmod(rootOnly.path().c_str(), 0700), 0);
    WriteFile(rootOnly / "secret.txt", "secret\r\n");
    ASSERT_EQ(::chmod((rootOnly / "secret.txt").c_str(), 0600), 0);
    ASSERT_EQ(::chown(keyFile().c_str(), kBin, kBinGroup), 0);
    ASSERT_EQ(::chmod(keyFile().c_str(), 0664), 0);
    testsupport::SwapTo() = (rootOnly / "secret.txt").string();
    testsupport::SwapAsUser() = kBin;
    const RewriteOutcome outcome = AddLine(testsupport::SwappingBeforeTheRename());
    testsupport::SwapAsUser() = 0;
    EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::ChangedMeanwhile);
    EXPECT_TRUE(fs::is_symlink(keyFile()));
    EXPECT_EQ(ReadFile(rootOnly / "secret.txt"), "secret\r\n");
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (!fs::is_symlink(entry.path())) {
            EXPECT_EQ(ReadFile(entry.path()).find("secret"), std::string::npos) << entry.path();
        }
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"TEST.KEY"});
}

// Between the look and the use another user puts a link to a private file under the key
// file's name: the rewrite read the file it opened, and the rename does not take place.
TEST_F(SharedKeyFile, ANameSwappedBeforeTheRenameIsNeitherReadNorReplaced) {
    WriteFile(keyFile(), Dos(kLines));
    WriteFile(dir / "SECRET.TXT", "secret\r\n");
    testsupport::SwapTo() = "SECRET.TXT";
    const RewriteOutcome outcome = AddLine(testsupport::SwappingBeforeTheRename());
    EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::ChangedMeanwhile);
    EXPECT_TRUE(fs::is_symlink(keyFile()));
    EXPECT_EQ(ReadFile(dir / "SECRET.TXT"), "secret\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"SECRET.TXT", "TEST.KEY"}));
}

// ---- lines other programs add while a rewrite runs ----

// A program that writes the file while it is read: an append after a final character 26 is
// not read, and the rewrite does not take place; one before the end is read with the rest.
TEST_F(SharedKeyFile, LinesAppendedWhileTheFileIsReadAreNeverLost) {
    struct Case {
        const char* name;
        std::string bytes;
        RewriteOutcome::Kind kind;
        std::string after;
    };
    const std::string appended = Dos({GroupLine("08")});
    const Case cases[] = {
        {"after a character 26", Dos(kLines) + "\x1a", RewriteOutcome::Kind::ChangedMeanwhile,
         Dos(kLines) + "\x1a" + appended},
        {"at the end", Dos(kLines), RewriteOutcome::Kind::Done,
         Dos(kLines) + appended + Dos({SeparatorLine()})},
    };
    for (const Case& c : cases) {
        WriteFile(keyFile(), c.bytes);
        bool written = false;
        const RewriteOutcome outcome = RewriteKeyFile(
            paths,
            [&](const std::string& line, LineWriter& out) {
                if (!written) {
                    const int fd = ::open(keyFile().c_str(), O_WRONLY | O_APPEND);
                    EXPECT_EQ(::write(fd, appended.data(), appended.size()),
                              static_cast<ssize_t>(appended.size()));
                    ::close(fd);
                    written = true;
                }
                out.writeLine(line);
            },
            [](LineWriter& out) { out.writeLine(SeparatorLine()); });
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_EQ(ReadFile(keyFile()), c.after) << c.name;
        EXPECT_EQ(Names(), std::vector<std::string>{"TEST.KEY"}) << c.name;
    }
}

// Right before the rename another program writes the file: rewritten in place (cat > FILE), its
// contents are no append and stay; appended under a file-size limit that the carry-over then
// exceeds, the change fails with the reason and the appended lines stay.
enum class Meanwhile { Rewritten, Appended };
Meanwhile gMeanwhile = Meanwhile::Rewritten;
std::string gWritten;
const platform::FileCalls kWritingBeforeTheRename = [] {
    platform::FileCalls calls = platform::SystemFileCalls();
    calls.renameat = [](int dir, const char* from, const char* to, unsigned flags) {
        if (!gWritten.empty()) {
            const int flagsOut =
                O_WRONLY | (gMeanwhile == Meanwhile::Rewritten ? O_TRUNC : O_APPEND);
            const int out = ::openat(dir, to, flagsOut);
            EXPECT_EQ(::write(out, gWritten.data(), gWritten.size()),
                      static_cast<ssize_t>(gWritten.size()));
            ::close(out);
            gWritten.clear();
        }
        return platform::SystemFileCalls().renameat(dir, from, to, flags);
    };
    return calls;
}();

TEST_F(SharedKeyFile, AFileRewrittenInPlaceRightBeforeTheRenameIsKept) {
    WriteFile(keyFile(), Dos(kLines));
    gMeanwhile = Meanwhile::Rewritten;
    // Longer, and the first bytes no longer those that were read.
    gWritten = Dos({GroupLine("09")}) + Dos(kLines);
    const RewriteOutcome outcome = AddLine(kWritingBeforeTheRename);
    EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::ChangedMeanwhile);
    EXPECT_EQ(ReadFile(keyFile()), Dos({GroupLine("09")}) + Dos(kLines));
    EXPECT_EQ(Names(), std::vector<std::string>{"TEST.KEY"});
}

TEST_F(SharedKeyFile, ACarryOverThatCannotBeWrittenFailsAndLosesNoLine) {
    const std::string old = Dos(kLines);
    WriteFile(keyFile(), old);
    gMeanwhile = Meanwhile::Appended;
    gWritten = "late\r\n";
    // Room for the new file and for the old one with the append, not for the new one with it.
    const FileSizeLimit limit(old.size() + Dos({SeparatorLine()}).size() + 2);
    const RewriteOutcome outcome = AddLine(kWritingBeforeTheRename);
    EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::NotDone);
    EXPECT_EQ(outcome.error, EFBIG);
    EXPECT_EQ(ReadFile(keyFile()), old + "late\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"TEST.KEY"});
}

// ---- a deleted file brought back ----

TEST_F(SharedKeyFile, ADeletedFileComesBackWithItsAccessAndThroughItsLink) {
    WriteFile(dir / "REAL.KEY", "");
    fs::create_symlink("REAL.KEY", keyFile());
    ASSERT_EQ(::chmod((dir / "REAL.KEY").c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown((dir / "REAL.KEY").c_str(), kDaemon, kSysGroup), 0);
    }
    const bool noted = ::setxattr((dir / "REAL.KEY").c_str(), "user.note", "x", 1, 0) == 0;
    struct stat before {};
    ASSERT_EQ(::stat((dir / "REAL.KEY").c_str(), &before), 0);
    const std::optional<platform::DeletedFile> deleted = DeleteKeyFileIfEmpty(paths);
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(Names().empty());
    ASSERT_TRUE(RestoreKeyFile(paths, kLines, *deleted).done());
    EXPECT_TRUE(fs::is_symlink(keyFile()));
    EXPECT_EQ(fs::read_symlink(keyFile()), "REAL.KEY");
    EXPECT_EQ(ReadFile(dir / "REAL.KEY"), Dos(kLines));
    struct stat after {};
    ASSERT_EQ(::stat((dir / "REAL.KEY").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    char note[4] = {};
    if (noted) {
        EXPECT_EQ(::getxattr((dir / "REAL.KEY").c_str(), "user.note", note, 4), 1);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"REAL.KEY", "TEST.KEY"}));
}

// Another user writes a file of the name while the deleted one is being made anew: the undo
// never replaces it, whether the file system can rename without replacing or only link.
bool gLinkOnly = false;
const platform::FileCalls kCreatingBeforeTheRename = [] {
    platform::FileCalls calls = platform::SystemFileCalls();
    calls.renameat = [](int dir, const char* from, const char* to, unsigned flags) {
        const int out = ::openat(dir, to, O_WRONLY | O_CREAT | O_EXCL, 0644);
        EXPECT_GE(out, 0);
        EXPECT_EQ(::write(out, "theirs\r\n", 8), 8);
        ::close(out);
        if (gLinkOnly && flags == RENAME_NOREPLACE) {
            errno = EINVAL;  // as a file system without it answers
            return -1;
        }
        return platform::SystemFileCalls().renameat(dir, from, to, flags);
    };
    return calls;
}();

TEST_F(SharedKeyFile, ADeletedFileIsNeverBroughtBackOverAFileMadeMeanwhile) {
    for (const bool linkOnly : {false, true}) {
        gLinkOnly = linkOnly;
        WriteFile(keyFile(), "");
        const std::optional<platform::DeletedFile> deleted = DeleteKeyFileIfEmpty(paths);
        ASSERT_TRUE(deleted);
        const RewriteOutcome outcome = RestoreKeyFile(
            paths, kLines, *deleted, {kRewriteLockWaitMs, &kCreatingBeforeTheRename});
        EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::NotDone) << linkOnly;
        EXPECT_EQ(outcome.error, EEXIST) << linkOnly;
        EXPECT_EQ(ReadFile(keyFile()), "theirs\r\n") << linkOnly;
        EXPECT_EQ(Names(), std::vector<std::string>{"TEST.KEY"}) << linkOnly;
        EXPECT_EQ(RestoreKeyFile(paths, kLines, *deleted).error, EEXIST) << linkOnly;
        fs::remove(keyFile());
        EXPECT_TRUE(RestoreKeyFile(paths, kLines, *deleted).done());
        EXPECT_EQ(ReadFile(keyFile()), Dos(kLines));
        fs::remove(keyFile());
    }
}

}  // namespace
}  // namespace model
