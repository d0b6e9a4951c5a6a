#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/dos_files.h"
#include "platform/fatal.h"
#include "support/test_support.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
namespace fs = std::filesystem;

TEST(RecordFile, ReadsWholeRecordsByPosition) {
    TempDir dir;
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
    EXPECT_FALSE(file->read(INT64_MAX, record.data()));
}

TEST(RecordFile, OpensOnlyRegularFiles) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "P.MSG").c_str(), 0644), 0);
    EXPECT_FALSE(platform::RecordFile::open(dir.dos() + "P.MSG", 62));
    EXPECT_FALSE(platform::RecordFile::open(dir.dos() + "NONE.MSG", 62));
}

bool WriteWhole(const std::string& dosPath, const std::string& bytes) {
    int error = 0;
    const bool written = platform::WriteWholeFile(dosPath, bytes, error);
    EXPECT_EQ(error == 0, written);
    return written;
}

bool Ensure(const std::string& dosPath) {
    int error = 0;
    const bool exists = platform::EnsureFileExists(dosPath, error);
    EXPECT_EQ(error == 0, exists);
    return exists;
}

TEST(WholeFiles, AWriteIsNeverRedirectedByASymbolicLink) {
    TempDir dir;
    WriteFile(dir / "PRECIOUS", "keep");
    fs::create_symlink(dir / "PRECIOUS", dir / "DUMP1.SCR");
    EXPECT_FALSE(WriteWhole(dir.dos() + "DUMP1.SCR", "dump"));
    EXPECT_EQ(ReadFile(dir / "PRECIOUS"), "keep");
}

TEST(WholeFiles, EnsureFileExistsCreatesAnEmptyFileAndNeverEmptiesOne) {
    TempDir dir;
    EXPECT_TRUE(Ensure(dir.dos() + "new.key"));
    EXPECT_EQ(ReadFile(dir / "NEW.KEY"), "");
    WriteFile(dir / "OLD.KEY", "lines");
    EXPECT_TRUE(Ensure(dir.dos() + "old.key"));
    EXPECT_EQ(ReadFile(dir / "OLD.KEY"), "lines");
    fs::create_symlink(dir / "NOWHERE", dir / "LINK.KEY");
    EXPECT_FALSE(Ensure(dir.dos() + "LINK.KEY"));
    EXPECT_FALSE(fs::exists(dir / "NOWHERE"));
    fs::create_directory(dir / "SUB.KEY");
    EXPECT_FALSE(Ensure(dir.dos() + "SUB.KEY"));
}

TEST(WholeFiles, WriteExistDeleteRename) {
    TempDir dir;
    ASSERT_TRUE(WriteWhole(dir.dos() + "dump1.scr", std::string("\0\x01z", 3)));
    EXPECT_EQ(ReadFile(dir / "DUMP1.SCR"), std::string("\0\x01z", 3));
    EXPECT_TRUE(platform::FileExists(dir.dos() + "Dump1.Scr"));
    EXPECT_FALSE(platform::FileExists(dir.dos()));  // a directory is no file
    EXPECT_FALSE(WriteWhole(dir.dos() + "NODIR\\X", "x"));

    platform::RenameFile(dir.dos() + "DUMP1.SCR", dir.dos() + "other.scr");
    EXPECT_EQ(ReadFile(dir / "OTHER.SCR"), std::string("\0\x01z", 3));
    WriteFile(dir / "TAKEN", "keep");
    EXPECT_THROW(platform::RenameFile(dir.dos() + "OTHER.SCR", dir.dos() + "taken"),
                 platform::FatalError);
    EXPECT_EQ(ReadFile(dir / "TAKEN"), "keep");

    platform::DeleteFile(dir.dos() + "other.scr");
    EXPECT_FALSE(fs::exists(dir / "OTHER.SCR"));
    try {
        platform::DeleteFile(dir.dos() + "OTHER.SCR");
        FAIL() << "no fatal error";
    } catch (const platform::FatalError& e) {
        EXPECT_EQ(e.errorNumber(), ENOENT);
    }
}

}  // namespace
