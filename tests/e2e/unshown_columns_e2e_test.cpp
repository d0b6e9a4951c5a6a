// The columns of an entry's two text fields that the editor does not show (94-103 and 175-184),
// and kind P texts with more than one comma, as a user meets them on a copy of the demo
// installation: stored again as they stand, each entry keeps its bytes; a part that the user
// changes leaves the other as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/entry_form_session.h"
#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;

std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// An entry of group 01 whose free field names it; both text fields hold 80 characters.
std::string Entry(char kind, const std::string& mainText) {
    return std::string(1, kind) + "|  |" + Padded(std::string("WIDE-") + kind, 8) + "|" +
           Padded("", 8) + "|" + Padded(mainText, 80) + "|" + std::string(70, 's') + "col175-184|";
}

const std::string kBees(38, 'B');
const std::string kWide = std::string(70, 'm') + "col94--103";
const std::string kPartsText =
    "A," + kBees + ",CCCC";  // typed as the parts "A," + 38 "B" and "CCCC"

const std::vector<std::string> kLines = {
    "!|  |        |        |" + Padded("", 80) + "|" + Padded("", 80) + "|",
    "*|01|        |        |" + Padded("", 80) + "|" + Padded("", 80) + "|",
    Entry('D', kWide),
    Entry('M', kWide),
    Entry('P', kPartsText),
    Entry('A', kWide),
    Entry('E', kWide),
};

class WideRun : public e2e::EntryFormSession {
public:
    WideRun() { testsupport::WriteFile(file(), e2e::Text(kLines)); }
    fs::path file() const { return language() / "WIDE.KEY"; }
    struct stat status() const {
        struct stat st {};
        EXPECT_EQ(::stat(file().c_str(), &st), 0);
        return st;
    }
    void openEntryForm() { EntryFormSession::openEntryForm("WIDE", "01"); }
    void chooseEntry(char kind) {
        EntryFormSession::chooseEntry(std::string(1, kind) + "|  |WIDE-" + kind);
    }
    // Keys that open a prompt showing the text, then Enter on the value as it stands.
    void confirm(const std::vector<std::string>& keys, const std::string& promptText) {
        session().sendKeys(keys);
        ASSERT_TRUE(session().waitFor(promptText)) << session().screenText();
        session().sendKeys({"Enter"});
        ASSERT_TRUE(e2e::Eventually([&] { return !showsText(promptText); }))
            << session().screenText();
    }
    // Item 10; true once the file has been written again (another file in its place, or a new
    // time of change) and holds the lines.
    bool storeGives(const std::vector<std::string>& lines) {
        const struct stat before = status();
        session().sendKeys({"F10"});
        return e2e::Eventually([&] {
            const struct stat now = status();
            const bool written = now.st_ino != before.st_ino ||
                                 now.st_ctim.tv_sec != before.st_ctim.tv_sec ||
                                 now.st_ctim.tv_nsec != before.st_ctim.tv_nsec;
            return written && testsupport::ReadFile(file()) == e2e::Text(lines);
        });
    }
};

// Each kind stored again: D and E as loaded, M with its second text confirmed as it stands, P
// with its two parts and its second text, A with its text. The file keeps every byte, and its
// mode.
TEST(UnshownColumnsE2E, EntriesStoredAsTheyStandKeepAllEightyColumnsOfBothTexts) {
    WideRun run;
    const mode_t mode = run.status().st_mode;
    ASSERT_NO_FATAL_FAILURE(run.openEntryForm());
    ASSERT_NO_FATAL_FAILURE(run.chooseEntry('D'));
    EXPECT_TRUE(run.storeGives(kLines)) << run.session().screenText();
    ASSERT_NO_FATAL_FAILURE(run.chooseEntry('M'));
    ASSERT_NO_FATAL_FAILURE(run.confirm({"F9"}, "Second text of the entry"));
    EXPECT_TRUE(run.storeGives(kLines));
    ASSERT_NO_FATAL_FAILURE(run.chooseEntry('P'));
    ASSERT_NO_FATAL_FAILURE(run.confirm({"F8"}, "(up to 40 characters)"));
    ASSERT_NO_FATAL_FAILURE(run.confirm({}, "(up to 30 characters)"));
    ASSERT_NO_FATAL_FAILURE(run.confirm({"F9"}, "Second text of the entry"));
    EXPECT_TRUE(run.storeGives(kLines));
    ASSERT_NO_FATAL_FAILURE(run.chooseEntry('A'));
    ASSERT_NO_FATAL_FAILURE(run.confirm({"F8"}, "Text (up to 70 characters)"));
    EXPECT_TRUE(run.storeGives(kLines));
    ASSERT_NO_FATAL_FAILURE(run.chooseEntry('E'));
    EXPECT_TRUE(run.storeGives(kLines));
    run.leaveAll();
    EXPECT_EQ(testsupport::ReadFile(run.file()), e2e::Text(kLines));
    EXPECT_EQ(run.status().st_mode, mode);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()),
              "WIDE.KEY: added\n");  // by the test
}

// A comma typed into the first part is refused; a first part typed anew keeps the whole second
// part, commas and all; a second text typed anew gives up its hidden columns.
TEST(UnshownColumnsE2E, KindPCommaRefusedAndAChangedPartKeepsTheOther) {
    WideRun run;
    TmuxSession& session = run.session();
    ASSERT_NO_FATAL_FAILURE(run.openEntryForm());
    ASSERT_NO_FATAL_FAILURE(run.chooseEntry('P'));
    session.sendKeys({"F8"});
    ASSERT_TRUE(session.waitFor("(up to 40 characters)")) << session.screenText();
    session.sendText("X,Y");
    session.sendKeys({"Enter"});
    EXPECT_TRUE(session.bellRang());
    EXPECT_TRUE(session.waitFor("The text holds a character a key file cannot keep"))
        << session.screenText();
    EXPECT_FALSE(run.showsText("(up to 30 characters)"));
    EXPECT_TRUE(run.storeGives(kLines));

    session.sendKeys({"F8"});
    ASSERT_TRUE(session.waitFor("(up to 40 characters)")) << session.screenText();
    session.sendText("Z");
    session.sendKeys({"Enter"});
    ASSERT_NO_FATAL_FAILURE(run.confirm({}, "(up to 30 characters)"));
    session.sendKeys({"F9"});
    ASSERT_TRUE(session.waitFor("Second text of the entry")) << session.screenText();
    session.sendText("new");
    session.sendKeys({"Enter"});
    std::vector<std::string> lines = kLines;
    lines[4] = Entry('P', "Z," + kBees + ",CCCC").substr(0, 104) + Padded("new", 80) + "|";
    EXPECT_TRUE(run.storeGives(lines)) << testsupport::ReadFile(run.file());
    EXPECT_FALSE(session.bellRang(std::chrono::milliseconds(0)));
    run.leaveAll();
}

}  // namespace
