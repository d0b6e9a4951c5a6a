#include "keyfile/main_menu.h"
#include "keyfile/screen_support.h"

#include "keyfile/code_line_screen.h"
#include "keyfile/group_maintenance.h"
#include "model/key_file.h"
#include "keyfile/key_file_choice.h"
#include "screen/form_engine.h"
#include "screen/frames.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/title_screen.h"
#include "screen/video.h"

namespace keyfile {
namespace {

constexpr int kMainSlot = 1;
constexpr int kMainHelp = 1;
constexpr int kLeaveItem = 7;
constexpr int kCheckShown = 2, kCheckBlanked = 1, kCheckLeftAlone = 0;

// Items 2, 3, 4 open the group screen in modes 1, 2, 3.
void OpenGroupScreen(App& app, int mode) {
    screen::ShowTitleScreen(app.screen, app.values.titleLine());
    GroupMaintenance(app, mode);
}

void RunItem(App& app, int item, KeyFileList& keyFiles, bool& flagState) {
    switch (item) {
        case 1: ChooseKeyFile(app, keyFiles, flagState); break;
        case 2: OpenGroupScreen(app, 1); break;
        case 3: OpenGroupScreen(app, 2); break;
        case 4: OpenGroupScreen(app, 3); break;
        case 5: SwitchFlagLine(app, flagState); break;
        case 6:
            screen::ShowTitleScreen(app.screen, app.values.titleLine());
            CodeLineScreen(app);
            break;
        default: break;
    }
}

}  // namespace

bool KeyFileChosen(const App& app) { return !app.values.currentKeyFileName.empty(); }

void PaintMainForm(App& app, bool flagState) {
    screen::ScreenLib& s = app.screen;
    screen::DrawWindow(s, kMainSlot, false, "");
    screen::DrawFieldText(s, kMainSlot, 1, true, screen::GetMessage(s, 451));
    for (int i = 1; i <= kLeaveItem; ++i) screen::ClearItemLine(s, kMainSlot, i);
    screen::DrawItemLine(s, kMainSlot, 1,
                         screen::GetMessage(s, 455) + "[" + app.values.currentKeyFileName + "]",
                         kCheckLeftAlone);
    screen::DrawItemLine(s, kMainSlot, 2, screen::GetMessage(s, 456), kCheckLeftAlone);
    screen::DrawItemLine(s, kMainSlot, 3, screen::GetMessage(s, 457), kCheckLeftAlone);
    screen::DrawItemLine(s, kMainSlot, 4, screen::GetMessage(s, 458), kCheckLeftAlone);
    screen::DrawItemLine(s, kMainSlot, 5, screen::GetMessage(s, 512),
                         flagState ? kCheckShown : kCheckBlanked);
    screen::DrawItemLine(s, kMainSlot, 6, screen::GetMessage(s, 493), kCheckLeftAlone);
    screen::DrawItemLine(s, kMainSlot, 7, screen::GetMessage(s, 459), kCheckLeftAlone);
}

void MainMenu(App& app) {
    screen::ScreenLib& s = app.screen;
    app.values.currentKeyFileName.clear();
    bool flagState = false;
    KeyFileList keyFiles;
    std::string valueText;  // the form has no value field
    for (;;) {
        const std::string mask = KeyFileChosen(app) ? "1234567" : "1000007";
        PaintMainForm(app, flagState);
        const int result = screen::RunForm(s, kMainSlot, 0, 0, valueText, mask, kMainHelp, "");
        screen::ShowMessageLine(s, "");
        if (result == screen::kCodeWidthKey) {
            screen::CycleCodeWidth(s, kMainSlot, app.values.codeWidth);
            PaintMainForm(app, flagState);
        } else if (result == kLeaveItem || result == screen::kCancelled) {
            break;
        } else if (result >= 1 && result < kLeaveItem &&
                   mask[static_cast<size_t>(result - 1)] != '0') {
            // Enter still returns a disabled item when the bar was left on it by an earlier run
            // (a group deletion can remove the key file under it): such an item does nothing.
            RunItem(app, result, keyFiles, flagState);
        }
    }
    FreeKeyFileList(keyFiles);
    screen::CloseWindow(s, kMainSlot);
}

// The flag state the switch starts from is checked in the rewrite's turn: a file that another
// user or program has switched meanwhile is not switched again (no second flag line), and the
// mark then shows what the file holds.
void SwitchFlagLine(App& app, bool& flagState) {
    const bool newState = !flagState;
    bool flagLineWritten = false, flagLineFound = false;
    const bool rewritten = Rewrite(
        app,
        [&](const std::string& line, LineWriter& out) {
            if (LineKind(line) == kFlagLine) {
                flagLineFound = true;
                if (newState) out.abandon();
                return;  // every flag line is dropped
            }
            if (newState && !flagLineWritten) {
                out.writeLine(FlagLine());
                flagLineWritten = true;
            }
            out.writeLine(line);
        },
        [&](LineWriter& out) {
            if (newState && !flagLineWritten) out.writeLine(FlagLine());  // an empty key file
            if (!newState && !flagLineFound) out.abandon();
        });
    if (rewritten)
        flagState = newState;
    else
        ReadFlagState(app, flagState);
}

}  // namespace keyfile
