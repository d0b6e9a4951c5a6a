// Every terminal in its own language, as the bytes the program writes show them (script(1) keeps
// them all) and as tmux's pane flags show the terminal's state: the description's padding never
// sent as text, an 8-bit locale never sent a byte that such a terminal reads as a control (one
// of them sets a tab stop), a direct-colour description sent the VGA shades, and a suspension
// that leaves the terminal as the end does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/test_support.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool Succeeds(const std::string& command) { return std::system(command.c_str()) == 0; }

// The demo installation in a temporary directory.
class Demo {
public:
    Demo() { e2e::CopyDemoInstallation(dir_.path()); }
    SessionOptions options(const std::string& term) const {
        SessionOptions o;
        o.environment = {"KELVOR=" + dir_.path().string() + "/"};
        o.term = term;
        return o;
    }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
};

// The bytes of a run from the start to the main menu and out again with Esc, and the line that a
// printf of tabs wrote after it.
struct WrittenRun {
    std::string bytes;
    std::string tabsAfter;
};

constexpr const char* kTabs = "a\\tb\\tc|";
constexpr const char* kTabsAtEight = "a       b       c|";

WrittenRun RunToTheMenuAndOut(SessionOptions options) {
    TempDir logDir;
    const std::string log = (logDir / "bytes").string();
    // script(1) runs the program on a terminal of its own and keeps what it writes; $0 names the
    // log, the program and its arguments follow.
    options.launcher = {
        "bash", "-c",
        std::string("script -qf -O \"$0\" -c \"$(printf '%q ' \"$@\")\"; printf '") + kTabs +
            "\\n'",
        log};
    TmuxSession session(options);
    EXPECT_TRUE(session.waitFor("Leave keyedit")) << options.term << "\n" << session.screenText();
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(std::chrono::seconds(10)), 0) << session.screenText();
    WrittenRun run;
    run.bytes = ReadFile(log);
    const std::string screen = session.screenText();
    for (size_t at = 0; (at = screen.find("a ", at)) != std::string::npos; ++at)
        if (const size_t end = screen.find('|', at); end != std::string::npos) {
            run.tabsAfter = screen.substr(at, end + 1 - at);
            break;
        }
    return run;
}

// The descriptions of the system's base database (those every Debian system has; the thousands
// of ncurses-term would take minutes) that can place the cursor and pad a string.
std::vector<std::string> DescriptionsWithPadding() {
    std::set<std::string> names;
    for (const char* database : {"/etc/terminfo", "/lib/terminfo"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(database, error)) {
            if (!entry.is_regular_file(error)) continue;
            const std::string name = entry.path().filename().string();
            TempDir out;
            const std::string text = (out / "description").string();
            if (!Succeeds("infocmp -1 " + Quoted(name) + " > " + Quoted(text) + " 2>/dev/null"))
                continue;
            const std::string description = ReadFile(text);
            if (description.find("$<") != std::string::npos &&
                description.find("\tcup=") != std::string::npos)
                names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

TEST(TerminalLanguagesE2E, NoDescriptionGetsItsPaddingAsText) {
    Demo demo;
    std::vector<std::string> terms = DescriptionsWithPadding();
    for (const char* needed : {"vt100", "vt102"})
        EXPECT_NE(std::find(terms.begin(), terms.end(), needed), terms.end()) << needed;
    for (const std::string& term : terms) {
        SCOPED_TRACE(term);
        const WrittenRun run = RunToTheMenuAndOut(demo.options(term));
        EXPECT_GT(run.bytes.size(), 1000u);
        EXPECT_EQ(run.bytes.find("$<"), std::string::npos);
    }
}

// A Latin-1 locale made for the test (glibc's locale sources): its directory for LOCPATH.
std::filesystem::path MakeLatin1Locale(const TempDir& dir) {
    const std::filesystem::path locales = dir / "locales";
    std::filesystem::create_directories(locales);
    const bool made = Succeeds("localedef -i de_DE -f ISO-8859-1 " +
                               Quoted((locales / "de_DE.ISO-8859-1").string()) + " 2>/dev/null");
    EXPECT_TRUE(made) << "localedef cannot make de_DE.ISO-8859-1 (apt-get install locales)";
    return locales;
}

// Where the bytes hold a C1 control (0x80-0x9F) or a tab stop set or cleared in 7 bits.
std::string ControlsIn(const std::string& bytes) {
    std::string found;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b <= 0x9F)
            found += "byte " + std::to_string(b) + " at " + std::to_string(i) + "\n";
    }
    static const std::regex tabStops("\033H|\033\\[[0-9]*g");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), tabStops);
         it != std::sregex_iterator(); ++it)
        found += "tab stop sequence at " + std::to_string(it->position()) + "\n";
    return found;
}

TEST(TerminalLanguagesE2E, AnEightBitLocaleGetsNoControlBytesAndKeepsTheTabStops) {
    Demo demo;
    const std::filesystem::path locales = MakeLatin1Locale(demo.dir());
    struct Case {
        const char* term;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"xterm-256color", {"LANG=C"}},
        {"xterm-256color", {"LANG=de_DE.ISO-8859-1", "LOCPATH=" + locales.string()}},
        {"vt100", {"LANG=de_DE.ISO-8859-1", "LOCPATH=" + locales.string()}},
        {"linux", {"LANG=C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + c.environment[0]);
        SessionOptions options = demo.options(c.term);
        options.environment.insert(options.environment.end(), c.environment.begin(),
                                   c.environment.end());
        const WrittenRun run = RunToTheMenuAndOut(options);
        EXPECT_EQ(ControlsIn(run.bytes), "");
        EXPECT_EQ(run.tabsAfter, kTabsAtEight);
        // The frames' lines in the description's line drawing.
        EXPECT_NE(run.bytes.find("qqqqqqqq"), std::string::npos);
    }
    // In UTF-8 the glyphs are UTF-8 (the box drawing's own characters).
    const WrittenRun utf8 = RunToTheMenuAndOut(demo.options("xterm-256color"));
    EXPECT_NE(utf8.bytes.find("\u2500\u2500\u2500"), std::string::npos);
}

// A description of xterm with direct colours (as ncurses-term has it), made for the test.
std::filesystem::path MakeDirectColourDescription(const TempDir& dir) {
    const std::filesystem::path terminfo = dir / "terminfo";
    WriteFile(dir / "direct.src",
              "xterm-direct|xterm with direct colours,\n"
              "\tRGB, colors#0x1000000, pairs#0x10000, initc@, op=\\E[39;49m,\n"
              "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e48\\:2\\:\\:%p1%{65536}%/%d\\:%p1%{256}%/"
              "%{255}%&%d\\:%p1%{255}%&%d%;m,\n"
              "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e38\\:2\\:\\:%p1%{65536}%/%d\\:%p1%{256}%/"
              "%{255}%&%d\\:%p1%{255}%&%d%;m,\n"
              "\tsetb@, setf@, use=xterm-256color,\n");
    EXPECT_TRUE(Succeeds("tic -x -o " + Quoted(terminfo.string()) + " " +
                         Quoted((dir / "direct.src").string())));
    return terminfo;
}

TEST(TerminalLanguagesE2E, ADirectColourDescriptionGetsTheVgaShades) {
    Demo demo;
    TempDir dir;
    SessionOptions options = demo.options("xterm-direct");
    options.environment.push_back("TERMINFO=" + MakeDirectColourDescription(dir).string());
    const WrittenRun run = RunToTheMenuAndOut(options);
    const std::set<std::string> vga = {"0:0:170",    "0:170:0",    "0:170:170",   "170:0:0",
                                       "170:0:170",  "170:85:0",   "170:170:170", "85:85:85",
                                       "85:85:255",  "85:255:85",  "85:255:255",  "255:85:85",
                                       "255:85:255", "255:255:85", "255:255:255", "0:1:0"};
    static const std::regex direct("\033\\[[34]8:2::([0-9]+:[0-9]+:[0-9]+)m");
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(run.bytes.begin(), run.bytes.end(), direct);
         it != std::sregex_iterator(); ++it)
        seen.insert((*it)[1]);
    EXPECT_GE(seen.size(), 5u);
    for (const std::string& colour : seen) EXPECT_TRUE(vga.count(colour)) << colour;
    EXPECT_TRUE(seen.count("170:170:170"));                // the grey of the main menu
    EXPECT_EQ(run.bytes.find("8;5;"), std::string::npos);  // no palette numbers
}

// Suspended with Ctrl+Z (a shell with job control around the program, which waits for a line
// before it brings the program back with fg): the cursor shown, the page cleared of the
// program's picture; after fg the picture is painted again and the cursor hidden.
TEST(TerminalLanguagesE2E, ASuspensionLeavesTheTerminalAsTheEndDoes) {
    Demo demo;
    for (const char* term : {"xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        SessionOptions options = demo.options(term);
        options.launcher = {"bash", "-c",
                            "set -m; \"$0\" \"$@\"; echo SUSPENDED; read -r line; fg"};
        TmuxSession session(options);
        ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
        EXPECT_EQ(session.paneFormat("#{cursor_flag}"), "0");
        session.sendKeys({"C-z"});
        ASSERT_TRUE(session.waitFor("SUSPENDED")) << session.screenText();
        EXPECT_EQ(session.paneFormat("#{cursor_flag}"), "1");
        EXPECT_EQ(session.paneFormat("#{alternate_on}"), "0");
        const std::string page = session.screenText();
        EXPECT_EQ(page.find("keyedit"), std::string::npos) << page;
        EXPECT_EQ(page.find("\u2580"), std::string::npos) << page;
        // Nothing in colour: the shell's lines are in the terminal's own colours.
        const std::string coloured = session.screenWithColours();
        EXPECT_EQ(coloured.find("\033[4"), std::string::npos) << coloured;
        session.sendKeys({"Enter"});
        ASSERT_TRUE(session.waitFor("Leave keyedit")) << session.screenText();
        EXPECT_TRUE(e2e::Eventually([&] { return session.paneFormat("#{cursor_flag}") == "0"; }));
        session.sendKeys({"Escape"});
        EXPECT_EQ(session.waitForExit(std::chrono::seconds(10)), 0) << session.screenText();
    }
}

}  // namespace
