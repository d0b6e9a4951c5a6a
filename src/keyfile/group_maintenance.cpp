#include "keyfile/group_maintenance.h"

#include "keyfile/entry_editor.h"
#include "keyfile/group_operations.h"
#include "keyfile/screen_support.h"
#include "keyfile/undo.h"
#include "screen/frames.h"
#include "screen/menu_screen.h"
#include "screen/messages.h"
#include "screen/video.h"

namespace keyfile {
namespace {

constexpr int kGroupSlot = 3;
constexpr int kGroupHelp = 3;
constexpr int kLeaveItem = 6;
constexpr int16_t kChooseLabel = 691, kEscLabel = 698;  // texts of the key-label bar

std::string EnableMask(const App& app, int mode) {
    if (app.group.groupText.empty()) return "100006";
    return mode == kDeleteMode ? "103006" : "123406";
}

// The entry editor is a sub-screen: the title screen and this form are painted again after it.
void OpenEntryEditor(App& app, int editorMode) {
    EntryEditor(app, editorMode);
    RepaintTitleScreen(app);
    screen::SetFullScreenTextWindow(app.screen);
}

}  // namespace

void PaintGroupForm(App& app, int mode) {
    screen::ScreenLib& s = app.screen;
    const auto item = [&](int n, const std::string& label) {
        screen::DrawItemLine(s, kGroupSlot, n, label, screen::kCheckLeftAlone);
    };
    DrawMenuWindow(app, kGroupSlot, kLeaveItem);
    item(1, screen::GetMessage(s, 466) + screen::Bracketed(app.group.groupText));
    if (mode == kDeleteMode) {
        item(3, screen::GetMessage(s, 475));
    } else {
        item(2, screen::GetMessage(s, 467));
        item(3, screen::GetMessage(s, 468));
        item(4, screen::GetMessage(s, 469));
    }
    item(6, screen::GetMessage(s, 470));
}

void GroupMaintenance(App& app, int mode) {
    app.group.groupText.clear();
    screen::DefineWindow(app.screen, kGroupSlot, 3, 5, 73, 8, 1, app.values.codeWidth, 6);
    const screen::MenuScreen groupScreen{
        .slot = kGroupSlot,
        .helpNumber = kGroupHelp,
        .leaveItem = kLeaveItem,
        .enableMask = [&] { return KeyFileScreenMask(app, EnableMask(app, mode), kLeaveItem); },
        .paint = [&] { PaintGroupForm(app, mode); },
        .items = {{1, [&] { ChooseGroup(app, mode); }},
                  {2, [&] { OpenEntryEditor(app, kInsertMode); }},
                  {3,
                   [&] {
                       if (mode == kDeleteMode)
                           DeleteGroup(app);
                       else
                           OpenEntryEditor(app, kDeleteEntryMode);
                   }},
                  {4, [&] { OpenEntryEditor(app, kChangeMode); }}},
        .undo =
            [&] {
                if (UndoLastChange(app)) ShowGroupAsTheFileHoldsIt(app);
            },
        .keyLabels = screen::MenuKeyLabels(kChooseLabel, kEscLabel),
    };
    screen::RunMenuScreen(app.screen, app.values.codeWidth, groupScreen);
    screen::CloseWindow(app.screen, kGroupSlot);
}

}  // namespace keyfile
