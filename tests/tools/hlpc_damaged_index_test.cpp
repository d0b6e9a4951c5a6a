// hlpc decompile on a help file whose index holds keys that no source can hold (a byte outside
// 33 to 126, a "|", a key inside an earlier topic's record): it refuses the file instead of
// writing a source that compile would refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

int Hlpc(const std::string& command, const std::filesystem::path& from,
         const std::filesystem::path& to) {
    const std::string line = "'" + std::string(KEYEDIT_TOOLS_DIR) + "/hlpc' " + command + " '" +
                             from.string() + "' '" + to.string() + "' 2>/dev/null";
    return std::system(line.c_str());
}

std::string Record(const std::string& text) {
    std::string record(53, ' ');
    record[0] = static_cast<char>(text.size());
    record.replace(1, text.size(), text);
    return record;
}

TEST(HlpcDamagedIndex, AKeyInsideAnEarlierRecordIsRefused) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "in.hlp", Record("ANWENDER1.1 4 ANWENDER1.0") +
                                               Record("ANWENDER1.1 6 ") + Record("@#@ 8 ") +
                                               Record("one") + Record("") + Record("two") +
                                               Record(""));
    EXPECT_EQ(Hlpc("decompile", dir / "in.hlp", dir / "out.txt"), 1 << 8);
}

TEST(HlpcDamagedIndex, AKeyNoSourceCanHoldIsRefused) {
    for (const std::string& key :
         {std::string("AN\xE9WENDER1.1"), std::string("A|B"), std::string("AN\x01")}) {
        testsupport::TempDir dir;
        testsupport::WriteFile(
            dir / "in.hlp", Record(key + " 3 ") + Record("@#@ 5 ") + Record("text") + Record(""));
        EXPECT_EQ(Hlpc("decompile", dir / "in.hlp", dir / "out.txt"), 1 << 8) << key;
        // A valid key in the same layout decompiles, and its source compiles again.
        testsupport::WriteFile(dir / "ok.hlp", Record("ANWENDER1.1 3 ") + Record("@#@ 5 ") +
                                                   Record("text") + Record(""));
        ASSERT_EQ(Hlpc("decompile", dir / "ok.hlp", dir / "ok.txt"), 0);
        EXPECT_EQ(Hlpc("compile", dir / "ok.txt", dir / "again.hlp"), 0);
    }
}

}  // namespace
