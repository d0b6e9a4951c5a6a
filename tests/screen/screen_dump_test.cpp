#include "screen/screen_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/message_file.h"
#include "screen/messages.h"
#include "screen/video.h"
#include "support/test_support.h"

namespace {

using namespace screen;
namespace fs = std::filesystem;

// A screen with a distinct character and attribute in every cell, and an installation
// directory with a program message file that holds message 673.
class DumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                PutCell(f.s, static_cast<uint8_t>(c + r), static_cast<uint8_t>(c * 3 + r), c, r);
        f.values.installationDirectory = dir.dos();
        screentest::WriteMessageFile(dir / "UTILS.MSG",
                                     {{673, "Cannot write the screen dump"}, {676, "Dump written:"}});
        SetMessageFile(f.s, dir.dos() + "UTILS.MSG");
    }
    std::string Page() const {
        const uint8_t* m = f.pc().memory();
        return std::string(reinterpret_cast<const char*>(m), kDumpFileSize);
    }
    // The page with the text in the message line (row 25, columns 1 to 50).
    std::string WithMessageLine(std::string page, const std::string& text) const {
        const std::string shown = (" " + text).substr(0, 50);
        for (size_t i = 0; i < 50; ++i) {
            page[24 * 160 + i * 2] = i < shown.size() ? shown[i] : ' ';
            page[24 * 160 + i * 2 + 1] = static_cast<char>(f.s.colours[StatusLineText]);
        }
        return page;
    }
    // Dumps the screen; the page as it was before.
    std::string Dump() {
        const std::string before = Page();
        DumpScreen(f.s);
        return before;
    }
    std::vector<fs::path> Files(const fs::path& where) const {
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(where)) files.push_back(e.path());
        return files;
    }
    testsupport::TempDir dir;
    screentest::ScreenFixture f;
};

TEST_F(DumpTest, FileIsTheImageOfTheScreenAndTheMessageLineNamesIt) {
    const std::string before = Dump();
    const std::string image = testsupport::ReadFile(dir / "DUMP0001.SCR");
    ASSERT_EQ(image.size(), 4000u);
    EXPECT_EQ(image, before);
    // Cell (c, r) at ((r - 1) * 80 + (c - 1)) * 2, character first.
    EXPECT_EQ(static_cast<uint8_t>(image[((12 - 1) * 80 + (7 - 1)) * 2]), 7 + 12);
    EXPECT_EQ(static_cast<uint8_t>(image[((12 - 1) * 80 + (7 - 1)) * 2 + 1]), 7 * 3 + 12);
    // Only the message line changed: it names the file.
    EXPECT_EQ(Page(), WithMessageLine(before, "Dump written: DUMP0001.SCR"));
    EXPECT_TRUE(f.term.tones.empty());
}

TEST_F(DumpTest, NumbersCountUpAndAttributesAreKept) {
    Dump();
    const std::string second = Dump();
    EXPECT_EQ(testsupport::ReadFile(dir / "DUMP0002.SCR"), second);
    // A highlight bar lives only in the attribute bytes.
    FillRowAttr(f.s, 5, 10, 70, 0x70);
    const std::string third = Dump();
    EXPECT_EQ(testsupport::ReadFile(dir / "DUMP0003.SCR"), third);
    EXPECT_NE(third, testsupport::ReadFile(dir / "DUMP0002.SCR"));
    EXPECT_EQ(f.s.dumpCounter, 3);
}

TEST_F(DumpTest, ANewRunOverwritesTheDumpsOfTheLastOne) {
    testsupport::WriteFile(dir / "DUMP0001.SCR", std::string(9000, 'x'));
    InitScreenLibrary(f.s);
    const std::string before = Dump();
    EXPECT_EQ(testsupport::ReadFile(dir / "DUMP0001.SCR"), before);
}

TEST(DumpFileName, FourDigitsAtLeast) {
    EXPECT_EQ(DumpFileName("C:\\KELVOR\\", 1), "C:\\KELVOR\\DUMP0001.SCR");
    EXPECT_EQ(DumpFileName("C:\\KELVOR\\", 12), "C:\\KELVOR\\DUMP0012.SCR");
    EXPECT_EQ(DumpFileName("C:\\KELVOR\\", 9999), "C:\\KELVOR\\DUMP9999.SCR");
    EXPECT_EQ(DumpFileName("C:\\KELVOR\\", 10000), "C:\\KELVOR\\DUMP10000.SCR");
    EXPECT_EQ(DumpFileName("", 32767), "DUMP32767.SCR");
}

TEST_F(DumpTest, ALongInstallationDirectoryIsNeverCut) {
    // Cut to 80 characters, the dump's name would be the user's file beside the directory.
    const std::string prefix = dir.dos();
    ASSERT_LT(prefix.size(), 70u);
    const std::string userFile(80 - prefix.size(), 'u');
    testsupport::WriteFile(dir / userFile, "user data");
    const std::string deep = userFile + "-install";
    fs::create_directories(dir / deep);
    f.values.installationDirectory = prefix + deep + "\\";
    const std::string before = Dump();
    EXPECT_EQ(testsupport::ReadFile(dir / deep / "DUMP0001.SCR"), before);
    EXPECT_EQ(testsupport::ReadFile(dir / userFile), "user data");
}

struct FailureCase {
    const char* name;
    bool dumpIsDirectory;  // else the installation directory is missing
    const char* reason;
};

class DumpFailureTest : public DumpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DumpFailureTest, AlarmAndMessageAndTheRunGoesOn) {
    if (GetParam().dumpIsDirectory)
        fs::create_directories(dir / "DUMP0001.SCR");
    else
        f.values.installationDirectory = dir.dos() + "gone\\";
    const std::string before = Dump();

    EXPECT_EQ(f.s.dumpCounter, 1);  // raised all the same: the next dump is number 2
    EXPECT_FALSE(f.term.tones.empty()) << "the alarm";
    // Only the message line changed: the message with the reason, cut to the line.
    EXPECT_EQ(Page(), WithMessageLine(before, std::string("Cannot write the screen dump: ") +
                                                  GetParam().reason));
    EXPECT_EQ(f.pc().textAttr, f.s.colours[NormalText]);

    if (GetParam().dumpIsDirectory) {
        const std::string second = Dump();
        EXPECT_EQ(testsupport::ReadFile(dir / "DUMP0002.SCR"), second);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DumpFailureTest,
                         ::testing::Values(FailureCase{"DumpNameIsADirectory", true, "Is a directory"},
                                           FailureCase{"NoInstallationDirectory", false,
                                                       "No such file or directory"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
