// The help marker of the demo's title row ("[^Help: ...]", message 451) as a user meets it: a
// click on its words opens the help on the screen, a click beside it on the title does nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/tmux_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;

struct Cell {
    int column = 0, row = 0;  // 1-based; 0: not on the screen
};

// Where the text stands on the screen.
Cell Find(TmuxSession& session, const std::string& text) {
    std::istringstream rows(session.screenText());
    int row = 0;
    for (std::string line; std::getline(rows, line);) {
        ++row;
        // The rows are UTF-8; the title row's text before the marker is plain ASCII.
        if (const size_t at = line.find(text); at != std::string::npos)
            return {static_cast<int>(at) + 1, row};
    }
    return {};
}

TEST(HelpMarkerE2E, AClickOnTheTitlesHelpMarkerOpensTheScreensHelp) {
    SessionOptions options;
    options.environment = {"KELVOR=" + std::string(KEYEDIT_DEMO_DIR) + "/"};
    TmuxSession session(options);
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    const Cell marker = Find(session, "[^Help: Ctrl+F1 or Alt+H]");
    ASSERT_NE(marker.row, 0) << session.screenText();

    // Beside the marker: the title's own words. Nothing opens; the next key shows it was read.
    const Cell title = Find(session, "Key File Maintenance  [^");
    ASSERT_EQ(title.row, marker.row);
    EXPECT_TRUE(e2e::InputChangesNothing(session,
                                         [&] { session.click(title.column + 3, title.row); },
                                         {"C-F1"}, "ANWENDER : ANWENDER1.1", {"Escape"}))
        << session.screenText();

    session.click(marker.column + 4, marker.row);  // on "Help"
    ASSERT_TRUE(session.waitFor("ANWENDER : ANWENDER-I.1")) << session.screenText();
    session.sendKeys({"Escape"});
    EXPECT_TRUE(e2e::Eventually([&] { return Find(session, "ANWENDER : ").row == 0; }))
        << session.screenText();
    EXPECT_NE(Find(session, "Leave keyedit").row, 0) << session.screenText();
}

}  // namespace
