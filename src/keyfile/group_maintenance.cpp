#include "keyfile/group_maintenance.h"

#include "keyfile/entry_editor.h"
#include "keyfile/group_operations.h"
#include "keyfile/screen_support.h"
#include "keyfile/undo.h"
#include "screen/frames.h"
#include "screen/menu_screen.h"
#include "screen/messages.h"
#include "screen/video.h"
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr int kLeaveItem = kGroupForm.items;
constexpr int16_t kChooseLabel = 691, kEscLabel = 698;  // texts of the key-label bar

screen::EnableMask EnableMaskOf(const App& app, int mode) {
    if (app.group.groupText.empty()) return screen::EnableMask("100006");
    return screen::EnableMask(mode == kDeleteMode ? "103006" : "123406");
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
        screen::DrawItemLine(s, screen::kSubMenuSlot, n, label, screen::kCheckLeftAlone);
    };
    DrawMenuWindow(app, screen::kSubMenuSlot, kLeaveItem);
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

void DefineGroupWindow(App& app) { DefineMenuWindow(app, screen::kSubMenuSlot, kGroupForm); }

void GroupMaintenance(App& app, int mode) {
    app.group.groupText.clear();
    DefineGroupWindow(app);
    const screen::MenuScreen groupScreen{
        .slot = screen::kSubMenuSlot,
        .form = kGroupForm,
        .enableMask = [&] { return KeyFileScreenMask(app, EnableMaskOf(app, mode), kLeaveItem); },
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
    screen::CloseWindow(app.screen, screen::kSubMenuSlot);
}

}  // namespace keyfile
