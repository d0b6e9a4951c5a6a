// Every screen shows what it showed before the terminal wrote its frames itself: a walk through
// the program's screens on the demo installation, in 256 colours, in 8 colours and in
// monochrome, each picture compared with the one kept in tests/e2e/pictures/, which the
// program drew through the curses library; and in 256 colours in a Latin-1 locale, whose
// pictures (frames in the terminal's line drawing, the rest in Latin-1 or plain stand-ins) were
// kept from the program's own frames. The walk changes no file.
//
// The terminal descriptions here offer no erasing in a colour, so that tmux's capture holds
// every cell's background (it leaves out those an erase operation painted).
//
// To make the kept pictures anew with another build of keyedit:
//   KEYEDIT_PICTURES_WRITE=1 KEYEDIT_PICTURES_PROGRAM=/path/to/keyedit
//       build/tests/test_e2e --gtest_filter='*ScreenPictures*'
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_wait.h"
#include "e2e/tmux_session.h"
#include "e2e/visible_picture.h"
#include "support/test_support.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;

const std::filesystem::path kPictures = std::filesystem::path(__FILE__).parent_path() / "pictures";

struct Step {
    std::vector<std::string> keys;  // tmux key names
    const char* shows;              // a text of the screen they lead to
};

// Main menu, the key file list, the new name prompt, a key file chosen, help and its second
// page, the group screen and its list, the code line screen, and back.
const std::vector<Step> kWalk = {
    {{}, "Leave keyedit"},
    {{"F1"}, "<Type a name>"},
    {{"Enter"}, "Name of the key file"},
    {{"Escape"}, "Leave keyedit"},
    {{"F1", "Down", "Down", "Down", "Enter"}, "Key file [PRODUCTS]"},
    {{"C-F1"}, "ANWENDER"},
    {{"PgDn"}, "ANWENDER"},
    {{"Escape"}, "Key file [PRODUCTS]"},
    {{"F2"}, "Back to the main menu"},
    {{"F1"}, "Back to the main menu"},
    {{"Escape"}, "Back to the main menu"},
    {{"F6"}, "Leave keyedit"},
    {{"F6"}, "Delete this code line"},
    {{"Escape"}, "Leave keyedit"},
};

// The pane once the program has drawn the step: the program sleeps in its wait for input (it
// has written everything), and two captures in a row, each a round trip through tmux, agree
// (tmux has read all of it).
std::string SettledPicture(TmuxSession& session, const char* shows) {
    EXPECT_TRUE(session.waitFor(shows)) << shows << "\n" << session.screenText();
    const int pid = session.programPid();
    EXPECT_TRUE(e2e::Eventually([&] { return e2e::WaitsForInput(pid); }))
        << "the program does not wait for input after showing " << shows;
    std::string last, now = e2e::VisiblePicture(session.screenWithColours(), true);
    for (int i = 0; i < 50 && now != last; ++i) {
        last = now;
        now = e2e::VisiblePicture(session.screenWithColours(), true);
    }
    return now;
}

std::string Walk(const SessionOptions& options) {
    TmuxSession session(options);
    std::string pictures;
    for (size_t i = 0; i < kWalk.size(); ++i) {
        session.sendKeys(kWalk[i].keys);
        pictures += "== step " + std::to_string(i) + "\n" + SettledPicture(session, kWalk[i].shows);
    }
    return pictures;
}

class ScreenPictures : public testing::TestWithParam<const char*> {};

TEST_P(ScreenPictures, EveryScreenShowsWhatItShowedBefore) {
    const std::string setting = GetParam();
    testsupport::TempDir dir;
    e2e::CopyDemoInstallation(dir.path());
    // The key file list shows the files' times: always the same one.
    using namespace std::chrono;
    const auto fixed = file_clock::from_sys(sys_seconds{sys_days{year{2024} / 3 / 15}} + hours{10});
    for (const auto& entry : std::filesystem::directory_iterator(dir / "LANGUAGE"))
        std::filesystem::last_write_time(entry.path(), fixed);
    SessionOptions options;
    options.environment = {"KELVOR=" + dir.path().string() + "/", "TZ=UTC"};
    if (const char* program = std::getenv("KEYEDIT_PICTURES_PROGRAM")) options.program = program;
    if (setting == "colour") options.term = "tmux-256color";
    if (setting == "eight") options.term = "screen";
    if (setting == "monochrome") {
        options.term = "tmux-256color";
        options.environment.push_back("NO_COLOR=1");
    }
    if (setting == "latin1") {
        // A Latin-1 locale made from glibc's locale sources (the locales package).
        const std::filesystem::path locales = dir / "locales";
        std::filesystem::create_directories(locales);
        const std::string make = "localedef -i de_DE -f ISO-8859-1 '" +
                                 (locales / "de_DE.ISO-8859-1").string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0) << "localedef cannot make de_DE.ISO-8859-1";
        options.term = "tmux-256color";
        options.environment.push_back("LANG=de_DE.ISO-8859-1");
        options.environment.push_back("LOCPATH=" + locales.string());
    }
    const std::string pictures = Walk(options);
    const std::filesystem::path kept = kPictures / (setting + ".txt");
    if (std::getenv("KEYEDIT_PICTURES_WRITE")) {
        testsupport::WriteFile(kept, pictures);
        GTEST_SKIP() << "written: " << kept;
    }
    ASSERT_TRUE(std::filesystem::exists(kept)) << kept;
    EXPECT_EQ(pictures, testsupport::ReadFile(kept)) << setting;
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenPictures,
                         testing::Values("colour", "eight", "monochrome", "latin1"),
                         [](const testing::TestParamInfo<const char*>& depth) {
                             return std::string(depth.param);
                         });

}  // namespace
