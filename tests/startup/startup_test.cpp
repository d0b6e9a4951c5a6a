// The start-up sequence on the scripted terminal with a temporary installation. The main menu is
// a probe that records the state the sequence has built when it hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app.h"
#include "platform/terminal/scripted_terminal.h"
#include "startup/startup.h"
#include "support/test_support.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteFile;
namespace fs = std::filesystem;

const std::string kTitle = "Key catalogue maintenance ";

using testsupport::MessageFile;

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The screen text of the visible page, row by row.
std::string ScreenText(const platform::ScriptedTerminal& term) {
    std::string text;
    for (int row = 1; row <= platform::kScreenRows; ++row) text += term.rowText(row) + "\n";
    return text;
}

// What the main menu found when it was called.
struct Handover {
    ProgramValues values;
    model::MessageFiles messages;
    screen::ColourSettings colours;
    bool mouseInUse = false;
    std::string screenText;
    size_t consoleLines = 0;
};

class StartUp : public ::testing::Test {
protected:
    StartUp() {
        // A lower-case language directory and message files, found without regard to case.
        fs::create_directories(net / "lang");
        WriteFile(net / "lang" / "utils.msg", MessageFile({{1, "one"}, {450, kTitle}}));
        std::map<int, std::string> colours;
        for (const int n : {27, 29}) colours[n] = "Colours 1 2 3 4 5 6 7 8 9 10 ";
        for (const int n : {28, 30}) colours[n] = "11 12 13 14 15 16 17 18 19";
        WriteFile(net / "lang" / "STANDARD.MSG", MessageFile(colours));
    }

    // The installation directory as KELVOR gives it: no trailing separator.
    platform::ProgramHost Host(std::vector<std::string> arguments = {}) const {
        platform::ProgramHost host;
        host.arguments = std::move(arguments);
        host.environment["KELVOR"] = install.path().string();
        return host;
    }
    std::string InstallDos() const { return install.path().string() + "\\"; }
    std::string NetDos() const { return net.path().string() + "/\\"; }

    // The complete configuration: network, project, quotes and a Unix absolute path.
    void WriteCompleteConfig() const {
        WriteFile(
            install / "MORV.CFG",
            Lines({"! demo configuration", "DoNet=TRUE", "PATHNET=" + net.path().string() + "/",
                   "DoProject=true", "PATHPROJECT=^PROJ", "CURRENTPROJECT=P1", "PATHLANGUAGE=^LANG",
                   "PATHMACROS=\"" + net.path().string() + "/my macros\"", "PATHLOGO=~LOGO"}));
    }

    int Run(const platform::ProgramHost& host) {
        return startup::RunProgram(app, host, [this](App& a) {
            ++menuCalls;
            Handover h;
            h.values = a.values;
            h.messages = a.screen.messages;
            h.colours = a.screen.colours;
            h.mouseInUse = a.screen.mouse.inUse;
            h.screenText = ScreenText(term);
            h.consoleLines = term.consoleLines.size();
            handover = h;
        });
    }

    TempDir install, net;
    platform::ScriptedTerminal term;
    App app{term};
    int menuCalls = 0;
    std::optional<Handover> handover;
};

TEST_F(StartUp, ACompleteConfigurationRunsToTheMainMenuAndEndsWithZero) {
    WriteCompleteConfig();
    app.values.currentKeyFileName = "STALE";
    ASSERT_EQ(Run(Host()), 0);
    ASSERT_EQ(menuCalls, 1);
    const Handover& h = *handover;

    EXPECT_EQ(h.values.installationDirectory, InstallDos());
    EXPECT_EQ(h.values.networkDirectory, NetDos());
    EXPECT_EQ(h.values.projectDirectory, NetDos() + "PROJ\\P1\\");
    // The language directory through the network directory: read before the message files.
    EXPECT_EQ(h.values.languageDirectory, NetDos() + "LANG\\");
    EXPECT_EQ(h.values.macrosDirectory, net.path().string() + "/my macros\\");
    EXPECT_EQ(h.values.logoDirectory, NetDos() + "PROJ\\P1\\LOGO\\");
    EXPECT_EQ(h.values.helpBaseName, "ANWENDER");
    EXPECT_EQ(h.values.helpDirectory, h.values.languageDirectory);
    EXPECT_EQ(h.messages.standardMessageDirectory, h.values.languageDirectory);
    EXPECT_EQ(h.messages.programMessageFile, h.values.languageDirectory + "UTILS.MSG");
    EXPECT_EQ(h.values.versionText, "V5.11 ");
    EXPECT_EQ(h.values.titleText, kTitle);  // read through the message file of the earlier step
    EXPECT_EQ(h.values.codeWidth, 11);
    EXPECT_EQ(h.values.currentKeyFileName, "");
    for (int position = 1; position <= screen::kColourCount; ++position)
        EXPECT_EQ(h.colours[position], position) << "colour setting " << position;
    EXPECT_TRUE(h.mouseInUse);

    // The title screen shows the title line.
    EXPECT_NE(h.screenText.find(kTitle + "V5.11 "), std::string::npos) << h.screenText;
    EXPECT_EQ(h.consoleLines, 0u);

    // After the main menu: the normal cursor on a cleared screen in a text mode, nothing on the
    // console.
    EXPECT_EQ(term.screen().cursorShape(), platform::kUnderlineCursor);
    EXPECT_EQ(ScreenText(term), ScreenText(platform::ScriptedTerminal()));
    EXPECT_EQ(term.screen().videoMode(), 3);
    EXPECT_TRUE(term.consoleLines.empty());
}

TEST_F(StartUp, AnInstallationDirectoryEndingInABackslashGetsNoSecondOne) {
    WriteCompleteConfig();
    platform::ProgramHost host = Host();
    host.environment["KELVOR"] = InstallDos();
    ASSERT_EQ(Run(host), 0);
    EXPECT_EQ(handover->values.installationDirectory, InstallDos());
}

TEST_F(StartUp, WithoutKelvorTheOnlyOutputIsTheRequestForIt) {
    WriteCompleteConfig();
    for (const std::optional<std::string>& kelvor :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        platform::ScriptedTerminal fresh;
        App a(fresh);
        a.values.networkDirectory = "stale";
        a.values.projectDirectory = "stale";
        platform::ProgramHost host;
        if (kelvor) host.environment["KELVOR"] = *kelvor;
        bool menuCalled = false;
        EXPECT_EQ(startup::RunProgram(a, host, [&](App&) { menuCalled = true; }), 1);
        EXPECT_EQ(fresh.consoleLines, std::vector<std::string>{"SET KELVOR= !?"});
        EXPECT_FALSE(menuCalled);
        // The screen library was set up and nothing else read: no colours, no title, no mouse.
        EXPECT_EQ(a.screen.pageSize, platform::kPageSize);
        EXPECT_EQ(a.values.networkDirectory, "");
        EXPECT_EQ(a.values.projectDirectory, "");
        EXPECT_EQ(a.values.titleText, "");
        EXPECT_EQ(a.screen.colours[1], 0);
        EXPECT_FALSE(a.screen.mouse.inUse);
        EXPECT_EQ(ScreenText(fresh), ScreenText(platform::ScriptedTerminal()));
    }
}

TEST_F(StartUp, TheFirstMissingDirectorySettingStopsWithItsMessageAndOne) {
    struct Case {
        const char* what;
        std::optional<std::vector<std::string>> config;  // nullopt: no configuration file
        std::string message;
    };
    const std::string language = "PATHLANGUAGE=" + net.path().string() + "/lang";
    const Case cases[] = {
        {"no logo line", std::vector<std::string>{language, "PATHMACROS=MAC"},
         "PATHLOGO in morv.cfg ?"},
        {"no macros line", std::vector<std::string>{language, "PATHLOGO=LOGO"},
         "PATHMACROS in morv.cfg ?"},
        {"none of the three", std::vector<std::string>{"DoNet=TRUE"}, "PATHLANGUAGE in morv.cfg ?"},
        {"only the logo line", std::vector<std::string>{"PATHLOGO=LOGO"},
         "PATHLANGUAGE in morv.cfg ?"},
        {"no configuration file", std::nullopt, "PATHLANGUAGE in morv.cfg ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(install / "MORV.CFG");
        if (c.config) WriteFile(install / "MORV.CFG", Lines(*c.config));
        platform::ScriptedTerminal fresh;
        App a(fresh);
        bool menuCalled = false;
        EXPECT_EQ(startup::RunProgram(a, Host(), [&](App&) { menuCalled = true; }), 1);
        EXPECT_EQ(fresh.consoleLines, std::vector<std::string>{c.message});
        EXPECT_FALSE(menuCalled);
        // By then the colours, the title text and the mouse are set up; the screen is unpainted.
        EXPECT_EQ(a.values.codeWidth, 11);
        EXPECT_EQ(a.values.versionText, "V5.11 ");
        EXPECT_TRUE(a.screen.mouse.inUse);
        EXPECT_EQ(ScreenText(fresh), ScreenText(platform::ScriptedTerminal()));
        if (c.config && c.message != "PATHLANGUAGE in morv.cfg ?") {
            EXPECT_EQ(a.values.titleText, kTitle);
            EXPECT_EQ(a.screen.colours[19], 19);
        } else {
            EXPECT_EQ(a.values.titleText, "*** PM - DATEI NICHT GEFUNDEN ***");
        }
    }
}

// A long installation directory is used whole (a cut one would name another place); one whose
// directories the host cannot take whole stops the program like a missing setting.
TEST_F(StartUp, LongDirectoriesAreUsedWholeOrRefused) {
    WriteFile(install / "MORV.CFG",
              Lines({"PATHLANGUAGE=LANG", "PATHMACROS=LANG", "PATHLOGO=LANG"}));
    fs::create_directories(install / "LANG");
    const auto kelvorOfLength = [&](size_t length) {
        std::string kelvor = install.path().string();
        while (kelvor.size() + 2 <= length) kelvor += "/.";
        if (kelvor.size() < length) kelvor += "/";
        platform::ProgramHost host;
        host.environment["KELVOR"] = kelvor;
        return host;
    };
    const platform::ProgramHost whole = kelvorOfLength(3999);
    ASSERT_EQ(Run(whole), 0);
    const std::string kelvor = whole.environment.at("KELVOR");
    EXPECT_EQ(handover->values.languageDirectory, kelvor + "\\LANG\\");
    EXPECT_EQ(handover->messages.programMessageFile, kelvor + "\\LANG\\UTILS.MSG");

    // MORV.CFG can still be read, but a file in the language directory could not be named.
    term.consoleLines.clear();
    EXPECT_EQ(Run(kelvorOfLength(4080)), 1);
    EXPECT_EQ(term.consoleLines, (std::vector<std::string>{"PATHLANGUAGE in morv.cfg ?"}));
}

TEST_F(StartUp, OnlyAParameterThatIsExactlyTheSwitchTurnsTheMouseOff) {
    WriteCompleteConfig();
    struct Case {
        std::vector<std::string> arguments;
        bool mouse;
    };
    const Case cases[] = {
        {{}, true},         {{"one", "-M", "three"}, false}, {{"-m"}, false},
        {{"-mouse"}, true}, {{"m", "--m", "-m "}, true},
    };
    for (const Case& c : cases) {
        handover.reset();
        ASSERT_EQ(Run(Host(c.arguments)), 0);
        EXPECT_EQ(handover->mouseInUse, c.mouse) << ::testing::PrintToString(c.arguments);
    }
    term.mousePresent = false;  // the driver check has the last word
    ASSERT_EQ(Run(Host()), 0);
    EXPECT_FALSE(handover->mouseInUse);
}

}  // namespace
