#include "startup/startup.h"

#include <string>

#include "config/config.h"
#include "platform/files/dos_files.h"
#include "screen/messages.h"
#include "screen/mouse.h"
#include "screen/title_screen.h"
#include "screen/video.h"
#include "startup/startup_problems.h"

namespace startup {

// The version stamp: findable in the program file; the version text is its characters 19 to 24.
extern const char kVersionStamp[];
const char kVersionStamp[] = "%MIRALOND%VERSION%V5.11 KEY FILE MAINTENANCE FOR THE SUITE%";
static_assert(sizeof(kVersionStamp) - 1 == 59);

namespace {

constexpr int kVersionTextStart = 19, kVersionTextLength = 6;
constexpr int16_t kTitleMessage = 450;
constexpr int16_t kCodeWidth = 11;
constexpr int kExitNormal = 0, kExitStartupMessage = 1;

void ReadInstallationDirectory(ProgramValues& values, const platform::ProgramHost& host) {
    values.networkDirectory.clear();
    values.projectDirectory.clear();
    std::string directory = host.getEnv("KELVOR").value_or("");
    if (!directory.empty() && directory.back() != '\\') directory += '\\';
    values.installationDirectory = directory;
}

void LocateMessageFiles(App& app, const ConfigFile& config) {
    app.values.helpBaseName = "ANWENDER";
    // A missing language setting stops the program later, where the directories are resolved.
    int16_t ignored = 0;
    const std::string languageDirectory = ResolvePath(app.values, config, "LANGUAGE", ignored);
    app.values.helpDirectory = languageDirectory;
    screen::SetStandardMessageDirectory(app.screen, languageDirectory);
    screen::SetMessageFile(app.screen, languageDirectory + "UTILS.MSG");
}

void SetVersionAndTitle(App& app) {
    app.values.versionText = std::string(kVersionStamp + kVersionTextStart - 1, kVersionTextLength);
    app.values.titleText = screen::GetMessage(app.screen, kTitleMessage);
}

void ChooseMouseUse(App& app, const platform::ProgramHost& host) {
    bool useMouse = true;
    for (const std::string& parameter : host.arguments)
        if (parameter == "-m" || parameter == "-M") useMouse = false;
    screen::MouseInit(app.screen, useMouse);
}

void ResetScreenAtExit(screen::ScreenLib& s) {
    screen::ShowTextCursor(s);
    screen::SetFullScreenTextWindow(s);
    s.pc().clearWindow();
    screen::SetTextMode(s);
}

// Resolves one of the directories the key file screens need; false when it is not configured,
// or when its path is longer than the host can take (it is never cut: it would name another
// place); reason then says why in plain words.
bool ResolveDirectory(const ProgramValues& values, const ConfigFile& config,
                      const std::string& name, std::string& directory, std::string& reason) {
    int16_t resultCode = 0;
    directory = ResolvePath(values, config, name, resultCode);
    if (resultCode != kSettingFound) {
        reason = SettingProblem(values, "PATH" + name, resultCode);
        return false;
    }
    if (!platform::DirectoryPathFits(directory)) {
        reason = PathTooLongProblem("PATH" + name, directory);
        return false;
    }
    return true;
}

}  // namespace

int RunProgram(App& app, const platform::ProgramHost& host, const MainMenuFunction& mainMenu,
               std::string& stopReason) {
    ProgramValues& values = app.values;
    stopReason.clear();
    ReadInstallationDirectory(values, host);
    screen::InitScreenLibrary(app.screen);
    if (values.installationDirectory.empty()) {
        app.term.writeConsoleLine("SET KELVOR= !?");
        stopReason = KelvorProblem(host);
        return kExitStartupMessage;
    }
    // Read once for the whole start-up: every setting below comes from this one reading.
    const ConfigFile config = ReadConfigFile(values);
    ReadNetAndProjectPaths(values, config);
    LocateMessageFiles(app, config);
    screen::LoadColourSettings(app.screen);
    values.codeWidth = kCodeWidth;
    SetVersionAndTitle(app);
    ChooseMouseUse(app, host);
    if (!ResolveDirectory(values, config, "LANGUAGE", values.languageDirectory, stopReason)) {
        app.term.writeConsoleLine("PATHLANGUAGE in morv.cfg ?");
        return kExitStartupMessage;
    }
    if (!ResolveDirectory(values, config, "MACROS", values.macrosDirectory, stopReason)) {
        app.term.writeConsoleLine("PATHMACROS in morv.cfg ?");
        return kExitStartupMessage;
    }
    if (!ResolveDirectory(values, config, "LOGO", values.logoDirectory, stopReason)) {
        app.term.writeConsoleLine("PATHLOGO in morv.cfg ?");
        return kExitStartupMessage;
    }
    values.currentKeyFileName.clear();
    screen::ShowTitleScreen(app.screen, values.titleLine());
    mainMenu(app);
    ResetScreenAtExit(app.screen);
    return kExitNormal;
}

int RunProgram(App& app, const platform::ProgramHost& host, const MainMenuFunction& mainMenu) {
    std::string stopReason;
    return RunProgram(app, host, mainMenu, stopReason);
}

}  // namespace startup
