// Screen dumps in the real program, on a copy of the demo installation: a dump leaves the screen
// exactly as it was (the message line too), replaces whatever stands at its name without
// writing into a file that another name also names, and the dumps written are named on the
// standard error when the program ends.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;

struct stat StatusOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st;
}

TEST(ScreenDumpE2E, TwoDumpsChangeNothingOnTheScreenAndNeverWriteIntoALinkedKeyFile) {
    e2e::DemoSession run;
    TmuxSession& session = run.session();
    const fs::path installation = run.language().parent_path();
    const fs::path keyFile = run.language() / "CUSTOMER.KEY";
    // An earlier run's second dump is now another name of a key file.
    fs::create_hard_link(keyFile, installation / "DUMP0002.SCR");
    const struct stat keyBefore = StatusOf(keyFile);

    // A message in the message line, which the dumps must leave there.
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("<Type a name>")) << session.screenText();
    session.sendKeys({"Enter"});
    session.sendText("a?b");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Cannot make that key file")) << session.screenText();
    ASSERT_TRUE(session.bellRang());
    const std::string screen = session.screenWithColours();

    session.sendKeys({"M-d", "M-d"});  // Alt+D: the dump key of menus and forms
    ASSERT_TRUE(e2e::Eventually([&] {
        return fs::exists(installation / "DUMP0002.SCR") &&
               StatusOf(installation / "DUMP0002.SCR").st_ino != keyBefore.st_ino &&
               fs::file_size(installation / "DUMP0002.SCR") == 4000;
    })) << session.screenText();
    EXPECT_EQ(session.screenWithColours(), screen);
    EXPECT_FALSE(session.bellRang(std::chrono::milliseconds(200)));
    EXPECT_EQ(testsupport::ReadFile(installation / "DUMP0001.SCR"),
              testsupport::ReadFile(installation / "DUMP0002.SCR"));

    const struct stat keyAfter = StatusOf(keyFile);
    EXPECT_EQ(testsupport::ReadFile(keyFile), run.originalFile("CUSTOMER.KEY"));
    EXPECT_EQ(keyAfter.st_ino, keyBefore.st_ino);
    EXPECT_EQ(keyAfter.st_mode, keyBefore.st_mode);
    EXPECT_EQ(keyAfter.st_uid, keyBefore.st_uid);
    EXPECT_EQ(keyAfter.st_gid, keyBefore.st_gid);
    EXPECT_EQ(keyAfter.st_nlink, 1u);  // the dump's name is the dump's alone now

    e2e::LeaveKeyedit(session);
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    // The line, wrapped at the pane's width, right before the shell's.
    std::string shown = session.screenText();
    std::erase(shown, '\n');
    EXPECT_NE(shown.find("keyedit: 2 screen dumps written in " + installation.string() +
                         ": DUMP0001.SCR, DUMP0002.SCR[exit 0]"),
              std::string::npos)
        << session.screenText();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

// A run that writes no dump says nothing about dumps.
TEST(ScreenDumpE2E, ARunWithoutDumpsEndsWithoutALineAboutThem) {
    e2e::DemoSession run;
    TmuxSession& session = run.session();
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    e2e::LeaveKeyedit(session);
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    EXPECT_EQ(session.screenText().find("keyedit:"), std::string::npos) << session.screenText();
}

}  // namespace
