#include "keyfile/main_menu.h"

#include <functional>
#include <iterator>
#include <map>
#include <string>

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
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr int16_t kChooseLabel = 690, kEscLabel = 697;  // texts of the key-label bar

// What the menu's items work on while it runs.
struct MainMenuState {
    bool flagState = false;
    FileList keyFiles;
};

// What an item's line shows after its message.
enum class ItemLine { MessageOnly, KeyFileName, FlagCheck };

// An item of the main menu. Item n is the n-th row; its key in the enable mask, which is also its
// help topic under the form's help number, is ItemKey(n).
struct MainMenuItem {
    int16_t message;
    bool needsKeyFile;  // disabled while no key file is chosen
    ItemLine line;
    void (*action)(App&, MainMenuState&);  // none for the last item, which leaves the menu
};

void OpenGroupScreen(App& app, int mode) {
    RepaintTitleScreen(app);
    GroupMaintenance(app, mode);
}

void ChooseTheKeyFile(App& app, MainMenuState& m) { ChooseKeyFile(app, m.keyFiles, m.flagState); }
void CreateGroup(App& app, MainMenuState&) { OpenGroupScreen(app, kCreateMode); }
void DeleteGroup(App& app, MainMenuState&) { OpenGroupScreen(app, kDeleteMode); }
void EditGroup(App& app, MainMenuState&) { OpenGroupScreen(app, kEditMode); }
void SwitchTheFlagLine(App& app, MainMenuState& m) { SwitchFlagLine(app, m.flagState); }
void OpenCodeLineScreen(App& app, MainMenuState&) {
    RepaintTitleScreen(app);
    CodeLineScreen(app);
}

// clang-format off
constexpr MainMenuItem kMainMenuItems[] = {
//   message  needs a key file  line                   action
    {455,     false,            ItemLine::KeyFileName, ChooseTheKeyFile},
    {456,     true,             ItemLine::MessageOnly, CreateGroup},
    {457,     true,             ItemLine::MessageOnly, DeleteGroup},
    {458,     true,             ItemLine::MessageOnly, EditGroup},
    {512,     true,             ItemLine::FlagCheck,   SwitchTheFlagLine},
    {493,     true,             ItemLine::MessageOnly, OpenCodeLineScreen},
    {459,     false,            ItemLine::MessageOnly, nullptr},
};
// clang-format on
constexpr int kLeaveItem = kMainMenuForm.items;
static_assert(std::size(kMainMenuItems) == kLeaveItem, "a row for each item of the main menu");

// Each item's key where it is enabled, "0" where it is not.
screen::EnableMask EnableMaskOf(const App& app) {
    std::string mask;
    for (int n = 1; n <= kLeaveItem; ++n)
        mask +=
            !kMainMenuItems[n - 1].needsKeyFile || KeyFileChosen(app) ? screen::ItemKey(n) : '0';
    return screen::EnableMask(mask);
}

}  // namespace

void DefineMainMenuWindow(App& app) { DefineMenuWindow(app, screen::kMainMenuSlot, kMainMenuForm); }

void PaintMainForm(App& app, bool flagState) {
    screen::ScreenLib& s = app.screen;
    DrawMenuWindow(app, screen::kMainMenuSlot, kLeaveItem);
    for (int n = 1; n <= kLeaveItem; ++n) {
        const MainMenuItem& item = kMainMenuItems[n - 1];
        std::string label = screen::GetMessage(s, item.message);
        if (item.line == ItemLine::KeyFileName)
            label += screen::Bracketed(app.values.currentKeyFileName);
        const int check = item.line == ItemLine::FlagCheck ? screen::CheckState(flagState)
                                                           : screen::kCheckLeftAlone;
        screen::DrawItemLine(s, screen::kMainMenuSlot, n, label, check);
    }
}

void MainMenu(App& app) {
    DefineMainMenuWindow(app);
    app.values.currentKeyFileName.clear();
    MainMenuState state;
    std::map<int, std::function<void()>> actions;
    for (int n = 1; n < kLeaveItem; ++n)
        actions[n] = [&app, &state, n] { kMainMenuItems[n - 1].action(app, state); };
    const screen::MenuScreen mainMenu{
        .slot = screen::kMainMenuSlot,
        .form = kMainMenuForm,
        .enableMask = [&] { return EnableMaskOf(app); },
        .paint = [&] { PaintMainForm(app, state.flagState); },
        .items = actions,
        .undo =
            [&] {
                if (UndoLastChange(app)) ReadFlagState(app, state.flagState);
            },
        .keyLabels = screen::MenuKeyLabels(kChooseLabel, kEscLabel),
    };
    screen::RunMenuScreen(app.screen, app.values.codeWidth, mainMenu);
    FreeKeyFileList(state.keyFiles);
    screen::CloseWindow(app.screen, screen::kMainMenuSlot);
}

// A switch that finds the file switched meanwhile by another user or program is refused, and
// the mark then shows what the file holds.
void SwitchFlagLine(App& app, bool& flagState) {
    // The rewrite is told the wanted state: with the mark off, it is asked for true. flagState
    // itself moves only once the rewrite is done.
    const bool newState = !flagState;
    RewriteOutcome outcome =
        model::SwitchFlagLine(KeyFilePathsOf(app), newState, RewriteSettingsOf(app));
    if (!Changed(app, outcome)) {
        ReadFlagState(app, flagState);
        return;
    }
    flagState = newState;
    // The changes are moved into the undo entry, so outcome.changes must not be read after this.
    Remember(app, UndoEntry::Kind::Lines, kUndoneFlagSwitch, std::move(outcome.changes));
}

}  // namespace keyfile
