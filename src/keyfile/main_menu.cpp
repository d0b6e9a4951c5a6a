#include "keyfile/main_menu.h"
#include "keyfile/screen_support.h"

#include "keyfile/code_line_screen.h"
#include "keyfile/group_maintenance.h"
#include "keyfile/key_file_choice.h"
#include "keyfile/undo.h"
#include "model/key_file.h"
#include "screen/frames.h"
#include "screen/menu_screen.h"
#include "screen/messages.h"
#include "screen/video.h"

namespace keyfile {
namespace {

constexpr int kMainSlot = 1;
constexpr int kMainHelp = 1;
constexpr int kLeaveItem = 7;
constexpr int16_t kChooseLabel = 690, kEscLabel = 697;  // texts of the key-label bar

std::string EnableMask(const App& app) { return KeyFileChosen(app) ? "1234567" : "1000007"; }

void OpenGroupScreen(App& app, int mode) {
    RepaintTitleScreen(app);
    GroupMaintenance(app, mode);
}

void OpenCodeLineScreen(App& app) {
    RepaintTitleScreen(app);
    CodeLineScreen(app);
}

}  // namespace

void PaintMainForm(App& app, bool flagState) {
    screen::ScreenLib& s = app.screen;
    const auto item = [&](int n, const std::string& label, int check = screen::kCheckLeftAlone) {
        screen::DrawItemLine(s, kMainSlot, n, label, check);
    };
    DrawMenuWindow(app, kMainSlot, kLeaveItem);
    item(1, screen::GetMessage(s, 455) + screen::Bracketed(app.values.currentKeyFileName));
    item(2, screen::GetMessage(s, 456));
    item(3, screen::GetMessage(s, 457));
    item(4, screen::GetMessage(s, 458));
    item(5, screen::GetMessage(s, 512), screen::CheckState(flagState));
    item(6, screen::GetMessage(s, 493));
    item(7, screen::GetMessage(s, 459));
}

void MainMenu(App& app) {
    app.values.currentKeyFileName.clear();
    bool flagState = false;
    FileList keyFiles;
    const screen::MenuScreen mainMenu{
        .slot = kMainSlot,
        .helpNumber = kMainHelp,
        .leaveItem = kLeaveItem,
        .enableMask = [&] { return EnableMask(app); },
        .paint = [&] { PaintMainForm(app, flagState); },
        .items = {{1, [&] { ChooseKeyFile(app, keyFiles, flagState); }},
                  {2, [&] { OpenGroupScreen(app, kCreateMode); }},
                  {3, [&] { OpenGroupScreen(app, kDeleteMode); }},
                  {4, [&] { OpenGroupScreen(app, kEditMode); }},
                  {5, [&] { SwitchFlagLine(app, flagState); }},
                  {6, [&] { OpenCodeLineScreen(app); }}},
        .undo =
            [&] {
                if (UndoLastChange(app)) ReadFlagState(app, flagState);
            },
        .keyLabels = screen::MenuKeyLabels(kChooseLabel, kEscLabel),
    };
    screen::RunMenuScreen(app.screen, app.values.codeWidth, mainMenu);
    FreeKeyFileList(keyFiles);
    screen::CloseWindow(app.screen, kMainSlot);
}

// A switch that finds the file switched meanwhile by another user or program is refused, and
// the mark then shows what the file holds.
void SwitchFlagLine(App& app, bool& flagState) {
    const bool newState = !flagState;
    RewriteOutcome outcome =
        model::SwitchFlagLine(KeyFilePathsOf(app), newState, RewriteSettingsOf(app));
    if (!Changed(app, outcome)) {
        ReadFlagState(app, flagState);
        return;
    }
    flagState = newState;
    Remember(app, UndoEntry::Kind::Lines, kUndoneFlagSwitch, std::move(outcome.changes));
}

}  // namespace keyfile
