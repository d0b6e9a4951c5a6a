// The real terminal as a user meets it, in tmux: start, title screen, colours, sizes, and the
// terminal given back on every way out.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_wait.h"
#include "e2e/tmux_session.h"
#include "support/test_support.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;
using testsupport::TempDir;
using testsupport::WriteFile;

// The frame's half blocks, which the minimal installation below shows (its title line, like
// everything drawn in the colour settings, is black on black: nothing a terminal shows).
const std::string kShown = "\u2580\u2580\u2580";
constexpr int kMainItemRow1 = 8;  // the main menu's first item line

// A minimal installation: the configuration and its three directories, no message files (the
// title line then shows the lookup's marker text).
class Installation {
public:
    Installation() {
        WriteFile(dir_ / "MORV.CFG", "PATHLANGUAGE=LANG\r\nPATHMACROS=MAC\r\nPATHLOGO=LOGO\r\n");
        for (const char* d : {"LANG", "MAC", "LOGO"}) WriteFile(dir_ / d / ".keep", "");
    }
    SessionOptions options() const {
        SessionOptions o;
        o.environment = {"KELVOR=" + dir_.path().string()};
        return o;
    }

private:
    TempDir dir_;
};

// The demo installation in a temporary directory, for tests that need the main menu.
class DemoInstallation {
public:
    DemoInstallation() { e2e::CopyDemoInstallation(dir_.path()); }
    SessionOptions options(const std::string& term = "xterm-256color") const {
        SessionOptions o;
        o.environment = {"KELVOR=" + dir_.path().string() + "/"};
        o.term = term;
        return o;
    }

private:
    TempDir dir_;
};

// How the shell found the terminal after the program: line editing, echo and the quit key back.
void ExpectTerminalRestored(TmuxSession& session) {
    const std::string screen = session.screenText();
    EXPECT_NE(screen.find(" icanon"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("-icanon"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("-echo "), std::string::npos) << screen;
    EXPECT_NE(screen.find("quit = ^\\"), std::string::npos) << screen;
    EXPECT_EQ(session.paneFormat("#{alternate_on}"), "0");
    EXPECT_EQ(session.paneFormat("#{cursor_flag}"), "1");
    EXPECT_EQ(session.paneFormat("#{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}"),
              "000");
}

// Whether a picture with its escape sequences sets any colour but the terminal's own.
bool ShowsColours(const std::string& picture) {
    for (size_t at = picture.find("\033["); at != std::string::npos;
         at = picture.find("\033[", at + 1)) {
        const size_t end = picture.find('m', at);
        std::istringstream parameters(picture.substr(at + 2, end - at - 2));
        std::string p;
        while (std::getline(parameters, p, ';')) {
            const int n = p.empty() ? 0 : std::stoi(p);
            if ((n >= 30 && n <= 38) || (n >= 40 && n <= 48) || (n >= 90 && n <= 107)) return true;
        }
    }
    return false;
}

TEST(TerminalE2E, ShowsTheTitleScreenAndEscLeavesWithTheTerminalRestored) {
    DemoInstallation installation;
    TmuxSession session(installation.options());
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    EXPECT_NE(session.rowText(1).find("keyedit - Key File Maintenance V5.11"), std::string::npos)
        << session.rowText(1);
    EXPECT_EQ(session.paneFormat("#{alternate_on}"), "1");
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    ExpectTerminalRestored(session);
}

TEST(TerminalE2E, ColoursWithAColourTerminalAndMonochromeWithNoColor) {
    Installation installation;
    {
        TmuxSession session(installation.options());
        ASSERT_TRUE(session.waitFor(kShown));
        EXPECT_NE(session.screenWithColours().find("48;5;"), std::string::npos);
        EXPECT_TRUE(ShowsColours(session.screenWithColours()));
    }
    for (const std::string setting : {"TERM", "NO_COLOR"}) {
        SessionOptions options = installation.options();
        if (setting == "TERM")
            options.term = "vt100";
        else
            options.environment.push_back("NO_COLOR=1");
        TmuxSession session(options);
        // Without message files every colour setting is 0, which the monochrome display does
        // not show: the frame's half blocks (in the window's own attribute) are what is seen.
        ASSERT_TRUE(session.waitFor("\u2580\u2580\u2580")) << setting << session.screenText();
        const std::string picture = session.screenWithColours();
        EXPECT_FALSE(ShowsColours(picture)) << setting << ": " << picture;
        EXPECT_NE(picture.find("\033[1m"), std::string::npos) << setting;  // intense is bold
    }
}

TEST(TerminalE2E, AnEightyByTwentyFourTerminalLeavesOutTheKeyLabelRow) {
    DemoInstallation installation;
    std::string fullRows[26];
    {
        TmuxSession session(installation.options());
        ASSERT_TRUE(session.waitFor("Leave keyedit"));
        for (int row = 1; row <= 25; ++row) fullRows[row] = session.rowText(row);
    }
    ASSERT_FALSE(fullRows[25].empty());
    SessionOptions options = installation.options();
    options.height = 24;
    TmuxSession session(options);
    ASSERT_TRUE(session.waitFor("Leave keyedit"));
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(session.rowText(row), fullRows[row]) << row;
    EXPECT_EQ(session.rowText(24), fullRows[25]);
}

// The bytes the program has read so far (its /proc io accounting): at a screen it reads
// nothing but the terminal.
long long BytesRead(int pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string name;
    for (long long value = 0; io >> name >> value;)
        if (name == "rchar:") return value;
    return -1;
}

TEST(TerminalE2E, ATooSmallTerminalGetsANoticeUntilItIsEnlarged) {
    Installation installation;
    SessionOptions options = installation.options();
    options.width = 60;
    options.height = 20;
    TmuxSession session(options);
    ASSERT_TRUE(session.waitFor("Please make it larger")) << session.screenText();
    EXPECT_NE(session.screenText().find("60 x 20"), std::string::npos) << session.screenText();
    // Keys while nobody can see the screen do nothing: once the program has read the Esc, the
    // larger terminal shows the screen it left.
    const int pid = session.programPid();
    ASSERT_GT(pid, 0);
    const long long before = BytesRead(pid);
    ASSERT_GE(before, 0);
    session.sendKeys({"Escape"});
    ASSERT_TRUE(e2e::Eventually([&] { return BytesRead(pid) > before; }));
    session.resize(80, 25);
    ASSERT_TRUE(session.waitFor(kShown)) << session.screenText();
    EXPECT_EQ(session.screenText().find("[exit"), std::string::npos);
    session.resize(70, 25);
    ASSERT_TRUE(session.waitFor("70 x 25")) << session.screenText();
    session.resize(80, 24);
    ASSERT_TRUE(session.waitFor(kShown)) << session.screenText();
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), 0);
}

// The size is the terminal's own, before and after a resize, whatever LINES and COLUMNS say;
// a click before any resize reaches the program at its column.
TEST(TerminalE2E, StaleLinesAndColumnsDoNotSetTheSize) {
    DemoInstallation installation;
    SessionOptions options = installation.options();
    options.environment.push_back("LINES=20");
    options.environment.push_back("COLUMNS=60");
    TmuxSession session(options);
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    session.click(40, kMainItemRow1);  // the key file item
    ASSERT_TRUE(session.waitFor("<Type a name>")) << session.screenText();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    session.resize(70, 25);
    ASSERT_TRUE(session.waitFor("70 x 25")) << session.screenText();
    session.resize(80, 25);
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    EXPECT_EQ(session.screenText().find("x 20"), std::string::npos) << session.screenText();
}

// The notice fits however small the terminal gets; 20 x 5 still asks to make it larger.
TEST(TerminalE2E, TheSizeNoticeFitsAVerySmallTerminal) {
    Installation installation;
    SessionOptions options = installation.options();
    options.width = 20;
    options.height = 5;
    TmuxSession session(options);
    ASSERT_TRUE(session.waitFor("20 x 5")) << session.screenText();
    std::string text;  // the notice's words, one blank between lines
    for (int row = 1; row <= 5; ++row) {
        const std::string line = session.rowText(row);
        if (line.empty()) continue;
        text += (text.empty() ? "" : " ") + line.substr(line.find_first_not_of(' '));
    }
    EXPECT_NE(text.find("Please make it larger."), std::string::npos) << session.screenText();
}

TEST(TerminalE2E, EndingSignalsRestoreTheTerminal) {
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        Installation installation;
        TmuxSession session(installation.options());
        ASSERT_TRUE(session.waitFor(kShown));
        session.signal(signalNumber);
        EXPECT_EQ(session.waitForExit(), 128 + signalNumber) << signalNumber;
        ExpectTerminalRestored(session);
    }
}

TEST(TerminalE2E, CtrlCEndsTheProgramAndRestoresTheTerminal) {
    Installation installation;
    TmuxSession session(installation.options());
    ASSERT_TRUE(session.waitFor(kShown));
    session.sendKeys({"C-c"});
    EXPECT_EQ(session.waitForExit(), 128 + SIGINT);
    ExpectTerminalRestored(session);
}

TEST(TerminalE2E, SuspendAndResumeRepaintTheScreen) {
    Installation installation;
    TmuxSession session(installation.options());
    ASSERT_TRUE(session.waitFor(kShown));
    session.sendKeys({"C-z"});
    ASSERT_TRUE(session.waitFor("[stopped]")) << session.screenText();
    EXPECT_EQ(session.paneFormat("#{alternate_on}"), "0");
    // The shell gets no mouse reports while the program is stopped, the held-button mode
    // included (the library gives back only its own).
    EXPECT_EQ(session.paneFormat("#{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}"),
              "000");
    EXPECT_EQ(session.screenText().find(kShown), std::string::npos);
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor(kShown)) << session.screenText();
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), 0);
}

// F7 chooses the main menu's last item (leave); so does its alternative Alt+7, on terminals
// whose descriptions differ.
TEST(TerminalE2E, FunctionKeysAndTheirAltAlternativesReachTheProgram) {
    for (const std::string term : {"xterm-256color", "screen", "linux"}) {
        for (const std::string key : {"F7", "M-7"}) {
            Installation installation;
            SessionOptions options = installation.options();
            options.term = term;
            TmuxSession session(options);
            ASSERT_TRUE(session.waitFor("\u2580\u2580\u2580")) << term;
            session.sendKeys({key});
            EXPECT_EQ(session.waitForExit(), 0) << term << " " << key;
        }
    }
}

// With NO_COLOR the demo's monochrome colour settings are used: the title line and the menu are
// readable, and no colour is sent.
TEST(TerminalE2E, NoColorShowsTheDemoInItsMonochromeSettings) {
    DemoInstallation installation;
    SessionOptions options = installation.options();
    options.environment.push_back("NO_COLOR=1");
    TmuxSession session(options);
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    EXPECT_NE(session.rowText(1).find("Key File Maintenance V5.11"), std::string::npos)
        << session.rowText(1);
    const std::string picture = session.screenWithColours();
    EXPECT_FALSE(ShowsColours(picture)) << picture;
    EXPECT_NE(picture.find("\033[7m"), std::string::npos);  // the bar in reverse
}

constexpr int kLeaveItemRow = 14;  // the main menu's item 7, "Leave keyedit"

// A press and its release in one read still make a click: the left button on "Leave keyedit"
// leaves, and so does the right button (cancel) anywhere.
TEST(TerminalE2E, APressAndItsReleaseInOneReadAreAClick) {
    for (const int button : {0, 2}) {
        DemoInstallation installation;
        TmuxSession session(installation.options());
        ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
        ASSERT_NE(session.rowText(kLeaveItemRow).find("Leave keyedit"), std::string::npos)
            << session.screenText();
        session.clickAtOnce(30, kLeaveItemRow, button);
        EXPECT_EQ(session.waitForExit(), 0) << button << "\n" << session.screenText();
    }
}

// These descriptions switch on the application keypad, whose Enter is "\EOM".
TEST(TerminalE2E, KeypadEnterChoosesOnTerminalsWithAnApplicationKeypad) {
    for (const std::string term :
         {"screen", "screen-256color", "tmux-256color", "xterm-256color"}) {
        DemoInstallation installation;
        TmuxSession session(installation.options(term));
        ASSERT_TRUE(session.waitFor("Leave keyedit")) << term << "\n" << session.screenText();
        session.sendKeys({"KPEnter"});
        EXPECT_TRUE(session.waitFor("<Type a name>")) << term << "\n" << session.screenText();
    }
}

// The pane after the program has ended, its exit status and the shell's report of a signal
// ("Terminated") left as the blank line it scrolled in.
std::string PaneAfterExit(TmuxSession& session) {
    std::string screen = session.screenText();
    for (const std::string report : {"Terminated\n", "Hangup\n"})
        if (const size_t at = screen.find(report); at != std::string::npos)
            screen.replace(at, report.size(), "\n");
    const size_t at = screen.find("[exit ");
    if (at != std::string::npos) screen.erase(at + 5, screen.find(']', at) - at - 5);
    return screen;
}

// The Linux console has no alternate screen: what stays after the end is the page as the
// program left it. Every way out leaves it cleared, as F7 does, and the terminal's modes back.
TEST(TerminalE2E, EveryWayOutLeavesATerminalWithoutAnAlternateScreenCleared) {
    struct WayOut {
        std::string name;
        std::function<void(TmuxSession&)> leave;
        int exitStatus;
    };
    const auto keys = [](std::string key) { return [key](TmuxSession& s) { s.sendKeys({key}); }; };
    const auto signal = [](int number) { return [number](TmuxSession& s) { s.signal(number); }; };
    const WayOut waysOut[] = {
        {"F7", e2e::LeaveKeyedit, 0},
        {"Esc", keys("Escape"), 0},
        {"Ctrl+C", keys("C-c"), 128 + SIGINT},
        {"SIGTERM", signal(SIGTERM), 128 + SIGTERM},
        {"SIGHUP", signal(SIGHUP), 128 + SIGHUP},
    };
    std::string byF7;
    for (const WayOut& way : waysOut) {
        DemoInstallation installation;
        TmuxSession session(installation.options("linux"));
        ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
        way.leave(session);
        ASSERT_EQ(session.waitForExit(), way.exitStatus) << way.name << "\n"
                                                         << session.screenText();
        const std::string screen = PaneAfterExit(session);
        for (const std::string left : {"Leave keyedit", "\u2588", "\u2580"})
            EXPECT_EQ(screen.find(left), std::string::npos) << way.name << ": " << left << "\n"
                                                            << screen;
        if (byF7.empty()) byF7 = screen;
        EXPECT_EQ(screen, byF7) << way.name;
        ExpectTerminalRestored(session);
    }
}

// keyedit inside a GNU screen session of its own name and socket directory. The end of the tmux
// server only detaches screen (it takes the hangup for a lost terminal) and leaves both running:
// the session is ended by name.
class GnuScreen {
public:
    GnuScreen() {  // screen wants its socket directory for the user alone
        std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
    }
    ~GnuScreen() { quit(); }
    GnuScreen(const GnuScreen&) = delete;
    GnuScreen& operator=(const GnuScreen&) = delete;
    void runIn(SessionOptions& options) const {
        options.environment.push_back("SCREENDIR=" + dir_.path().string());
        options.launcher = {"screen", "-q", "-S", kName};
    }
    // screen's own process, which runs keyedit (the socket is named "PID.NAME"); 0 before.
    int pid() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            if (entry.path().extension() == std::string(".") + kName)
                return std::atoi(entry.path().stem().c_str());
        return 0;
    }
    void quit() const {
        const std::string command = "SCREENDIR='" + dir_.path().string() + "' screen -S " + kName +
                                    " -X quit >/dev/null 2>&1";
        [[maybe_unused]] const int ignored = std::system(command.c_str());
    }

private:
    static constexpr const char* kName = "keyedit-e2e";
    TempDir dir_;
};

// GNU screen holds a lone Esc back while the program has mouse reporting on (until more input
// comes); under it (its STY set) keyedit starts without the mouse, so that Esc leaves a list at
// once. Ending the session ends keyedit.
TEST(TerminalE2E, InsideGnuScreenOneEscClosesAList) {
    if (std::system("command -v screen >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "GNU screen is not installed (apt-get install screen): the test of Esc "
                        "inside it cannot run";
    DemoInstallation installation;
    SessionOptions options = installation.options();
    const GnuScreen screen;
    screen.runIn(options);
    TmuxSession session(options);
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    const std::string menu = session.screenText();
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("PRODUCTS")) << session.screenText();
    session.sendKeys({"Escape"});
    EXPECT_TRUE(e2e::Eventually([&] { return session.screenText() == menu; }))
        << session.screenText();

    const int screenPid = screen.pid();
    const std::vector<int> program = e2e::ChildrenOf(screenPid);
    ASSERT_EQ(program.size(), 1u) << "screen " << screenPid;
    screen.quit();
    EXPECT_NE(session.waitForExit(), -1) << session.screenText();
    EXPECT_TRUE(e2e::Eventually([&] {
        return e2e::HasEnded(screenPid) && e2e::HasEnded(program.front());
    })) << "screen "
        << screenPid << ", keyedit " << program.front();
}

// KEYEDIT_MOUSE=1 asks for the mouse there anyway; without it the mouse stays off.
TEST(TerminalE2E, UnderGnuScreenTheMouseIsOffUnlessAskedFor) {
    for (const bool asked : {false, true}) {
        DemoInstallation installation;
        SessionOptions options = installation.options();
        options.environment.push_back("STY=4242.pts-0.host");
        if (asked) options.environment.push_back("KEYEDIT_MOUSE=1");
        TmuxSession session(options);
        ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
        EXPECT_EQ(session.paneFormat("#{mouse_button_flag}"), asked ? "1" : "0");
        if (asked) {
            session.clickAtOnce(30, kLeaveItemRow);
            EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
        } else {
            EXPECT_TRUE(e2e::InputChangesNothing(session,
                                                 [&] { session.clickAtOnce(30, kLeaveItemRow); },
                                                 {"F1"}, "PRODUCTS", {"Escape"}))
                << session.screenText();
        }
    }
}

// The voluntary context switches of a process so far: each is a wake-up after a wait.
long long Wakeups(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("voluntary_ctxt_switches:")) return std::stoll(line.substr(24));
    return -1;
}

// Left alone, the program sleeps in the kernel in each of its waits (once there, hardly a
// wake-up in 3 s), and a key or a click right after is answered as ever.
TEST(TerminalE2E, ALeftAloneProgramSleepsInEveryWaitAndAnswersRightAfter) {
    DemoInstallation installation;
    TmuxSession session(installation.options());
    ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
    const int pid = session.programPid();
    ASSERT_GT(pid, 0);
    constexpr long long kReachingTheWait = 2;
    const auto expectAsleep = [&](const char* wait) {
        ASSERT_TRUE(e2e::Eventually([&] { return e2e::WaitsForInput(pid); }))
            << wait << ": the program does not reach its wait for input";
        const long long before = Wakeups(pid);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        EXPECT_LE(Wakeups(pid) - before, kReachingTheWait) << wait;
    };
    expectAsleep("main menu");
    session.sendKeys({"C-F1"});
    ASSERT_TRUE(session.waitFor("ANWENDER")) << session.screenText();
    expectAsleep("help viewer");
    session.click(40, 10, 2);  // the right button closes the help
    ASSERT_TRUE(e2e::Eventually([&] {
        return session.screenText().find("ANWENDER") == std::string::npos;
    })) << session.screenText();
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("<Type a name>")) << session.screenText();
    expectAsleep("pick list");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Name of the key file")) << session.screenText();
    expectAsleep("value prompt");
    session.sendText("ZZ");
    ASSERT_TRUE(session.waitFor("ZZ")) << session.screenText();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(e2e::Eventually([&] {
        return session.screenText().find("Name of the key file") == std::string::npos;
    })) << session.screenText();
    session.clickAtOnce(30, kLeaveItemRow);
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
}

// A terminal that cannot place the cursor is refused before anything is shown.
TEST(TerminalE2E, ATerminalWithoutCursorAddressingIsRefused) {
    DemoInstallation installation;
    TmuxSession session(installation.options("dumb"));
    EXPECT_EQ(session.waitForExit(), 2) << session.screenText();
    const std::string screen = session.screenText();
    EXPECT_NE(screen.find("terminal type \"dumb\" cannot place the cursor"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("Leave keyedit"), std::string::npos) << screen;
}

}  // namespace
