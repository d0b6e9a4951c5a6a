// Type-ahead as a user meets it on a copy of the demo installation: typed characters take the
// bar to the line that begins with them, on another page too, in the key file list, the group
// list and the entry editor's selection list (kind L, item 8); Enter then chooses that line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/key_lines.h"
#include "support/test_support.h"

namespace {

using e2e::TmuxSession;
using testsupport::KeyLine;

constexpr int kFileListColumn = 32;
constexpr int kListRow1 = 7, kListColumn = 52;

class TypeAheadRun : public e2e::DemoSession {
public:
    TypeAheadRun() {
        // More key files than the list shows at once, and one with forty groups.
        for (int n = 1; n <= 30; ++n)
            testsupport::WriteFile(language() / ("AA" + TwoDigits(n) + ".KEY"), "");
        std::vector<std::string> lines;
        for (int n = 1; n <= 40; ++n) {
            lines.push_back(KeyLine('!', '|', ""));
            lines.push_back(KeyLine('*', '|', TwoDigits(n)));
        }
        testsupport::WriteFile(language() / "GROUPS.KEY", testsupport::Dos(lines));
    }
    static std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
    bool shows(const std::string& text, int column) { return session().rowWith(text, column) > 0; }
    // From the start: main menu item 1, the key file list.
    void openKeyFileList() {
        TmuxSession& s = session();
        ASSERT_TRUE(s.waitFor("Leave keyedit")) << s.screenText();
        s.sendKeys({"F1"});
        ASSERT_TRUE(s.waitFor("<Type a name>")) << s.screenText();
    }
    // A key file chosen by typing the start of its name.
    void chooseKeyFile(const std::string& typed, const std::string& shownName) {
        TmuxSession& s = session();
        ASSERT_NO_FATAL_FAILURE(openKeyFileList());
        s.sendText(typed);
        s.sendKeys({"Enter"});
        ASSERT_TRUE(s.waitFor("Key file [" + shownName + "]")) << s.screenText();
    }
    // Main menu item 4 and the group list.
    void openGroupList() {
        TmuxSession& s = session();
        s.sendKeys({"F4"});
        ASSERT_TRUE(s.waitFor("Back to the main menu")) << s.screenText();
        s.sendKeys({"F1"});
        ASSERT_TRUE(s.waitFor("Groups")) << s.screenText();
    }
};

TEST(TypeAheadE2E, TheKeyFileListChoosesTheLineBeginningWithTheTypedText) {
    TypeAheadRun run;
    TmuxSession& s = run.session();
    ASSERT_NO_FATAL_FAILURE(run.openKeyFileList());
    // A name the first page does not show: the list is in directory order.
    std::string target;
    for (int n = 30; n >= 1 && target.empty(); --n) {
        const std::string name = "AA" + TypeAheadRun::TwoDigits(n);
        if (!run.shows(name + " ", kFileListColumn)) target = name;
    }
    ASSERT_FALSE(target.empty()) << s.screenText();
    s.sendText("aa" + target.substr(2));  // in small letters
    ASSERT_TRUE(s.waitFor(target + " ")) << s.screenText();
    s.sendKeys({"Enter"});
    EXPECT_TRUE(s.waitFor("Key file [" + target + "    ]")) << s.screenText();
    s.sendKeys({"Escape"});
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

TEST(TypeAheadE2E, TheGroupListChoosesTheGroupBeginningWithTheTypedDigits) {
    TypeAheadRun run;
    TmuxSession& s = run.session();
    ASSERT_NO_FATAL_FAILURE(run.chooseKeyFile("groups", "GROUPS  "));
    ASSERT_NO_FATAL_FAILURE(run.openGroupList());
    ASSERT_FALSE(run.shows("37", kListColumn)) << s.screenText();
    s.sendText("37");
    ASSERT_TRUE(e2e::Eventually([&] { return run.shows("37", kListColumn); })) << s.screenText();
    s.sendKeys({"Enter"});
    EXPECT_TRUE(s.waitFor("Group [37]")) << s.screenText();
    s.sendKeys({"Escape", "Escape"});
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

TEST(TypeAheadE2E, TheSelectionListOfAKindLEntryChoosesTheTypedNumber) {
    TypeAheadRun run;
    TmuxSession& s = run.session();
    ASSERT_NO_FATAL_FAILURE(run.chooseKeyFile("cu", "CUSTOMER"));
    ASSERT_NO_FATAL_FAILURE(run.openGroupList());
    run.pickListLine("01", kListColumn, kListRow1);
    ASSERT_TRUE(s.waitFor("Group [01]")) << s.screenText();
    s.sendKeys({"F4"});
    ASSERT_TRUE(s.waitFor("Back to the group screen")) << s.screenText();
    s.sendKeys({"F1"});
    ASSERT_TRUE(s.waitFor("Entries")) << s.screenText();
    run.pickListLine("05  L|01|COUNTRY", kListColumn, kListRow1);
    ASSERT_TRUE(s.waitFor("Entry [05]")) << s.screenText();
    s.sendKeys({"F8"});
    ASSERT_TRUE(s.waitFor("Selection lists")) << s.screenText();
    ASSERT_EQ(s.screenText().find("095 Wage types"), std::string::npos) << s.screenText();
    s.sendText("095");
    ASSERT_TRUE(s.waitFor("095 Wage types")) << s.screenText();
    s.sendKeys({"Enter"});
    EXPECT_TRUE(s.waitFor("Main text [095 Wage types")) << s.screenText();
    // Leaving without storing: the file is as it was.
    s.sendKeys({"Escape", "Escape", "Escape"});
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(testsupport::ReadFile(run.language() / "CUSTOMER.KEY"),
              run.originalFile("CUSTOMER.KEY"));
}

}  // namespace
