// The value prompt as a user meets it: the new-file prompt of the key file choice (main menu
// item 1, then the list's first line), on a copy of the demo installation.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;

// The prompt for a value of width 8: its frame from column 40, the field in columns 42 to 49
// of row 16.
constexpr int kFieldRow = 16, kFieldFirst = 42, kFieldLast = 49;
constexpr int kItem1Row = 8;  // the main menu's item 1

class PromptRun : public e2e::DemoSession {
public:
    std::string field() { return session_->columns(kFieldRow, kFieldFirst, kFieldLast); }

    void chooseKeyFile(const std::string& name) {
        ASSERT_TRUE(session_->waitFor("Leave keyedit")) << session_->screenText();
        session_->sendKeys({"F1"});
        ASSERT_TRUE(session_->waitFor("<Type a name>")) << session_->screenText();
        const int row = session_->rowWith(name + " ", 32);
        ASSERT_GT(row, 6) << session_->screenText();
        for (int i = 6; i < row; ++i) session_->sendKeys({"Down"});
        session_->sendKeys({"Enter"});
        ASSERT_TRUE(session_->waitFor("Key file [" + name)) << session_->screenText();
    }

    // Item 1 and the new-file line: the prompt, showing the current key file name.
    void openPrompt() {
        session_->sendKeys({"F1"});
        ASSERT_TRUE(session_->waitFor("<Type a name>")) << session_->screenText();
        session_->sendKeys({"Enter"});
        ASSERT_TRUE(session_->waitFor("Name of the key file")) << session_->screenText();
        ASSERT_TRUE(session_->waitFor("(1 to 8 characters, without .KEY)"));
    }

    // Waits until the field shows the text, with the blank cells either side of it unchanged.
    bool fieldBecomes(const std::string& text) {
        return e2e::Eventually(
            [&] {
                const std::string cells =
                    session_->columns(kFieldRow, kFieldFirst - 1, kFieldLast + 1);
                return cells == " " + text + " ";
            },
            std::chrono::seconds(3));
    }
};

// One editing step: tmux key names, then literal text, then the field as it must look.
struct Step {
    std::vector<std::string> keys;
    std::string text;
    std::string field;
};

struct EditCase {
    const char* name;
    std::string startFile;  // chosen first: its name is the prompt's starting value
    std::vector<Step> steps;
    std::string created;  // the key file the answer names
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class PromptEditing : public testing::TestWithParam<EditCase> {};

TEST_P(PromptEditing, TheFieldFollowsTheKeysAndEnterCreatesTheNamedEmptyKeyFile) {
    const EditCase& c = GetParam();
    PromptRun run;
    TmuxSession& session = run.session();
    run.chooseKeyFile(c.startFile);
    run.openPrompt();
    std::string start = c.startFile;
    start.resize(8, ' ');
    ASSERT_TRUE(run.fieldBecomes(start)) << "[" << run.field() << "]";
    for (const Step& step : c.steps) {
        if (!step.keys.empty()) session.sendKeys(step.keys);
        if (!step.text.empty()) session.sendText(step.text);
        ASSERT_TRUE(run.fieldBecomes(step.field))
            << "after " << testing::PrintToString(step.keys) << " \"" << step.text << "\": ["
            << run.field() << "], expected [" << step.field << "]";
    }
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Key file [" + c.created + "]")) << session.screenText();
    EXPECT_EQ(session.rowText(kItem1Row + 4).find("\u221a"), std::string::npos);  // flag off
    e2e::LeaveKeyedit(session);
    EXPECT_EQ(session.waitForExit(), 0);
    // The program has ended, so tmux has read all it wrote: no key of the run sounded the alarm.
    EXPECT_FALSE(session.bellRang(std::chrono::milliseconds(0)));
    std::map<std::string, std::string> expected = run.originalFiles();
    expected[c.created + ".KEY"] = "";  // created empty, nothing else changed
    EXPECT_EQ(e2e::DifferingFiles(run.files(), expected), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PromptEditing,
    testing::Values(
        // Backspace at the first cell does nothing; the first typed key blanks the field.
        EditCase{"FirstKeyBlanking",
                 "ORDERS",
                 {{{"BSpace"}, "", "ORDERS  "}, {{}, "NEW", "NEW     "}},
                 "NEW"},
        // Delete at the first cell pulls the rest left and ends the blanking.
        EditCase{"DeleteAtTheFirstCell",
                 "ORDERS",
                 {{{"DC"}, "", "RDERS   "}, {{}, "Z", "ZDERS   "}},
                 "ZDERS"},
        // Right ends the blanking; Home and End do nothing; insert mode shifts the rest right
        // and loses the last cell; Insert again overwrites; Left, Delete and Backspace.
        EditCase{"InsertOverwriteLeftDeleteBackspace",
                 "PRODUCTS",
                 {{{"Right", "Home", "End"}, "", "PRODUCTS"},
                  {{"IC"}, "X", "PXRODUCT"},
                  {{"IC"}, "Y", "PXYODUCT"},
                  {{"Left", "DC"}, "", "PXODUCT "},
                  {{"BSpace"}, "", "PODUCT  "}},
                 "PODUCT"},
        // Right stops at the last cell, where further characters overwrite it.
        EditCase{
            "TheLastCellIsOverwritten",
            "PRODUCTS",
            {{{"Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right"},
              "AB",
              "PRODUCTB"}},
            "PRODUCTB"}),
    [](const testing::TestParamInfo<EditCase>& test) { return std::string(test.param.name); });

TEST(ValuePromptE2E, EscKeepsTheOldValueAndTheScreen) {
    PromptRun run;
    TmuxSession& session = run.session();
    run.chooseKeyFile("ORDERS");
    const std::string menu = session.screenText();
    run.openPrompt();
    session.sendText("ZZZ");
    ASSERT_TRUE(run.fieldBecomes("ZZZ     "));
    session.sendKeys({"Escape"});
    ASSERT_TRUE(e2e::Eventually([&] { return session.screenText() == menu; }))
        << session.screenText();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
    // The cancelled prompt opens again with the old name, not the edited one.
    run.openPrompt();
    EXPECT_TRUE(run.fieldBecomes("ORDERS  ")) << "[" << run.field() << "]";
    session.sendKeys({"Escape"});
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST(ValuePromptE2E, ABlankAnswerLeavesNoKeyFileChosen) {
    PromptRun run;
    TmuxSession& session = run.session();
    run.chooseKeyFile("ORDERS");
    run.openPrompt();
    session.sendText(" ");
    ASSERT_TRUE(run.fieldBecomes("        "));
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Key file []")) << session.screenText();
    EXPECT_TRUE(e2e::InputChangesNothing(session,
                                         [&] {
                                             session.sendKeys({"F2", "F5"});
                                         },
                                         {"F1"}, "<Type a name>",  // disabled again
                                         {"Escape"}))
        << session.screenText();
    e2e::LeaveKeyedit(session);
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

// A name that would not be a plain DOS file name of the language directory (the rule has its
// table in the key file tests): the alarm and message 671, nothing created, the choice as it
// was; and the prompt refuses again when it is opened anew.
TEST(ValuePromptE2E, ARefusedNameSoundsTheAlarmShowsTheMessageAndCreatesNothing) {
    PromptRun run;
    TmuxSession& session = run.session();
    run.chooseKeyFile("ORDERS");
    for (const std::string name : {"A.B", "$TMP$"}) {
        run.openPrompt();
        ASSERT_EQ(session.rowText(25).find("Not a valid key file name"), std::string::npos);
        session.sendText(name);
        std::string typed = name;
        typed.resize(8, ' ');
        ASSERT_TRUE(run.fieldBecomes(typed)) << name << ": [" << run.field() << "]";
        session.sendKeys({"Enter"});
        ASSERT_TRUE(session.waitFor("Cannot make that key file")) << name << "\n"
                                                                  << session.screenText();
        EXPECT_TRUE(session.bellRang()) << name;
        EXPECT_NE(session.rowText(kItem1Row).find("Key file [ORDERS  ]"), std::string::npos)
            << name << ": " << session.rowText(kItem1Row);
        EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "") << name;
    }
    e2e::LeaveKeyedit(session);
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(run.language()), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(run.originalFiles().size()));
}

// The prompt's one item line is its value line: a click there takes the value as Enter does;
// a click on its prompt rows does nothing; the right button cancels.
TEST(ValuePromptE2E, AClickOnTheValueLineTakesTheValueAndTheRightButtonCancels) {
    PromptRun run;
    TmuxSession& session = run.session();
    run.chooseKeyFile("ORDERS");
    run.openPrompt();
    session.sendText("RIGHT");
    ASSERT_TRUE(run.fieldBecomes("RIGHT   "));
    session.click(50, kFieldRow, 2);
    ASSERT_TRUE(e2e::Eventually([&] {
        return session.screenText().find("Name of the key file") == std::string::npos;
    })) << session.screenText();
    EXPECT_NE(session.rowText(kItem1Row).find("Key file [ORDERS  ]"), std::string::npos);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");

    run.openPrompt();
    session.sendText("MOUSE");
    ASSERT_TRUE(run.fieldBecomes("MOUSE   "));
    session.click(60, 13);  // the first prompt line
    // The prompt still takes keys after the click: the click was read and left it open.
    session.sendText("X");
    ASSERT_TRUE(run.fieldBecomes("MOUSEX  ")) << session.screenText();
    session.sendKeys({"BSpace"});
    ASSERT_TRUE(run.fieldBecomes("MOUSE   ")) << session.screenText();
    EXPECT_TRUE(session.waitFor("Name of the key file"));
    session.click(60, kFieldRow);  // the value line, right of the field
    ASSERT_TRUE(session.waitFor("Key file [MOUSE]")) << session.screenText();
    e2e::LeaveKeyedit(session);
    EXPECT_EQ(session.waitForExit(), 0);
    std::map<std::string, std::string> expected = run.originalFiles();
    expected["MOUSE.KEY"] = "";
    EXPECT_EQ(e2e::DifferingFiles(run.files(), expected), "");
}

}  // namespace
