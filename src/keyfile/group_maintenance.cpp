#include "keyfile/group_maintenance.h"

#include "keyfile/entry_editor.h"
#include "keyfile/group_operations.h"
#include "screen/form_engine.h"
#include "screen/frames.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/title_screen.h"
#include "screen/video.h"

namespace keyfile {
namespace {

constexpr int kGroupSlot = 3;
constexpr int kGroupHelp = 3;
constexpr int kLeaveItem = 6;
constexpr int kLeaveScreen = -254;

std::string EnableMask(const App& app, int mode) {
    if (app.group.groupText.empty()) return "100006";
    return mode == kDeleteMode ? "103006" : "123406";
}

// The entry editor is a sub-screen: the title screen and this form are painted again after it.
void OpenEntryEditor(App& app, int editorMode) {
    EntryEditor(app, editorMode);
    screen::ShowTitleScreen(app.screen, app.values.titleLine());
    screen::SetFullScreenTextWindow(app.screen);
}

void RunItem(App& app, int mode, int item) {
    switch (item) {
        case 1: ChooseGroup(app, mode); break;
        case 2: OpenEntryEditor(app, 1); break;
        case 3:
            if (mode == kDeleteMode)
                DeleteGroup(app);
            else
                OpenEntryEditor(app, 2);
            break;
        case 4: OpenEntryEditor(app, 3); break;
        default: break;
    }
}

}  // namespace

void PaintGroupForm(App& app, int mode) {
    screen::ScreenLib& s = app.screen;
    screen::DrawWindow(s, kGroupSlot, false, "");
    screen::DrawFieldText(s, kGroupSlot, 1, true, screen::GetMessage(s, 451));
    for (int i = 1; i <= kLeaveItem; ++i) screen::ClearItemLine(s, kGroupSlot, i);
    screen::DrawItemLine(s, kGroupSlot, 1,
                         screen::GetMessage(s, 466) + "[" + app.group.groupText + "]", 0);
    if (mode == kDeleteMode) {
        screen::DrawItemLine(s, kGroupSlot, 3, screen::GetMessage(s, 475), 0);
    } else {
        screen::DrawItemLine(s, kGroupSlot, 2, screen::GetMessage(s, 467), 0);
        screen::DrawItemLine(s, kGroupSlot, 3, screen::GetMessage(s, 468), 0);
        screen::DrawItemLine(s, kGroupSlot, 4, screen::GetMessage(s, 469), 0);
    }
    screen::DrawItemLine(s, kGroupSlot, 6, screen::GetMessage(s, 470), 0);
}

void GroupMaintenance(App& app, int mode) {
    screen::ScreenLib& s = app.screen;
    app.group.groupText.clear();
    screen::DefineWindow(s, kGroupSlot, 3, 5, 73, 8, 1, app.values.codeWidth, 6);
    std::string valueText;  // the form has no value field
    int result = 0;
    while (result != kLeaveScreen && result != screen::kCancelled) {
        const std::string mask = EnableMask(app, mode);
        PaintGroupForm(app, mode);
        result = screen::RunForm(s, kGroupSlot, 0, 0, valueText, mask, kGroupHelp, "");
        screen::ShowMessageLine(s, "");
        if (result == screen::kCodeWidthKey) {
            screen::CycleCodeWidth(s, kGroupSlot, app.values.codeWidth);
            PaintGroupForm(app, mode);
        } else if (result == kLeaveItem) {
            result = kLeaveScreen;
        } else if (result >= 1 && result < kLeaveItem &&
                   mask[static_cast<size_t>(result - 1)] != '0') {
            // Enter returns the item under the bar even when it is disabled (the bar may stand
            // where a run with another mask left it): a disabled item does nothing.
            RunItem(app, mode, result);
        }
    }
    screen::CloseWindow(s, kGroupSlot);
}

}  // namespace keyfile
