/*
 * Tests how HostPath turns a DOS path into a host path: the drive letter falls away, backslashes
 * become slashes, and components are looked up on disk without regard to case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/dos_files.h"
#include "support/test_support.h"

namespace {

using platform::HostPath;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(HostPath, MatchesExistingComponentsWithoutRegardToCaseAndUpperCasesNewOnes) {
    TempDir dir;
    WriteFile(dir / "Lang" / "sample.key", "");
    const std::string root = dir.path().string();
    struct Case {
        std::string dos, host;
    };
    // A missing directory does not end the conversion: nothing can be looked up below "nodir", so
    // both it and "new.key" come out in upper case. A separator at the end is kept.
    const Case cases[] = {
        {dir.dos() + "LANG\\SAMPLE.KEY", root + "/Lang/sample.key"},
        {dir.dos() + "lang/Sample.Key", root + "/Lang/sample.key"},
        {dir.dos() + "LANG\\", root + "/Lang/"},
        {dir.dos() + "LANG\\new.key", root + "/Lang/NEW.KEY"},
        {dir.dos() + "nodir\\new.key", root + "/NODIR/NEW.KEY"},
        {"C:" + dir.dos() + "LANG\\SAMPLE.KEY", root + "/Lang/sample.key"},
        {"c:\\", "/"},
        {"D:", "/"},
        {"\\\\", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(HostPath(c.dos), c.host) << c.dos;
}

TEST(HostPath, PrefersTheExactMatch) {
    TempDir dir;
    WriteFile(dir / "key.dat", "lower");
    WriteFile(dir / "KEY.DAT", "upper");
    WriteFile(dir / "Key.Dat", "mixed");
    // All three files would match without regard to case, so the spelling asked for has to decide.
    EXPECT_EQ(HostPath(dir.dos() + "KEY.DAT"), (dir / "KEY.DAT").string());
    EXPECT_EQ(HostPath(dir.dos() + "Key.Dat"), (dir / "Key.Dat").string());
    EXPECT_EQ(HostPath(dir.dos() + "key.dat"), (dir / "key.dat").string());
}

TEST(HostPath, KeepsARelativePathRelative) {
    EXPECT_EQ(HostPath("NO_SUCH_DIR_HERE\\x.key"), "NO_SUCH_DIR_HERE/X.KEY");
    EXPECT_EQ(HostPath(""), "");
}

}  // namespace
