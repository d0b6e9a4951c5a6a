// The generated demo installation holds what the start-up and the key file screens look for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

const fs::path kDemo = KEYEDIT_DEMO_DIR;

// The lines of a DOS text file; fails the test on a line that does not end in CR LF.
std::vector<std::string> DosLines(const fs::path& file) {
    const std::string text = ReadFile(file);
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << file << ": a line without CR LF";
        // EXPECT only records the failure, so the loop must stop here: npos + 2 would wrap to 1
        // and scan the text again without end.
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(DemoInstallation, ConfigurationNamesTheThreeDirectories) {
    const std::vector<std::string> lines = DosLines(kDemo / "MORV.CFG");
    for (const std::string setting : {"PATHLANGUAGE=", "PATHMACROS=", "PATHLOGO="}) {
        bool found = false;
        // A setting counts only at the very start of a line. Every line that matches is checked,
        // so a repeated setting must name a directory each time.
        for (const std::string& line : lines)
            if (line.rfind(setting, 0) == 0) {
                found = true;
                EXPECT_TRUE(fs::is_directory(kDemo / line.substr(setting.size()))) << line;
            }
        EXPECT_TRUE(found) << setting;
    }
}

TEST(DemoInstallation, LanguageDirectoryHoldsMessageAndKeyFiles) {
    const fs::path language = kDemo / "LANGUAGE";
    for (const std::string name : {"UTILS.MSG", "STANDARD.MSG"}) {
        // Must come before the size check, since file_size throws for a missing file.
        ASSERT_TRUE(fs::exists(language / name)) << name;
        // Message n starts at byte (n - 1) * 62, so a remainder would mean an incomplete last
        // record.
        EXPECT_EQ(fs::file_size(language / name) % 62, 0u) << name;
    }
    int keyFiles = 0;
    for (const auto& entry : fs::directory_iterator(language)) {
        if (entry.path().extension() != ".KEY") continue;
        ++keyFiles;
        const std::vector<std::string> lines = DosLines(entry.path());
        EXPECT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            // Stops the test on a wrong length, because the column check below indexes up to
            // line[184].
            ASSERT_EQ(line.size(), 185u) << entry.path() << ": " << line;
            // Columns count from 1. The separators enclose fields of 8, 8, 80 and 80 characters,
            // for example columns 6 to 13 between 5 and 14.
            for (const size_t column : {5, 14, 23, 104, 185})
                EXPECT_EQ(line[column - 1], '|') << entry.path() << " column " << column;
        }
    }
    // Without this count, a directory with no key files would pass, as the loop would check
    // nothing.
    EXPECT_GE(keyFiles, 2);
}

TEST(DemoInstallation, LogoDirectoryOffersFilesOfExactly3076Bytes) {
    int offered = 0, others = 0;
    // The conditional yields the counter itself, not a copy, so the increment reaches the chosen
    // one.
    for (const auto& entry : fs::directory_iterator(kDemo / "LOGO"))
        ++(fs::file_size(entry.path()) == 3076 ? offered : others);
    EXPECT_GE(offered, 2);
    // At least one file of another size must be there, so that a choice by size has something to
    // leave out.
    EXPECT_GE(others, 1);
}

}  // namespace
