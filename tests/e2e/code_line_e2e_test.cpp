// The code line screen as a user meets it, on a copy of the demo installation: main menu item
// 6, a new code created, its text stored, changed and the code deleted; after every step the
// key file on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "support/key_lines.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::FileBecomes;
using e2e::IndexOf;
using e2e::Lines;
using e2e::Text;
using e2e::TmuxSession;
using testsupport::ReadFile;

// The code line form's item lines stand on rows 8 to 12; the code list's first line on row 7,
// its texts from column 52.
constexpr int kCodeItemRow1 = 8;
constexpr int kFileListRow1 = 6;  // the key file list's, from column 32
constexpr int kListRow1 = 7, kCodeListColumn = 52;

std::string CodeLine(const std::string& code, const std::string& text) {
    return testsupport::KeyLine('X', '|', code, "", "", text);
}

// A copy of the demo installation with keyedit started on it, a key file chosen and the code
// line screen open.
class CodeRun : public e2e::DemoSession {
public:
    explicit CodeRun(const std::string& keyFile) : name_(keyFile) {}
    fs::path keyFile() const { return language() / (name_ + ".KEY"); }
    const std::string& original() const { return originalFile(name_ + ".KEY"); }

    using DemoSession::pickListLine;
    void pickListLine(const std::string& text, int column) {
        pickListLine(text, column, kListRow1);
    }

    void openCodeLineScreen() {
        ASSERT_TRUE(session_->waitFor("Leave keyedit")) << session_->screenText();
        session_->sendKeys({"F1"});
        ASSERT_TRUE(session_->waitFor("<Type a name>")) << session_->screenText();
        pickListLine(name_ + " ", 32, kFileListRow1);
        ASSERT_TRUE(session_->waitFor("Key file [" + name_)) << session_->screenText();
        session_->sendKeys({"F6"});
        ASSERT_TRUE(session_->waitFor("Delete this code line")) << session_->screenText();
        ASSERT_TRUE(showsItem(1, "CD F1       Code []")) << session_->screenText();
    }

    // Item 1 and the new-code line, the typed answer, then Enter or Esc.
    void newCode(const std::string& typed, const std::string& lastKey = "Enter") {
        session_->sendKeys({"F1"});
        ASSERT_TRUE(session_->waitFor("Codes")) << session_->screenText();
        pickListLine("<New>", kCodeListColumn);
        ASSERT_TRUE(session_->waitFor("New code")) << session_->screenText();
        session_->sendText(typed);
        session_->sendKeys({lastKey});
        ASSERT_TRUE(e2e::Eventually([&] {
            return session_->screenText().find("New code") == std::string::npos;
        })) << session_->screenText();
    }

    // Item 2 with the typed text, then Enter or Esc.
    void editText(const std::string& typed, const std::string& lastKey = "Enter") {
        session_->sendKeys({"F2"});
        ASSERT_TRUE(session_->waitFor("Text (up to 70 characters)")) << session_->screenText();
        session_->sendText(typed);
        session_->sendKeys({lastKey});
        ASSERT_TRUE(e2e::Eventually([&] {
            return session_->screenText().find("Text (up to 70") == std::string::npos;
        })) << session_->screenText();
    }

    // Item line n shows the text (from its first column on).
    bool showsItem(int n, const std::string& text) {
        return e2e::Eventually([&] {
            return session_
                       ->columns(kCodeItemRow1 + n - 1, 5, 4 + static_cast<int>(text.size()) * 3)
                       .rfind(text, 0) == 0;
        });
    }

    // F5 leaves the screen, F7 the program.
    void leaveAll() {
        session_->sendKeys({"F5"});
        ASSERT_TRUE(session_->waitFor("Leave keyedit")) << session_->screenText();
        e2e::LeaveKeyedit(*session_);
        EXPECT_EQ(session_->waitForExit(), 0) << session_->screenText();
    }

private:
    std::string name_;
};

TEST(CodeLineE2E, ANewCodeIsStoredBeforeTheFirstGroupLineChangedInPlaceAndDeleted) {
    CodeRun run("CUSTOMER");
    TmuxSession& session = run.session();
    run.openCodeLineScreen();
    // Without a code, items 2 and 3 do nothing.
    EXPECT_TRUE(e2e::InputChangesNothing(session,
                                         [&] {
                                             session.sendKeys({"F2", "F3"});
                                         },
                                         {"F1"}, "Codes", {"Escape"}))
        << session.screenText();

    run.newCode("q");
    ASSERT_TRUE(run.showsItem(1, "CD F1       Code [ Q]")) << session.screenText();
    EXPECT_TRUE(run.showsItem(2, "TX F2       Text []"));
    EXPECT_EQ(ReadFile(run.keyFile()), run.original());

    run.editText("Quality");
    ASSERT_TRUE(run.showsItem(2, "TX F2       Text [Quality                       ]"))
        << session.screenText();
    std::vector<std::string> expected = Lines(run.original());
    const size_t firstGroup = IndexOf(expected, "*|01");
    expected.insert(expected.begin() + static_cast<long>(firstGroup), CodeLine(" Q", "Quality"));
    ASSERT_TRUE(FileBecomes(run.keyFile(), Text(expected))) << ReadFile(run.keyFile());

    // Esc at the prompt: nothing changes.
    run.editText("JUNK", "Escape");  // waits until the prompt has gone: the Esc was read
    EXPECT_EQ(ReadFile(run.keyFile()), Text(expected));
    EXPECT_TRUE(run.showsItem(2, "TX F2       Text [Quality                       ]"));

    // Changed: the same line in its place, the line count the same.
    run.editText("Quality assurance and tests");
    expected[firstGroup] = CodeLine(" Q", "Quality assurance and tests");
    ASSERT_TRUE(FileBecomes(run.keyFile(), Text(expected))) << ReadFile(run.keyFile());

    // Deleted: the file byte for byte as before, no code chosen.
    session.sendKeys({"F3"});
    ASSERT_TRUE(FileBecomes(run.keyFile(), run.original())) << ReadFile(run.keyFile());
    ASSERT_TRUE(run.showsItem(1, "CD F1       Code []")) << session.screenText();
    EXPECT_TRUE(run.showsItem(2, "TX F2       Text []"));

    run.leaveAll();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");  // no "$TMP$.KEY"
}

TEST(CodeLineE2E, AListedCodeIsChosenWithItsTextAndDeletingItRestoresTheFile) {
    CodeRun run("CUSTOMER");
    TmuxSession& session = run.session();
    run.openCodeLineScreen();
    run.newCode("q");
    run.editText("Quality");
    std::vector<std::string> expected = Lines(run.original());
    expected.insert(expected.begin() + static_cast<long>(IndexOf(expected, "*|01")),
                    CodeLine(" Q", "Quality"));
    ASSERT_TRUE(FileBecomes(run.keyFile(), Text(expected))) << ReadFile(run.keyFile());

    // Esc at the new-code prompt leaves no code chosen.
    run.newCode("z", "Escape");
    ASSERT_TRUE(run.showsItem(1, "CD F1       Code []")) << session.screenText();
    EXPECT_TRUE(e2e::InputChangesNothing(session, [&] { session.sendKeys({"F3"}); }, {"F1"},
                                         "Codes", {"Escape"}))
        << session.screenText();

    // The list shows the codes in file order; " Q" comes after the three of the head.
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("Codes")) << session.screenText();
    for (int row = kListRow1 + 1; const std::string code : {" A", " C", " P", " Q"})
        EXPECT_EQ(session.columns(row++, kCodeListColumn, kCodeListColumn + 2), code + " ")
            << session.screenText();
    run.pickListLine(" Q", kCodeListColumn);
    ASSERT_TRUE(run.showsItem(1, "CD F1       Code [ Q]")) << session.screenText();
    EXPECT_TRUE(run.showsItem(2, "TX F2       Text [Quality]")) << session.screenText();

    session.sendKeys({"F3"});
    ASSERT_TRUE(FileBecomes(run.keyFile(), run.original())) << ReadFile(run.keyFile());
    ASSERT_TRUE(run.showsItem(1, "CD F1       Code []")) << session.screenText();

    run.leaveAll();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");  // byte for byte
}

// PRODUCTS has a code line between its first separator line and its first group line: the new
// line goes after it, directly before the group line. A character that is no letter stays.
TEST(CodeLineE2E, TheNewLineGoesDirectlyBeforeTheGroupLineBehindACodeLineThatStandsThere) {
    CodeRun run("PRODUCTS");
    TmuxSession& session = run.session();
    run.openCodeLineScreen();
    run.newCode("7");
    ASSERT_TRUE(run.showsItem(1, "CD F1       Code [ 7]")) << session.screenText();
    const std::string seventy(70, 'x');
    run.editText(seventy);
    std::vector<std::string> expected = Lines(run.original());
    const size_t group = IndexOf(expected, "*|01");
    ASSERT_EQ(expected[group - 1].substr(0, 4), "X| U");
    expected.insert(expected.begin() + static_cast<long>(group), CodeLine(" 7", seventy));
    ASSERT_TRUE(FileBecomes(run.keyFile(), Text(expected))) << ReadFile(run.keyFile());

    session.sendKeys({"F3"});
    ASSERT_TRUE(FileBecomes(run.keyFile(), run.original())) << ReadFile(run.keyFile());
    run.leaveAll();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

}  // namespace
