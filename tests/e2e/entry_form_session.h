#pragma once
// The entry editor reached as a user reaches it, on a copy of the demo installation: the key
// file from the main menu's list, main menu item 4, the group, the entry form in mode 3; and the
// way back out to the end of the program.
#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_session.h"

namespace e2e {

class EntryFormSession : public DemoSession {
public:
    static constexpr int kFileListRow1 = 6, kListRow1 = 7;
    static constexpr int kFileListColumn = 32, kGroupListColumn = 52, kEntryListColumn = 56;

    void openEntryForm(const std::string& keyFile, const std::string& group) {
        TmuxSession& s = session();
        ASSERT_TRUE(s.waitFor("Leave keyedit")) << s.screenText();
        s.sendKeys({"F1"});
        ASSERT_TRUE(s.waitFor("<Type a name>")) << s.screenText();
        pickListLine(Padded(keyFile, 9), kFileListColumn, kFileListRow1);
        ASSERT_TRUE(s.waitFor("Key file [" + Padded(keyFile, 8) + "]")) << s.screenText();
        s.sendKeys({"F4"});
        ASSERT_TRUE(s.waitFor("Back to the main menu")) << s.screenText();
        chooseGroup(group);
        s.sendKeys({"F4"});
        ASSERT_TRUE(s.waitFor("Back to the group screen")) << s.screenText();
    }
    // The group screen's item 1 and the group's line of the list.
    void chooseGroup(const std::string& group) {
        session().sendKeys({"F1"});
        ASSERT_TRUE(session().waitFor("Groups")) << session().screenText();
        pickListLine(group, kGroupListColumn, kListRow1);
        ASSERT_TRUE(session().waitFor("Group [" + group + "]")) << session().screenText();
    }
    // Item 1 and the listed entry whose line begins with the text (after its number).
    void chooseEntry(const std::string& text) {
        session().sendKeys({"F1"});
        ASSERT_TRUE(session().waitFor("Entries")) << session().screenText();
        pickListLine(text, kEntryListColumn, kListRow1);
        ASSERT_TRUE(Eventually([&] { return !showsText("Entries"); }));
    }
    bool showsText(const std::string& text) {
        return session().screenText().find(text) != std::string::npos;
    }
    // From the entry form: the group screen, the main menu, the end of the program.
    void leaveAll() {
        TmuxSession& s = session();
        s.sendKeys({"S-F1"});
        ASSERT_TRUE(s.waitFor("Back to the main menu")) << s.screenText();
        s.sendKeys({"F6"});
        ASSERT_TRUE(s.waitFor("Leave keyedit")) << s.screenText();
        e2e::LeaveKeyedit(s);
        EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    }

private:
    static std::string Padded(std::string text, size_t width) {
        text.resize(width, ' ');
        return text;
    }
};

}  // namespace e2e
