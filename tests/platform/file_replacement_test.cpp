/*
 * Tests replacing a file by writing a temporary file beside it and renaming that into place, and
 * deleting a file that holds nothing. A test begins a turn in the directory, writes lines, then
 * commits, aborts or drops the replacement, and checks the target, the temporary name and often
 * whether the next turn can begin. The lock call and the table of file calls are parameters, which
 * lets tests count retries, imitate file systems that cannot lock or exchange names, and interfere
 * in the middle of a turn. The replaced calls capture nothing and therefore reach their counters
 * and gSwap as globals, which a test sets before it relies on them.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/file_size_limit.h"
#include "platform/files/dos_files.h"
#include "support/test_support.h"

namespace {

using platform::DeleteFileIfEmpty;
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
    // symlink_status looks at the name itself, so even a dangling link counts as present; a plain
    // exists would follow it.
    bool tempExists() const { return fs::exists(fs::symlink_status(dir / "$TMP$.KEY")); }

    // While first holds its turn, a second writer begins in a thread; once waiting (a count of
    // what the second does while it waits) reaches n, the first writes and commits. The second
    // must get its turn after the first's commit, and its contents are the file's.
    void SecondWriterAfterFirst(std::optional<FileReplacement>& first, platform::LockCall lock,
                                const platform::FileCalls& calls, const std::atomic<int>& waiting,
                                int n);
};

// Locks as a network file system that cannot lock at all answers.
template <int error>
int LockUnsupported(int, int) {
    // The code is a template parameter, so each one yields a function of its own that needs no
    // captured state to serve as a LockCall.
    errno = error;
    return -1;
}
constexpr platform::LockCall kNoLocks = LockUnsupported<ENOLCK>;

// Drops the error code; tests that check it call FileReplacement::begin themselves. waitMs limits
// the wait for the turn, and 0 allows a single try.
std::optional<FileReplacement> Begin(
    const std::string& target, const std::string& temp, int waitMs = 5000,
    platform::LockCall lock = platform::SystemLock,
    const platform::FileCalls& calls = platform::SystemFileCalls()) {
    int error = 0;
    return FileReplacement::begin(target, temp, error, waitMs, lock, calls);
}

// What a waiting writer does, counted: it asks for the lock again, or tries again to create the
// temporary file that another writer holds. Writer threads share the counts.
std::atomic<int> lockTries = 0;
int CountedLock(int fd, int operation) {
    ++lockTries;
    return platform::SystemLock(fd, operation);
}

std::atomic<int> refusedCreations = 0;  // of a temporary file, because one is there
const platform::FileCalls kCountedCalls = [] {
    platform::FileCalls calls = platform::SystemFileCalls();
    calls.openat = [](int dir, const char* name, int flags, mode_t mode) {
        const int fd = platform::SystemFileCalls().openat(dir, name, flags, mode);
        // Only EEXIST means that another file holds the name. Counting other failures would make a
        // writer seem to wait when it does not.
        if (fd < 0 && errno == EEXIST) ++refusedCreations;
        return fd;
    };
    return calls;
}();

// Until the count reaches at least n or the other thread is done (so that a writer that never
// waits cannot hang the test).
void AwaitCount(const std::atomic<int>& count, int n, const std::atomic<bool>& otherDone) {
    while (count < n && !otherDone) std::this_thread::yield();
}

// The replacement must hold a value; callers check that first.
bool Committed(std::optional<FileReplacement>& replacement) {
    int error = 0;
    return replacement->commit(error);
}

void Replacement::SecondWriterAfterFirst(std::optional<FileReplacement>& first,
                                         platform::LockCall lock, const platform::FileCalls& calls,
                                         const std::atomic<int>& waiting, int n) {
    std::atomic<bool> firstCommitting = false, secondDone = false;
    bool secondBegan = false, secondWaited = false;
    std::thread second([&] {
        // The long limit keeps the second writer from giving up on a slow machine while the first
        // is still at work.
        auto r = Begin(target(), temp(), 60000, lock, calls);
        // Read as soon as Begin returns: true means the turn came after the first writer had
        // started its commit, false that the second got in beside it.
        secondWaited = firstCommitting;
        secondBegan = r.has_value();
        if (r) {
            r->writeLine("second");
            EXPECT_TRUE(Committed(r));
        }
        // Set even when Begin failed, so that AwaitCount stops waiting for a writer that has
        // already given up.
        secondDone = true;
    });
    AwaitCount(waiting, n, secondDone);
    first->writeLine("first");
    // Set before the commit, not after it: the second writer may get its turn before commit has
    // returned here.
    firstCommitting = true;
    EXPECT_TRUE(Committed(first));
    // The two plain bools may be read only after the join, which orders the thread's writes before
    // these reads.
    second.join();
    EXPECT_TRUE(secondBegan);
    EXPECT_TRUE(secondWaited);
    // The second commit replaces the whole file, so nothing of "first" is left.
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "second\r\n");
    EXPECT_FALSE(tempExists());
}

TEST_F(Replacement, CommitReplacesTheTargetInOneStep) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    auto r = Begin(target(), temp());
    ASSERT_TRUE(r);
    r->writeLine("new 1");
    r->writeLine("new 2");
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "old\r\n");  // untouched until the commit
    EXPECT_TRUE(Committed(r));
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "new 1\r\nnew 2\r\n");
    EXPECT_FALSE(tempExists());
}

TEST_F(Replacement, KeepsTheNameOnDiskOfALowerCaseTarget) {
    WriteFile(dir / "sample.key", "old\r\n");
    auto r = Begin(target(), temp());
    ASSERT_TRUE(r);
    r->writeLine("new");
    EXPECT_TRUE(Committed(r));
    EXPECT_EQ(ReadFile(dir / "sample.key"), "new\r\n");
    // On a file system that tells case apart, renaming to the name as given would have put a
    // second file beside sample.key.
    EXPECT_FALSE(fs::exists(dir / "SAMPLE.KEY"));
}

TEST_F(Replacement, AbortAndDestructionLeaveTheTargetAndNoTemporaryFile) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    {
        auto r = Begin(target(), temp());
        ASSERT_TRUE(r);
        r->writeLine("new");
        EXPECT_TRUE(tempExists());
        r->abort();
        EXPECT_FALSE(tempExists());
    }
    {
        // This one is neither committed nor aborted, so the destructor has to remove the temporary
        // file when the block ends.
        auto r = Begin(target(), temp());
        ASSERT_TRUE(r);
        r->writeLine("new");
    }
    EXPECT_FALSE(tempExists());
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "old\r\n");
    // The lock went with them.
    EXPECT_TRUE(Begin(target(), temp(), 0));
}

TEST_F(Replacement, KeepsThePermissionBitsOfTheTarget) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    // A new file usually gets other bits than 0640, so finding them afterwards shows that they
    // came from the old file.
    ASSERT_EQ(chmod((dir / "SAMPLE.KEY").c_str(), 0640), 0);
    auto r = Begin(target(), temp());
    ASSERT_TRUE(r);
    EXPECT_TRUE(Committed(r));
    struct stat st {};
    ASSERT_EQ(stat((dir / "SAMPLE.KEY").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Replacement, RefusesASymbolicLinkAtTheTemporaryName) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    WriteFile(dir / "VICTIM", "precious");
    fs::create_symlink(dir / "VICTIM", dir / "$TMP$.KEY");
    EXPECT_FALSE(Begin(target(), temp()));
    // Opening the temporary name for writing without regard to the link would have emptied VICTIM.
    EXPECT_EQ(ReadFile(dir / "VICTIM"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "$TMP$.KEY"));
    // The lock is not kept by the refused attempt.
    fs::remove(dir / "$TMP$.KEY");
    // A wait of 0 allows one try, so a lock that is still held makes this fail at once.
    EXPECT_TRUE(Begin(target(), temp(), 0));
}

TEST_F(Replacement, AHardLinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    WriteFile(dir / "VICTIM", "precious");
    fs::create_hard_link(dir / "VICTIM", dir / "$TMP$.KEY");
    auto r = Begin(target(), temp());
    ASSERT_TRUE(r);
    r->writeLine("new");
    EXPECT_TRUE(Committed(r));
    EXPECT_EQ(ReadFile(dir / "VICTIM"), "precious");
    // The count falls from 2 to 1 because the planted name is removed and a new file created
    // there. Emptying and reusing the file found would have destroyed VICTIM's contents.
    EXPECT_EQ(fs::hard_link_count(dir / "VICTIM"), 1u);
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "new\r\n");
}

TEST_F(Replacement, RefusesAFifoAtTheTemporaryName) {
    ASSERT_EQ(mkfifo((dir / "$TMP$.KEY").c_str(), 0644), 0);
    EXPECT_FALSE(Begin(target(), temp()));  // must not hang either
    EXPECT_TRUE(fs::is_fifo(dir / "$TMP$.KEY"));
}

TEST_F(Replacement, EmptiesALeftOverTemporaryFile) {
    // The old text is longer than the new line, so bytes that were not cleared would show up after
    // "x".
    WriteFile(dir / "$TMP$.KEY", "left over from a crash, rather long\r\n");
    auto r = Begin(target(), temp());
    ASSERT_TRUE(r);
    r->writeLine("x");
    EXPECT_TRUE(Committed(r));
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "x\r\n");
}

TEST_F(Replacement, ASecondWriterWaitsForTheLockAndGivesUp) {
    auto first = Begin(target(), temp());
    ASSERT_TRUE(first);
    int error = 0;
    lockTries = 0;
    // With a temporary name of its own, this writer cannot be stopped by the first one's file,
    // only by the lock.
    EXPECT_FALSE(FileReplacement::begin(target(), dir.dos() + "OTHER.TMP", error, 0, CountedLock));
    EXPECT_EQ(error, EBUSY);
    EXPECT_EQ(lockTries, 1);  // no wait: one try
    lockTries = 0;
    EXPECT_FALSE(
        FileReplacement::begin(target(), dir.dos() + "OTHER.TMP", error, 200, CountedLock));
    EXPECT_EQ(error, EBUSY);
    EXPECT_GT(lockTries, 1);  // it asked again while it waited
    // The temporary file is created only once the lock is held, so a writer that gives up leaves
    // nothing behind.
    EXPECT_FALSE(fs::exists(dir / "OTHER.TMP"));
    EXPECT_TRUE(Committed(first));
    EXPECT_TRUE(Begin(target(), temp(), 0));
}

TEST_F(Replacement, ASecondWriterGetsTheLockWhenTheFirstCommitsDuringItsWait) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    auto first = Begin(target(), temp());
    ASSERT_TRUE(first);
    lockTries = 0;  // a second writer that asks twice is waiting
    SecondWriterAfterFirst(first, CountedLock, platform::SystemFileCalls(), lockTries, 2);
}

TEST_F(Replacement, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    const std::string old = "old contents\r\n";
    WriteFile(dir / "SAMPLE.KEY", old);
    FileSizeLimit limit(4096);
    auto r = Begin(target(), temp());
    ASSERT_TRUE(r);
    // Each line takes 185 characters and two for its end, so 1000 lines make 187,000 bytes, far
    // more than the limit of 4096.
    for (int i = 0; i < 1000; ++i) r->writeLine(std::string(185, 'n'));
    int error = 0;
    // The loop above does not notice that writing failed; the error has to be remembered until
    // commit, which reports it and leaves the target alone.
    EXPECT_FALSE(r->commit(error));
    EXPECT_EQ(error, EFBIG);
    EXPECT_FALSE(tempExists());
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), old);
    EXPECT_TRUE(Begin(target(), temp(), 0));
}

// Lets a commit get as far as a complete temporary file and then fail to put it in place, so that
// the cleaning up after a failed rename can be seen.
const platform::FileCalls kFailingRenames = [] {
    platform::FileCalls calls = platform::SystemFileCalls();
    calls.renameat = [](int, const char*, const char*, unsigned) {
        errno = EIO;
        return -1;
    };
    return calls;
}();

TEST_F(Replacement, AFailedRenameLeavesNoTemporaryFile) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    auto r = Begin(target(), temp(), 5000, platform::SystemLock, kFailingRenames);
    ASSERT_TRUE(r);
    r->writeLine("new");
    int error = 0;
    EXPECT_FALSE(r->commit(error));
    EXPECT_EQ(error, EIO);
    EXPECT_FALSE(tempExists());
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "old\r\n");
}

TEST_F(Replacement, AnythingButARegularFileIsRefusedBeforeTheTurn) {
    fs::create_directory(dir / "SAMPLE.KEY");
    WriteFile(dir / "SAMPLE.KEY" / "inside", "x");
    ASSERT_EQ(::mkfifo((dir / "FIFO.KEY").c_str(), 0644), 0);
    for (const std::string name : {"SAMPLE.KEY", "FIFO.KEY"}) {
        int error = 0;
        // Opening a FIFO can block, so this also shows that begin returns for one.
        EXPECT_FALSE(FileReplacement::begin(dir.dos() + name, temp(), error)) << name;
        EXPECT_EQ(error, ENXIO) << name;
        EXPECT_FALSE(tempExists());
    }
    EXPECT_TRUE(fs::is_directory(dir / "SAMPLE.KEY"));
}

TEST_F(Replacement, ANewTargetGetsAnUpperCaseName) {
    auto r = Begin(dir.dos() + "fresh.key", temp());
    ASSERT_TRUE(r);
    r->writeLine("a");
    EXPECT_TRUE(Committed(r));
    // No file of this name exists in any case, so the rule of HostPath for new names applies.
    EXPECT_EQ(ReadFile(dir / "FRESH.KEY"), "a\r\n");
}

// ---- symbolic links ----

TEST_F(Replacement, ALinkIsReplacedThroughAndStays) {
    WriteFile(dir / "REAL.KEY", "old\r\n");
    fs::create_symlink("REAL.KEY", dir / "SAMPLE.KEY");
    auto r = Begin(target(), temp());
    ASSERT_TRUE(r);
    r->writeLine("new");
    EXPECT_TRUE(Committed(r));
    // A rename onto the link's own name would replace the link and leave REAL.KEY with its old
    // contents. The link therefore has to be resolved before the rename.
    EXPECT_TRUE(fs::is_symlink(dir / "SAMPLE.KEY"));
    EXPECT_EQ(ReadFile(dir / "REAL.KEY"), "new\r\n");
    EXPECT_FALSE(tempExists());
}

TEST_F(Replacement, ALinkLeadingOutOfItsDirectoryIsRefused) {
    TempDir elsewhere;
    WriteFile(elsewhere / "OUTSIDE.KEY", "outside\r\n");
    fs::create_symlink(elsewhere / "OUTSIDE.KEY", dir / "SAMPLE.KEY");
    int error = 0;
    EXPECT_FALSE(FileReplacement::begin(target(), temp(), error));
    // The lock and the rename concern one directory, and a file elsewhere lies outside both.
    EXPECT_EQ(error, EPERM);
    EXPECT_EQ(ReadFile(elsewhere / "OUTSIDE.KEY"), "outside\r\n");
    EXPECT_TRUE(fs::is_symlink(dir / "SAMPLE.KEY"));
    EXPECT_FALSE(tempExists());
    fs::remove(dir / "SAMPLE.KEY");
    fs::create_symlink("MISSING.KEY", dir / "SAMPLE.KEY");  // dangling
    EXPECT_FALSE(FileReplacement::begin(target(), temp(), error));
    // A dangling link is an error here; MISSING.KEY is not created in its place.
    EXPECT_EQ(error, ENOENT);
}

// ---- file systems that cannot lock ----

TEST_F(Replacement, WithoutLocksTheReplacementStillTakesPlace) {
    // These errors mean that locking is impossible, not that someone else holds the lock, so they
    // must lead neither to a wait nor to EBUSY. The replacement then relies on creating the
    // temporary file exclusively.
    for (const platform::LockCall lock :
         {LockUnsupported<ENOLCK>, LockUnsupported<EBADF>, LockUnsupported<EOPNOTSUPP>}) {
        WriteFile(dir / "SAMPLE.KEY", "old\r\n");
        auto r = Begin(target(), temp(), 5000, lock);
        ASSERT_TRUE(r);
        r->writeLine("new");
        EXPECT_TRUE(Committed(r));
        EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "new\r\n");
        EXPECT_FALSE(tempExists());
    }
}

TEST_F(Replacement, WithoutLocksATemporaryFilePresentIsWaitedForAndNeverRemoved) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    WriteFile(dir / "$TMP$.KEY", "another writer's, or left over");
    int error = 0;
    refusedCreations = 0;
    // Without a lock, a file at the temporary name is the only sign of another writer and cannot
    // be told from one left by a crash. It is therefore kept, and the wait ends in EBUSY. With the
    // lock held, such a file can be cleared away.
    EXPECT_FALSE(FileReplacement::begin(target(), temp(), error, 200, kNoLocks, kCountedCalls));
    EXPECT_EQ(error, EBUSY);
    EXPECT_GT(refusedCreations, 1);  // it tried again while it waited
    EXPECT_EQ(ReadFile(dir / "$TMP$.KEY"), "another writer's, or left over");
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "old\r\n");
}

TEST_F(Replacement, WithoutLocksASecondWriterGetsItsTurnWhenTheFirstIsDone) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    auto first = Begin(target(), temp(), 5000, kNoLocks);
    ASSERT_TRUE(first);
    // The first writer's temporary file alone keeps this one out, since no lock stands between
    // them.
    EXPECT_FALSE(Begin(target(), temp(), 50, kNoLocks));
    refusedCreations = 0;  // the second writer finds the first's file: it waits
    SecondWriterAfterFirst(first, kNoLocks, kCountedCalls, refusedCreations, 1);
}

// ---- read-only targets ----

TEST_F(Replacement, AReadOnlyTargetIsNotReplaced) {
    // Root may write a file whatever its mode, so for this to hold under root as well the mode
    // bits themselves have to decide.
    for (const mode_t mode : {0444, 0400, 0555}) {
        WriteFile(dir / "SAMPLE.KEY", "old\r\n");
        ASSERT_EQ(chmod((dir / "SAMPLE.KEY").c_str(), mode), 0);
        EXPECT_FALSE(Begin(target(), temp())) << std::oct << mode;
        EXPECT_FALSE(tempExists());
        EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "old\r\n");
        struct stat st {};
        ASSERT_EQ(stat((dir / "SAMPLE.KEY").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
        // Gives back the write permission, without which an ordinary user could not rewrite the
        // file in the next round.
        ASSERT_EQ(chmod((dir / "SAMPLE.KEY").c_str(), 0644), 0);
    }
    // The refusal released the directory.
    EXPECT_TRUE(Begin(target(), temp(), 0));
}

// ---- deleting an emptied file ----

TEST_F(Replacement, DeletesAFileOnlyWhenItHoldsNoLine) {
    struct Case {
        const char* bytes;
        bool deleted;
    };
    // A lone 0x1A, the DOS end-of-file mark, counts as empty, but bytes after it keep the file, as
    // does a bare line end. That literal is in two parts because a hex escape takes in every hex
    // digit that follows, and "after" begins with two of them.
    const Case cases[] = {
        {"", true},
        {"\x1a", true},
        {"\x1a"
         "after the end\r\n",
         false},
        {"\r\n", false},
        {"\r", false},
        {"x", false},
        {"line\r\n", false},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "sample.key", c.bytes);
        // The file is sample.key and the target SAMPLE.KEY, so the deletion must find the name on
        // disk without regard to case.
        EXPECT_EQ(DeleteFileIfEmpty(target(), temp()).has_value(), c.deleted)
            << testing::PrintToString(c.bytes);
        EXPECT_EQ(fs::exists(dir / "sample.key"), !c.deleted) << testing::PrintToString(c.bytes);
        EXPECT_FALSE(tempExists());
        // Does nothing if the file is already deleted; otherwise it clears the name for the next
        // case.
        fs::remove(dir / "sample.key");
    }
    EXPECT_FALSE(DeleteFileIfEmpty(target(), temp()));  // missing
}

TEST_F(Replacement, AReadOnlyEmptyFileIsKept) {
    WriteFile(dir / "SAMPLE.KEY", "");
    ASSERT_EQ(chmod((dir / "SAMPLE.KEY").c_str(), 0444), 0);
    EXPECT_FALSE(DeleteFileIfEmpty(target(), temp()));
    EXPECT_TRUE(fs::exists(dir / "SAMPLE.KEY"));
    EXPECT_FALSE(tempExists());
}

TEST_F(Replacement, TheDeletionWaitsForTheTurnOfAReplacementInTheDirectory) {
    WriteFile(dir / "SAMPLE.KEY", "");
    auto replacement = Begin(target(), temp());
    ASSERT_TRUE(replacement);
    // The file is empty at this point, so only the turn held by the replacement prevents its
    // deletion.
    EXPECT_FALSE(DeleteFileIfEmpty(target(), temp(), 50));
    replacement->writeLine("a group");
    EXPECT_TRUE(Committed(replacement));
    // The turn is free now, but the file holds a line. Whether it is empty has to be judged within
    // the deletion's own turn, not before it.
    EXPECT_FALSE(DeleteFileIfEmpty(target(), temp(), 50));
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "a group\r\n");
}

TEST_F(Replacement, WithoutLocksTheDeletionWaitsForATemporaryFile) {
    WriteFile(dir / "SAMPLE.KEY", "");
    WriteFile(dir / "$TMP$.KEY", "");
    // Without locks the deletion, too, takes a file at the temporary name for another writer's
    // turn, even if that file is empty.
    EXPECT_FALSE(DeleteFileIfEmpty(target(), temp(), 50, kNoLocks));
    EXPECT_TRUE(fs::exists(dir / "SAMPLE.KEY"));
    EXPECT_TRUE(tempExists());
    fs::remove(dir / "$TMP$.KEY");
    EXPECT_TRUE(DeleteFileIfEmpty(target(), temp(), 50, kNoLocks));
    EXPECT_FALSE(fs::exists(dir / "SAMPLE.KEY"));
    EXPECT_FALSE(tempExists());
}

// ---- a language directory swapped during the turn ----

// Another user swaps the language directory for a link to another installation's while a turn
// is in progress: everything after the turn's start happens in the directory that was locked.
struct DirectorySwap {
    fs::path language, other, moved;
    void swap() const {
        // The old directory must move away first to free its name for the link. A descriptor
        // already open on it still refers to it under its new name.
        fs::rename(language, moved);
        fs::create_directory_symlink(other, language);
    }
};
// The hooks set this back to null after use, so the swap happens once; a second one would try to
// rename the link onto the moved directory.
const DirectorySwap* gSwap = nullptr;

const platform::FileCalls kSwappingAtTheTargetsOpen = [] {
    platform::FileCalls calls = platform::SystemFileCalls();
    calls.openat = [](int dir, const char* name, int flags, mode_t mode) {
        const int fd = platform::SystemFileCalls().openat(dir, name, flags, mode);
        // The swap falls between the opening of the target and its deletion, so a deletion that
        // looked up the path again would end up in the other installation.
        if (gSwap != nullptr && std::string(name) == "SAMPLE.KEY") {
            gSwap->swap();
            gSwap = nullptr;
        }
        return fd;
    };
    return calls;
}();

const platform::FileCalls kAppendingAndSwappingBeforeTheRename = [] {
    platform::FileCalls calls = platform::SystemFileCalls();
    calls.renameat = [](int dir, const char* from, const char* to, unsigned flags) {
        if (gSwap != nullptr) {
            // Plays a program that appends a line after the target was read to its end. At this
            // moment the name still leads to the old file, and without O_CREAT a missing file
            // would make the write fail.
            const int out = ::openat(dir, to, O_WRONLY | O_APPEND);
            EXPECT_EQ(::write(out, "late\r\n", 6), 6);
            ::close(out);
            gSwap->swap();
            gSwap = nullptr;
        }
        return platform::SystemFileCalls().renameat(dir, from, to, flags);
    };
    return calls;
}();

class SwappedDirectory : public ::testing::Test {
protected:
    SwappedDirectory() {
        fs::create_directory(swap.language);
        fs::create_directory(swap.other);
        WriteFile(swap.other / "SAMPLE.KEY", "another installation's\r\n");
    }
    // swap is a member and goes with the fixture, so the pointer must not outlive it when a hook
    // never ran.
    ~SwappedDirectory() override { gSwap = nullptr; }
    std::string target() const { return dir.dos() + "LANG/SAMPLE.KEY"; }
    std::string temp() const { return dir.dos() + "LANG/$TMP$.KEY"; }
    TempDir dir;
    // Must be declared after dir, because members are initialized in that order and these paths
    // are built from it.
    DirectorySwap swap{dir / "LANG", dir / "OTHER", dir / "LANG.OLD"};
};

TEST_F(SwappedDirectory, AnEmptiedFileIsDeletedInTheDirectoryThatWasLocked) {
    WriteFile(swap.language / "SAMPLE.KEY", "");
    gSwap = &swap;
    EXPECT_TRUE(
        DeleteFileIfEmpty(target(), temp(), 5000, platform::SystemLock, kSwappingAtTheTargetsOpen));
    // After the swap, moved is the name of the directory that was locked, while LANG leads to the
    // other installation.
    EXPECT_FALSE(fs::exists(swap.moved / "SAMPLE.KEY"));
    EXPECT_EQ(ReadFile(swap.other / "SAMPLE.KEY"), "another installation's\r\n");
    EXPECT_FALSE(fs::exists(swap.moved / "$TMP$.KEY"));
    EXPECT_FALSE(fs::exists(swap.other / "$TMP$.KEY"));
}

TEST_F(SwappedDirectory, LateAppendsGoIntoTheNewFileOfTheDirectoryThatWasLocked) {
    WriteFile(swap.language / "SAMPLE.KEY", "old\r\n");
    int error = 0;
    auto r = FileReplacement::begin(target(), temp(), error, 5000, platform::SystemLock,
                                    kAppendingAndSwappingBeforeTheRename);
    ASSERT_TRUE(r);
    auto reader = r->readTarget();
    ASSERT_TRUE(reader);
    std::string line;
    while (reader->readLine(line)) r->writeLine(line + " new");
    const auto read = reader->stateReadToEnd();
    ASSERT_TRUE(read);
    // Set only after the reader has finished, so the state in read knows nothing of the line
    // appended during the commit.
    gSwap = &swap;
    EXPECT_TRUE(r->commit(error, read)) << error;
    // The reader saw the five bytes of "old\r\n", which became "old new\r\n". The six bytes
    // appended later are carried over as they are, without " new".
    EXPECT_EQ(ReadFile(swap.moved / "SAMPLE.KEY"), "old new\r\nlate\r\n");
    EXPECT_EQ(ReadFile(swap.other / "SAMPLE.KEY"), "another installation's\r\n");
    EXPECT_FALSE(fs::exists(swap.moved / "$TMP$.KEY"));
}

// Where the file system cannot exchange two names, the new file is renamed over the target,
// and a late append is still carried over.
const platform::FileCalls kNoExchange = [] {
    platform::FileCalls calls = platform::SystemFileCalls();
    calls.renameat = [](int dir, const char* from, const char* to, unsigned flags) {
        // renameat2 answers EINVAL where the file system does not support a flag, so commit has to
        // fall back on a plain rename.
        if (flags == RENAME_EXCHANGE) {
            errno = EINVAL;
            return -1;
        }
        // Appends at the last moment before the plain rename. After it the name leads to the new
        // file, so the late line can no longer be reached through the target's name.
        if (flags == 0) {
            const int out = ::openat(dir, to, O_WRONLY | O_APPEND);
            EXPECT_EQ(::write(out, "late\r\n", 6), 6);
            ::close(out);
        }
        return platform::SystemFileCalls().renameat(dir, from, to, flags);
    };
    return calls;
}();

TEST_F(Replacement, WithoutExchangeTheRenameTakesPlaceAndCarriesOverALateAppend) {
    WriteFile(dir / "SAMPLE.KEY", "old\r\n");
    auto r = Begin(target(), temp(), 5000, platform::SystemLock, kNoExchange);
    ASSERT_TRUE(r);
    auto reader = r->readTarget();
    ASSERT_TRUE(reader);
    std::string line;
    while (reader->readLine(line)) r->writeLine(line + " new");
    int error = 0;
    // The state at the end of reading tells commit which part of the old file has been dealt with;
    // what was added behind it is copied to the new one.
    EXPECT_TRUE(r->commit(error, reader->stateReadToEnd())) << error;
    EXPECT_EQ(ReadFile(dir / "SAMPLE.KEY"), "old new\r\nlate\r\n");
    EXPECT_FALSE(tempExists());
}

}  // namespace
