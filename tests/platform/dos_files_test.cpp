/*
 * Tests reading fixed-size records by position, creating a file that is not there yet, and asking
 * whether a file exists. The files lie in temporary directories and are addressed by DOS paths
 * whose case may differ from the name on disk, while the results are checked through host paths.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/files/dos_files.h"
#include "platform/files/fatal.h"
#include "support/test_support.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
namespace fs = std::filesystem;

TEST(RecordFile, ReadsWholeRecordsByPosition) {
    TempDir dir;
    // Ten bytes at a record size of 4 give record 0 (bytes 0 to 3), record 1 (bytes 4 to 7) and a
    // rest of two bytes.
    WriteFile(dir / "utils.msg", std::string(4, 'a') + std::string(4, 'b') + "cc");
    auto file = platform::RecordFile::open(dir.dos() + "UTILS.MSG", 4);
    ASSERT_TRUE(file);
    std::array<uint8_t, 4> record{};
    ASSERT_TRUE(file->read(1, record.data()));
    EXPECT_EQ(std::string(record.begin(), record.end()), "bbbb");
    ASSERT_TRUE(file->read(0, record.data()));
    EXPECT_EQ(std::string(record.begin(), record.end()), "aaaa");
    EXPECT_FALSE(file->read(2, record.data()));  // only two of its four bytes are there
    EXPECT_FALSE(file->read(3, record.data()));
    EXPECT_FALSE(file->read(-1, record.data()));
    // Four times this position does not fit into 64 bits, so it has to be refused before it
    // becomes a byte offset.
    EXPECT_FALSE(file->read(INT64_MAX, record.data()));
}

TEST(RecordFile, OpensOnlyRegularFiles) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "P.MSG").c_str(), 0644), 0);
    // A plain blocking open of a FIFO for reading waits for a writer, which would hang the test
    // here.
    EXPECT_FALSE(platform::RecordFile::open(dir.dos() + "P.MSG", 62));
    EXPECT_FALSE(platform::RecordFile::open(dir.dos() + "NONE.MSG", 62));
}

bool Ensure(const std::string& dosPath, bool expectCreated = false) {
    int error = 0;
    // Starts as the opposite of what is expected, so the check below passes only if
    // EnsureFileExists sets the flag, even when it fails.
    bool created = !expectCreated;
    const bool exists =
        platform::EnsureFileExists(dosPath, error, platform::SystemFileCalls(), &created);
    EXPECT_EQ(error == 0, exists);
    EXPECT_EQ(created, expectCreated) << dosPath;
    return exists;
}

TEST(WholeFiles, EnsureFileExistsCreatesAnEmptyFileAndNeverEmptiesOne) {
    TempDir dir;
    EXPECT_TRUE(Ensure(dir.dos() + "new.key", true));
    EXPECT_EQ(ReadFile(dir / "NEW.KEY"), "");
    WriteFile(dir / "OLD.KEY", "lines");
    EXPECT_TRUE(Ensure(dir.dos() + "old.key"));
    EXPECT_EQ(ReadFile(dir / "OLD.KEY"), "lines");
    fs::create_symlink(dir / "NOWHERE", dir / "LINK.KEY");
    EXPECT_FALSE(Ensure(dir.dos() + "LINK.KEY"));
    // Creating the file through the dangling link would have made NOWHERE.
    EXPECT_FALSE(fs::exists(dir / "NOWHERE"));
    // The reason is what stands at the name, not what the link leads to.
    int error = 0;
    EXPECT_FALSE(platform::EnsureFileExists(dir.dos() + "LINK.KEY", error));
    EXPECT_EQ(error, EEXIST);
    fs::create_directory(dir / "SUB.KEY");
    EXPECT_FALSE(Ensure(dir.dos() + "SUB.KEY"));
}

TEST(WholeFiles, FileExistsFindsAFileInAnyCaseAndNoDirectory) {
    TempDir dir;
    WriteFile(dir / "DUMP1.SCR", "x");
    EXPECT_TRUE(platform::FileExists(dir.dos() + "Dump1.Scr"));
    EXPECT_FALSE(platform::FileExists(dir.dos()));  // a directory is no file
    EXPECT_FALSE(platform::FileExists(dir.dos() + "NODIR\\X"));
}

}  // namespace
