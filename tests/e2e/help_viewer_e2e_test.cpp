// The help viewer as a user meets it: the demo's main menu, Ctrl+F1 on an item, scrolling, Esc.
#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_session.h"

namespace {

using e2e::TmuxSession;

TEST(HelpViewerE2E, MainMenuItemHelpOpensScrollsAndClosesLeavingTheScreen) {
    e2e::DemoSession run;  // a copy: the help viewer must change nothing of it
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit"));
    const std::string before = session.screenText();

    session.sendKeys({"C-F1"});
    ASSERT_TRUE(session.waitFor("ANWENDER : ANWENDER1.1"));
    EXPECT_NE(session.rowText(4).find("Key file (F1)"), std::string::npos);

    // The topic is longer than the 19 rows of the window: the bar scrolls it by one row a time.
    for (int i = 0; i < 30; ++i) session.sendKeys({"Down"});
    ASSERT_TRUE(session.waitFor("The Alt keys serve where the terminal does not"));
    EXPECT_EQ(session.rowText(4).find("Key file (F1)"), std::string::npos);
    session.sendKeys({"PgUp"});
    ASSERT_TRUE(session.waitFor("Key file (F1)"));

    // Tab and a plain key leave it open; Esc closes it.
    session.sendKeys({"Tab", "x"});
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("Leave keyedit"));
    EXPECT_EQ(session.screenText(), before);

    // The next item's topic.
    session.sendKeys({"Down", "C-F1"});
    ASSERT_TRUE(session.waitFor("ANWENDER : ANWENDER1.7"));
    session.sendKeys({"Escape", "Escape"});
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

}  // namespace
