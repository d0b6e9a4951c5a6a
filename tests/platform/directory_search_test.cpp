/*
 * Checks directory searches by DOS rules: which names a pattern selects, and which attribute, time
 * and size FindFiles reports for what it finds. MatchesDosPattern is tested alone with a table.
 * The other tests build real files, directories, FIFOs and links in a temporary directory, search
 * it through its DOS path and compare the result by name, so the order of the listing plays no
 * part. Names are expected just as they stand on disk, in whatever case.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/files/dos_files.h"
#include "support/test_support.h"

namespace {

using platform::DirectoryEntry;
using platform::FindFiles;
using platform::MatchesDosPattern;
using testsupport::TempDir;
using testsupport::WriteFile;
namespace fs = std::filesystem;

TEST(DosPattern, MatchesByNameAndExtensionParts) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // The last dot divides a name: "MY.FILE.KEY" has the extension KEY. "LOGO" and the pattern
    // "LOGO." both have an empty extension and therefore match.
    const Case cases[] = {
        {"AB.KEY", "*.KEY", true},
        {"ab.key", "*.KEY", true},
        {"AB.KEYS", "*.KEY", false},
        {"AB.KE", "*.KEY", false},
        {"AB", "*.KEY", false},
        {"AB", "*.*", true},
        {"AB.TXT", "*.*", true},
        {".hidden", "*.*", true},
        {"AB", "*", true},
        {"AB.KEY", "*", false},  // no extension in the pattern: only names without one
        {"AB.KEY", "A*.KEY", true},
        {"BA.KEY", "A*.KEY", false},
        {"ABC.KEY", "*C.KEY", true},  // "*" takes the rest of the name part
        {"ABD.KEY", "*C.KEY", true},
        {"AB.KEY", "A?.KEY", true},
        {"A.KEY", "A?.KEY", true},  // "?" also stands for the padding after the end
        {"ABC.KEY", "A?.KEY", false},
        {"A.KEY", "?.?EY", true},
        {"DUMP12.SCR", "DUMP*.SCR", true},
        {"LOGO1.LGO", "*.L?O", true},
        {"LOGO1.LO", "*.L?O", false},
        {"LOGO", "LOGO.", true},
        {"LOGO.X", "LOGO.", false},
        {"MY.FILE.KEY", "*.KEY", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

std::map<std::string, DirectoryEntry> ByName(const std::vector<DirectoryEntry>& entries) {
    std::map<std::string, DirectoryEntry> byName;
    for (const DirectoryEntry& e : entries) byName[e.name] = e;
    // Two entries of the same name would share one map element, so a smaller map gives away a
    // duplicate in the listing.
    EXPECT_EQ(byName.size(), entries.size());
    return byName;
}

TEST(FindFiles, ReportsNameAttributeTimeAndSize) {
    TempDir dir;
    WriteFile(dir / "one.key", "12345");
    WriteFile(dir / "TWO.KEY", "");
    WriteFile(dir / ".hid.key", "x");
    fs::create_directory(dir / "SUB.KEY");
    WriteFile(dir / "note.txt", "x");
    std::tm when{};
    // A tm counts years from 1900 and months from 0, so 94 and 2 mean March 1994, expected below
    // as year 1994 and month 3.
    when.tm_year = 94, when.tm_mon = 2, when.tm_mday = 5, when.tm_hour = 9, when.tm_min = 5;
    // With -1 mktime works out itself whether daylight saving applies, so nine o'clock local time
    // is still nine when it is converted back.
    when.tm_sec = 30, when.tm_isdst = -1;
    const utimbuf times{mktime(&when), mktime(&when)};
    // This has to come after the file is written, since writing sets the modification time to the
    // present.
    ASSERT_EQ(utime((dir / "one.key").c_str(), &times), 0);

    auto found = ByName(FindFiles(dir.dos(), "*.KEY", 63));
    // Only note.txt is left out, by its extension. The test must stop on a wrong count, because
    // operator[] below would quietly add a default entry for a missing name.
    ASSERT_EQ(found.size(), 4u);
    const DirectoryEntry& one = found["one.key"];
    EXPECT_EQ(one.attribute, platform::kArchive);
    EXPECT_EQ(one.size, 5);
    EXPECT_EQ(one.year, 1994);
    EXPECT_EQ(one.month, 3);
    EXPECT_EQ(one.day, 5);
    EXPECT_EQ(one.hour, 9);
    EXPECT_EQ(one.minute, 5);
    EXPECT_EQ(one.second, 30);
    EXPECT_EQ(found["TWO.KEY"].size, 0);
    EXPECT_EQ(found[".hid.key"].attribute, platform::kArchive | platform::kHidden);
    EXPECT_EQ(found["SUB.KEY"].attribute, platform::kDirectory);
    // A directory counts as 0 bytes, whatever size the host's file system gives it.
    EXPECT_EQ(found["SUB.KEY"].size, 0);
}

TEST(FindFiles, TheMaskLeavesOutHiddenEntriesAndDirectories) {
    TempDir dir;
    WriteFile(dir / "A.KEY", "");
    WriteFile(dir / ".B.KEY", "");
    fs::create_directory(dir / "C.KEY");
    fs::create_directory(dir / ".D.KEY");
    struct Case {
        uint8_t mask;
        std::set<std::string> names;
    };
    // The mask adds to the plain files instead of selecting among them: 0 already finds A.KEY, and
    // kReadOnly and kArchive change nothing. ".D.KEY" is both hidden and a directory, so neither
    // kHidden nor kDirectory alone brings it in.
    const Case cases[] = {
        {0, {"A.KEY"}},
        {platform::kReadOnly | platform::kArchive, {"A.KEY"}},
        {platform::kHidden, {"A.KEY", ".B.KEY"}},
        {platform::kDirectory, {"A.KEY", "C.KEY"}},
        {63, {"A.KEY", ".B.KEY", "C.KEY", ".D.KEY"}},
    };
    for (const Case& c : cases) {
        std::set<std::string> names;
        for (const DirectoryEntry& e : FindFiles(dir.dos(), "*.*", c.mask)) names.insert(e.name);
        EXPECT_EQ(names, c.names) << "mask " << int(c.mask);
    }
}

// Root may write every file, so as root the search runs in a child under another user.
TEST(FindFiles, ReadOnlyIsWhatTheUserCannotWrite) {
    TempDir dir;
    WriteFile(dir / "RO.KEY", "");
    WriteFile(dir / "RW.KEY", "");
    // The child's user must be able to enter and list the directory, whatever mode it was created
    // with.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((dir / "RO.KEY").c_str(), 0444), 0);
    // The child's user does not own this file, so it needs the write bit for others to see it
    // without kReadOnly.
    ASSERT_EQ(chmod((dir / "RW.KEY").c_str(), 0666), 0);
    const auto attributesRight = [&] {
        auto found = ByName(FindFiles(dir.dos(), "*.KEY", 0));
        return found["RO.KEY"].attribute == (platform::kArchive | platform::kReadOnly) &&
               found["RW.KEY"].attribute == platform::kArchive;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(attributesRight());
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group must go first: once setuid has given up root, setgid is no longer permitted.
        // If either call fails, the child reports failure instead of searching as root.
        const bool right = setgid(65534) == 0 && setuid(65534) == 0 && attributesRight();
        // Returning instead would let the child carry on with the remaining tests beside its
        // parent.
        _exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(FindFiles, NeverReportsFifosDevicesOrLinksToThem) {
    TempDir dir;
    WriteFile(dir / "REAL.KEY", "abc");
    ASSERT_EQ(mkfifo((dir / "PIPE.KEY").c_str(), 0644), 0);
    fs::create_symlink(dir / "PIPE.KEY", dir / "TOPIPE.KEY");
    fs::create_symlink(dir / "REAL.KEY", dir / "TOREAL.KEY");
    fs::create_symlink(dir / "GONE", dir / "BROKEN.KEY");
    fs::create_symlink("/dev/null", dir / "NULL.KEY");
    // Six names match the pattern. PIPE.KEY, TOPIPE.KEY and NULL.KEY lead to a FIFO or a device
    // and BROKEN.KEY to nothing, which leaves two.
    auto found = ByName(FindFiles(dir.dos(), "*.KEY", 63));
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(found.count("REAL.KEY"));
    EXPECT_EQ(found["TOREAL.KEY"].size, 3);  // a link to a file counts as the file
}

TEST(FindFiles, FindsTheDirectoryWithoutRegardToCaseAndNothingWhereThereIsNone) {
    TempDir dir;
    WriteFile(dir / "Lang" / "x.key", "");
    EXPECT_EQ(FindFiles(dir.dos() + "LANG\\", "*.KEY", 63).size(), 1u);
    EXPECT_TRUE(FindFiles(dir.dos() + "NONE\\", "*.*", 63).empty());
    // A file where the directory should be gives an empty result, just like a missing directory.
    EXPECT_TRUE(FindFiles(dir.dos() + "Lang\\x.key", "*.*", 63).empty());
}

}  // namespace
