// The key-label bar on row 24 as a user meets it on a copy of the demo installation: on every
// screen the labels of the keys that act there, laid out from the left and from the right; a
// click on a label acts as its key in a menu, a list, the help viewer and a prompt; and after a
// window closes, a click on row 24 does what the bar then shown says.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using e2e::Eventually;
using e2e::TmuxSession;

constexpr int kBarRow = 24;
constexpr int kFileListRow1 = 6, kFileListColumn = 32;
constexpr int kListRow1 = 7, kListColumn = 52;

struct Label {
    std::string text;
    bool right = false;
};

// Row 24 as the labels lay it out: from column 2 the left ones in their order, each followed by
// a blank, a bar and a blank; ending in column 79 the right ones, the last rightmost, each
// preceded by a blank, a bar and a blank. Also the first column of each label's text.
struct Bar {
    std::string row;  // trailing blanks left out, as TmuxSession::rowText gives it
    std::map<std::string, int> column;
};

Bar LaidOut(const std::vector<Label>& labels) {
    std::vector<std::string> cells(81, " ");
    Bar bar;
    int c = 1;
    for (const Label& label : labels) {
        if (label.right) continue;
        bar.column[label.text] = ++c;
        for (const char ch : label.text) cells[c++] = std::string(1, ch);
        cells[c + 1] = "│";
        c += 2;
    }
    c = 80;
    for (auto label = labels.rbegin(); label != labels.rend(); ++label) {
        if (!label->right) continue;
        c -= static_cast<int>(label->text.size());
        bar.column[label->text] = c;
        for (size_t i = 0; i < label->text.size(); ++i)
            cells[c + i] = std::string(1, label->text[i]);
        cells[c - 2] = "│";
        c -= 3;
    }
    for (int i = 1; i <= 80; ++i) bar.row += cells[i];
    bar.row.erase(bar.row.find_last_not_of(' ') + 1);
    return bar;
}

// The demo's label texts, screen by screen.
std::vector<Label> MenuLabels(const std::string& choose, const std::string& esc) {
    return {{choose}, {"Alt+H Help"}, {"Alt+C Code width"}, {"Alt+Z Undo"}, {esc, true}};
}
const Bar kMainBar = LaidOut(MenuLabels("F1-F7 Choose", "Esc Leave"));
const Bar kGroupBar = LaidOut(MenuLabels("F1-F6 Choose", "Esc Back"));
const Bar kEntryBar = LaidOut(MenuLabels("F1-F10 Choose", "Esc Back"));
const Bar kCodeLineBar = LaidOut(MenuLabels("F1-F5 Choose", "Esc Back"));
const Bar kListBar = LaidOut({{"Enter Choose"}, {"Esc Cancel", true}});
const Bar kHelpBar = LaidOut({{"Esc Close", true}});
const Bar kPromptBar = LaidOut({{"Enter OK"}, {"Alt+H Help"}, {"Esc Cancel", true}});

class LabelRun : public e2e::DemoSession {
public:
    // Waits for the screen's text and then for its bar.
    void expectBar(const std::string& shown, const Bar& bar, const char* screen) {
        TmuxSession& s = session();
        ASSERT_TRUE(s.waitFor(shown)) << screen << "\n" << s.screenText();
        EXPECT_TRUE(Eventually([&] { return s.rowText(kBarRow) == bar.row; }))
            << screen << "\n"
            << s.rowText(kBarRow) << "\n"
            << bar.row;
    }
    void clickLabel(const Bar& bar, const std::string& text) {
        session().click(bar.column.at(text) + 1, kBarRow);
    }
    // From the main menu through the key file list to the prompt for a new file's name.
    void openNamePrompt() {
        session().sendKeys({"F1"});
        expectBar("<Type a name>", kListBar, "key file list");
        session().sendKeys({"Enter"});
        expectBar("Name of the key file", kPromptBar, "value prompt");
    }
    bool shows(const std::string& text) {
        return session().screenText().find(text) != std::string::npos;
    }
};

TEST(KeyLabelsE2E, EveryScreenShowsTheLabelsOfItsKeys) {
    LabelRun run;
    TmuxSession& s = run.session();
    run.expectBar("Leave keyedit", kMainBar, "main menu");
    s.sendKeys({"M-h"});
    run.expectBar("ANWENDER : ANWENDER1.1", kHelpBar, "help viewer");
    s.sendKeys({"Escape"});
    run.expectBar("Leave keyedit", kMainBar, "main menu after help");

    run.openNamePrompt();
    s.sendKeys({"Escape"});
    run.expectBar("Leave keyedit", kMainBar, "main menu after the prompt");
    s.sendKeys({"F1"});
    ASSERT_TRUE(s.waitFor("<Type a name>"));
    run.pickListLine("CUSTOMER ", kFileListColumn, kFileListRow1);
    run.expectBar("Key file [CUSTOMER]", kMainBar, "main menu with a key file");

    s.sendKeys({"F6"});
    run.expectBar("Delete this code line", kCodeLineBar, "code line screen");
    s.sendKeys({"F1"});
    run.expectBar("Codes", kListBar, "code list");
    s.sendKeys({"Escape", "Escape"});
    run.expectBar("Leave keyedit", kMainBar, "main menu after the code line screen");

    s.sendKeys({"F4"});
    run.expectBar("Back to the main menu", kGroupBar, "group screen");
    s.sendKeys({"F1"});
    run.expectBar("Groups", kListBar, "group list");
    run.pickListLine("01", kListColumn, kListRow1);
    run.expectBar("Group [01]", kGroupBar, "group screen with a group");
    s.sendKeys({"F4"});
    run.expectBar("Back to the group screen", kEntryBar, "entry editor");
    s.sendKeys({"F1"});
    run.expectBar("Entries", kListBar, "entry list");
    s.sendKeys({"Escape"});
    run.expectBar("Back to the group screen", kEntryBar, "entry editor after its list");
    s.sendKeys({"Escape"});
    run.expectBar("Back to the main menu", kGroupBar, "group screen after the entry editor");
    s.sendKeys({"Escape", "Escape"});
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

// A name typed and a click on OK right behind it, taken in one read, act in their order: the
// whole name is stored.
TEST(KeyLabelsE2E, KeysAndAClickInOneReadActInTheirOrder) {
    LabelRun run;
    TmuxSession& s = run.session();
    run.expectBar("Leave keyedit", kMainBar, "main menu");
    run.openNamePrompt();
    s.typeAndClickAtOnce("ORDERED", kPromptBar.column.at("Enter OK") + 1, kBarRow);
    run.expectBar("Key file [ORDERED]", kMainBar, "main menu with the new file");
    EXPECT_TRUE(fs::exists(run.language() / "ORDERED.KEY"));
}

TEST(KeyLabelsE2E, AClickOnALabelActsAsItsKey) {
    LabelRun run;
    TmuxSession& s = run.session();
    // A menu: the code width, help, and choosing the item under the bar.
    run.expectBar("KF F1       Key file", kMainBar, "main menu");
    run.clickLabel(kMainBar, "Alt+C Code width");  // from 11 to 0: no code part
    ASSERT_TRUE(Eventually([&] { return !run.shows("KF F1"); })) << s.screenText();
    run.clickLabel(kMainBar, "Alt+C Code width");
    run.clickLabel(kMainBar, "Alt+C Code width");
    ASSERT_TRUE(s.waitFor("KF F1       Key file")) << s.screenText();
    run.clickLabel(kMainBar, "Alt+H Help");
    run.expectBar("ANWENDER : ANWENDER1.1", kHelpBar, "help viewer");
    // The help viewer: its label closes it.
    run.clickLabel(kHelpBar, "Esc Close");
    ASSERT_TRUE(Eventually([&] { return !run.shows("ANWENDER : "); })) << s.screenText();
    run.clickLabel(kMainBar, "F1-F7 Choose");

    // A list: Esc and Enter.
    run.expectBar("<Type a name>", kListBar, "key file list");
    run.clickLabel(kListBar, "Esc Cancel");
    ASSERT_TRUE(Eventually([&] { return !run.shows("<Type a name>"); })) << s.screenText();
    s.sendKeys({"F1"});
    run.expectBar("<Type a name>", kListBar, "key file list");
    run.clickLabel(kListBar, "Enter Choose");  // the bar is on the new-file line

    // A prompt: the value taken by its label; then the undo label takes the new file back.
    run.expectBar("Name of the key file", kPromptBar, "value prompt");
    s.sendText("LABELLED");
    run.clickLabel(kPromptBar, "Enter OK");
    run.expectBar("Key file [LABELLED]", kMainBar, "main menu with the new file");
    EXPECT_TRUE(fs::exists(run.language() / "LABELLED.KEY"));
    run.clickLabel(kMainBar, "Alt+Z Undo");
    ASSERT_TRUE(s.waitFor("Undone: the key file created")) << s.screenText();
    EXPECT_FALSE(fs::exists(run.language() / "LABELLED.KEY"));

    // A prompt cancelled by its label changes nothing.
    s.sendKeys({"F1"});
    ASSERT_TRUE(s.waitFor("<Type a name>"));
    s.sendKeys({"Enter"});
    run.expectBar("Name of the key file", kPromptBar, "value prompt");
    s.sendText("CANCELLED");
    run.clickLabel(kPromptBar, "Esc Cancel");
    run.expectBar("Key file []", kMainBar, "main menu after the cancelled prompt");

    run.clickLabel(kMainBar, "Esc Leave");
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

// Help opened in a form and closed again: the form goes on under the bar it showed before, and a
// click on row 24 acts as that bar says, where the help viewer's bar had no label.
TEST(KeyLabelsE2E, AfterAWindowClosesAClickOnRow24ActsAsTheBarThenShown) {
    LabelRun run;
    TmuxSession& s = run.session();
    run.expectBar("KF F1       Key file", kMainBar, "main menu");
    s.sendKeys({"M-h"});
    run.expectBar("ANWENDER : ANWENDER1.1", kHelpBar, "help viewer");
    s.sendKeys({"Escape"});
    run.expectBar("Leave keyedit", kMainBar, "main menu after help");
    run.clickLabel(kMainBar, "Alt+C Code width");
    ASSERT_TRUE(Eventually([&] { return !run.shows("KF F1"); })) << s.screenText();

    // The same in a value prompt, whose own bar comes back after help.
    s.sendKeys({"F1"});
    ASSERT_TRUE(s.waitFor("<Type a name>"));
    s.sendKeys({"Enter"});
    run.expectBar("Name of the key file", kPromptBar, "value prompt");
    s.sendText("HELPED");
    s.sendKeys({"M-h"});
    run.expectBar("ANWENDER : ANWENDER-T0.0", kHelpBar, "the prompt's help");
    s.sendKeys({"Escape"});
    run.expectBar("Name of the key file", kPromptBar, "value prompt after help");
    run.clickLabel(kPromptBar, "Enter OK");
    ASSERT_TRUE(s.waitFor("Key file [HELPED]")) << s.screenText();
    EXPECT_TRUE(fs::exists(run.language() / "HELPED.KEY"));

    // After a list: the menu's help label, where the list's bar had none.
    s.sendKeys({"F1"});
    run.expectBar("<Type a name>", kListBar, "key file list");
    s.sendKeys({"Escape"});
    run.expectBar("Leave keyedit", kMainBar, "main menu after the list");
    run.clickLabel(kMainBar, "Alt+H Help");
    ASSERT_TRUE(s.waitFor("ANWENDER : ANWENDER1.1")) << s.screenText();
    s.sendKeys({"Escape", "Escape"});
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

}  // namespace
