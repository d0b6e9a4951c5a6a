#include "screen/screen_dump.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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
// A dump leaves the screen as it was; only a dump that cannot be written shows a message.
class DumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                PutCell(f.s, static_cast<uint8_t>(c + r), static_cast<uint8_t>(c * 3 + r), c, r);
        f.values.installationDirectory = dir.dos();
        screentest::WriteMessageFile(dir / "UTILS.MSG", {{673, "Cannot write the screen dump"}});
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
    // The names in the installation directory, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    testsupport::TempDir dir;
    screentest::ScreenFixture f;
};

TEST_F(DumpTest, FileIsTheImageOfTheScreenAndTheScreenStaysAsItWas) {
    const std::string before = Dump();
    const std::string image = testsupport::ReadFile(dir / "DUMP0001.SCR");
    ASSERT_EQ(image.size(), 4000u);
    EXPECT_EQ(image, before);
    // Cell (c, r) at ((r - 1) * 80 + (c - 1)) * 2, character first.
    EXPECT_EQ(static_cast<uint8_t>(image[((12 - 1) * 80 + (7 - 1)) * 2]), 7 + 12);
    EXPECT_EQ(static_cast<uint8_t>(image[((12 - 1) * 80 + (7 - 1)) * 2 + 1]), 7 * 3 + 12);
    EXPECT_EQ(Page(), before);
    EXPECT_TRUE(f.term.tones.empty());
    EXPECT_EQ(f.s.dumpsWritten, std::vector<int16_t>{1});  // named when the program ends
    EXPECT_EQ(Names(), (std::vector<std::string>{"DUMP0001.SCR", "UTILS.MSG"}));
}

TEST_F(DumpTest, NumbersCountUpAndAttributesAreKept) {
    Dump();
    const std::string second = Dump();
    EXPECT_EQ(testsupport::ReadFile(dir / "DUMP0002.SCR"), second);
    // Nothing changed between the two: the same bytes.
    EXPECT_EQ(testsupport::ReadFile(dir / "DUMP0001.SCR"), second);
    // A highlight bar lives only in the attribute bytes.
    FillRowAttr(f.s, 5, 10, 70, 0x70);
    const std::string third = Dump();
    EXPECT_EQ(testsupport::ReadFile(dir / "DUMP0003.SCR"), third);
    EXPECT_NE(third, testsupport::ReadFile(dir / "DUMP0002.SCR"));
    EXPECT_EQ(f.s.dumpCounter, 3);
    EXPECT_EQ(f.s.dumpsWritten, (std::vector<int16_t>{1, 2, 3}));
}

// Whatever an earlier run's dump name has become, the dump is a new file under that name: a file
// that another name also names, or the file a symbolic link leads to, keeps its bytes.
TEST_F(DumpTest, ADumpReplacesTheFileAtItsNameAndNeverWritesIntoAnother) {
    testsupport::WriteFile(dir / "T8.KEY", "a key file's lines\r\n");
    fs::create_hard_link(dir / "T8.KEY", dir / "DUMP0002.SCR");
    testsupport::WriteFile(dir / "PRECIOUS", "keep");
    fs::create_symlink(dir / "PRECIOUS", dir / "DUMP0001.SCR");
    Dump();
    const std::string second = Dump();
    EXPECT_EQ(testsupport::ReadFile(dir / "T8.KEY"), "a key file's lines\r\n");
    EXPECT_EQ(fs::hard_link_count(dir / "T8.KEY"), 1u);
    EXPECT_EQ(testsupport::ReadFile(dir / "PRECIOUS"), "keep");
    EXPECT_FALSE(fs::is_symlink(dir / "DUMP0001.SCR"));
    EXPECT_EQ(testsupport::ReadFile(dir / "DUMP0001.SCR"), second);
    EXPECT_EQ(testsupport::ReadFile(dir / "DUMP0002.SCR"), second);
    EXPECT_EQ(Names(), (std::vector<std::string>{"DUMP0001.SCR", "DUMP0002.SCR", "PRECIOUS",
                                                 "T8.KEY", "UTILS.MSG"}));
    EXPECT_TRUE(f.term.tones.empty());
}

// A new file for its writer alone, or less as the umask says, whatever the replaced one had: a
// dump shows whatever the screen showed, the lines of a private key file too.
TEST_F(DumpTest, TheNewFileIsForItsWriterAlone) {
    const std::vector<std::pair<mode_t, mode_t>> maskAndMode = {
        {0, 0600}, {022, 0600}, {077, 0600}, {0277, 0400}};
    for (const auto& [umask, mode] : maskAndMode) {
        testsupport::WriteFile(dir / "DUMP0001.SCR", "old");
        fs::permissions(dir / "DUMP0001.SCR", fs::perms::all);
        f.s.dumpCounter = 0;
        const mode_t mask = ::umask(umask);
        Dump();
        ::umask(mask);
        struct stat st {};
        ASSERT_EQ(::stat((dir / "DUMP0001.SCR").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << "umask " << std::oct << umask;
    }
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
    EXPECT_TRUE(f.s.dumpsWritten.empty());
    EXPECT_FALSE(f.term.tones.empty()) << "the alarm";
    // Only the message line changed: the message with the reason, cut to the line.
    EXPECT_EQ(Page(), WithMessageLine(before, std::string("Cannot write the screen dump: ") +
                                                  GetParam().reason));
    EXPECT_EQ(f.pc().textAttr, f.s.colours[NormalText]);

    if (GetParam().dumpIsDirectory) {
        EXPECT_TRUE(fs::is_empty(dir / "DUMP0001.SCR"));
        EXPECT_EQ(Names(), (std::vector<std::string>{"DUMP0001.SCR",
                                                     "UTILS.MSG"}));  // nothing left beside it
        const std::string second = Dump();
        EXPECT_EQ(testsupport::ReadFile(dir / "DUMP0002.SCR"), second);
        EXPECT_EQ(f.s.dumpsWritten, std::vector<int16_t>{2});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DumpFailureTest,
    ::testing::Values(FailureCase{"DumpNameIsADirectory", true, "Is a directory"},
                      FailureCase{"NoInstallationDirectory", false, "No such file or directory"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
