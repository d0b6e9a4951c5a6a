// A whole file put in place under its name: whatever stood there is replaced, never written into.
#include "platform/files/whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/dos_files.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// directory_iterator gives entries in no set order, so the names are sorted to compare with a
// fixed list. A temporary file left behind would show here as an extra name.
std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// error starts at -1, so a call that never set it would fail the caller's comparison with 0 or an
// errno value. The check inside ties both answers together: true has to come with 0.
int Replace(const std::string& dosPath, const std::string& bytes) {
    int error = -1;
    const bool replaced =
        platform::ReplaceWholeFile(platform::HostPath(dosPath), bytes, 0666, error);
    EXPECT_EQ(replaced, error == 0);
    return error;
}

TEST(ReplaceWholeFile, ANewFileOrTheOneOfThatNameInAnyCase) {
    TempDir dir;
    EXPECT_EQ(Replace(dir.dos() + "dump1.scr", std::string("\0\x01z", 3)), 0);
    EXPECT_EQ(ReadFile(dir / "DUMP1.SCR"), std::string("\0\x01z", 3));
    // The old text has 16 characters and the new one 3, so an old tail left in place would show.
    WriteFile(dir / "Dump2.Scr", "older and longer");
    EXPECT_EQ(Replace(dir.dos() + "DUMP2.SCR", "new"), 0);
    EXPECT_EQ(ReadFile(dir / "Dump2.Scr"), "new");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"DUMP1.SCR", "Dump2.Scr"}));
}

TEST(ReplaceWholeFile, OtherNamesOfTheFileAndTheTargetOfALinkKeepTheirBytes) {
    TempDir dir;
    WriteFile(dir / "T8.KEY", "lines");
    fs::create_hard_link(dir / "T8.KEY", dir / "DUMP2.SCR");
    WriteFile(dir / "PRECIOUS", "keep");
    fs::create_symlink(dir / "PRECIOUS", dir / "DUMP1.SCR");
    EXPECT_EQ(Replace(dir.dos() + "DUMP1.SCR", "dump"), 0);
    EXPECT_EQ(Replace(dir.dos() + "DUMP2.SCR", "dump"), 0);
    EXPECT_EQ(ReadFile(dir / "T8.KEY"), "lines");
    // Both names shared one file before; a count of 1 shows that DUMP2.SCR now stands for another
    // file.
    EXPECT_EQ(fs::hard_link_count(dir / "T8.KEY"), 1u);
    EXPECT_EQ(ReadFile(dir / "PRECIOUS"), "keep");
    // symlink_status looks at the name itself; status would follow a link to PRECIOUS and report a
    // regular file either way.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "DUMP1.SCR")));
    EXPECT_EQ(ReadFile(dir / "DUMP2.SCR"), "dump");
}

// Names beside the target that are taken (by a planted link, say) are left alone.
TEST(ReplaceWholeFile, ATakenNameBesideTheTargetIsPassedOver) {
    TempDir dir;
    WriteFile(dir / "PRECIOUS", "keep");
    // For process 42 the two taken names are DUMP1.SCR.42.0 and DUMP1.SCR.42.1.
    const std::string stem = "DUMP1.SCR." + std::to_string(::getpid()) + ".";
    fs::create_symlink(dir / "PRECIOUS", dir / (stem + "0"));
    WriteFile(dir / (stem + "1"), "someone else's");
    EXPECT_EQ(Replace(dir.dos() + "DUMP1.SCR", "dump"), 0);
    EXPECT_EQ(ReadFile(dir / "DUMP1.SCR"), "dump");
    EXPECT_EQ(ReadFile(dir / "PRECIOUS"), "keep");
    EXPECT_EQ(ReadFile(dir / (stem + "1")), "someone else's");
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"DUMP1.SCR", stem + "0", stem + "1", "PRECIOUS"}));
}

TEST(ReplaceWholeFile, AFailureSaysWhyAndLeavesNothingBehind) {
    TempDir dir;
    fs::create_directory(dir / "DUMP1.SCR");
    // A directory under the target name is refused with EISDIR, and the name list then shows that
    // no temporary file stayed beside it.
    EXPECT_EQ(Replace(dir.dos() + "DUMP1.SCR", "dump"), EISDIR);
    EXPECT_TRUE(fs::is_empty(dir / "DUMP1.SCR"));
    EXPECT_EQ(Names(dir), std::vector<std::string>{"DUMP1.SCR"});
    EXPECT_EQ(Replace(dir.dos() + "GONE\\DUMP1.SCR", "dump"), ENOENT);
}

}  // namespace
