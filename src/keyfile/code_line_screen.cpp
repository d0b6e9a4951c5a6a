/*
 * Runs the code line screen as a menu whose callbacks all work on one CodeLineState. Choosing a
 * code fills that state, the enable mask and the painting read it, and storing or deleting goes by
 * the code it holds.
 */
#include "keyfile/code_line_screen.h"

#include "keyfile/code_line_operations.h"
#include "keyfile/screen_support.h"
#include "keyfile/undo.h"
#include "screen/frames.h"
#include "screen/menu_screen.h"
#include "screen/messages.h"
#include "screen/video.h"
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr int kLeaveItem = kCodeLineForm.items;
constexpr int16_t kChooseLabel = 693, kEscLabel = 698;  // texts of the key-label bar
constexpr int kShownTextLength = 30;

bool CodeChosen(const CodeLineState& state) { return !state.currentCode.empty(); }

screen::EnableMask EnableMaskOf(const CodeLineState& state) {
    // Position n holds n for an item that can be used and 0 for one that cannot. Items 2 and 3
    // work on the current code, so they stay off until one is chosen.
    return screen::EnableMask(CodeChosen(state) ? "12305" : "10005");
}

}  // namespace

void PaintCodeLineForm(App& app, const CodeLineState& state) {
    screen::ScreenLib& s = app.screen;
    const auto item = [&](int n, const std::string& label) {
        screen::DrawItemLine(s, screen::kSubMenuSlot, n, label, screen::kCheckLeftAlone);
    };
    DrawMenuWindow(app, screen::kSubMenuSlot, kLeaveItem);
    item(1, screen::GetMessage(s, 526) + screen::Bracketed(state.currentCode));
    // Only the display is cut at 30 characters; the state keeps the longer text for editing.
    item(2, screen::GetMessage(s, 527) +
                screen::Bracketed(state.codeText.substr(0, kShownTextLength)));
    item(3, screen::GetMessage(s, 528));
    item(5, screen::GetMessage(s, 529));
}

void DefineCodeLineWindow(App& app) { DefineMenuWindow(app, screen::kSubMenuSlot, kCodeLineForm); }

void CodeLineScreen(App& app) {
    // Each visit starts with a new state. The callbacks below hold it by reference, so the menu
    // must not be used after this function returns.
    CodeLineState state;
    DefineCodeLineWindow(app);
    const screen::MenuScreen codeLineScreen{
        .slot = screen::kSubMenuSlot,
        .form = kCodeLineForm,
        .enableMask = [&] { return KeyFileScreenMask(app, EnableMaskOf(state), kLeaveItem); },
        .paint = [&] { PaintCodeLineForm(app, state); },
        .items = {{1, [&] { ChooseCode(app, state); }},
                  {2, [&] { EditCodeText(app, state); }},
                  {3, [&] { DeleteCode(app, state); }}},
        .undo =
            [&] {
                // An undo can move or change code lines, leaving the listed position and text out
                // of date; storing or deleting would then be refused, so both are read again.
                if (UndoLastChange(app)) ShowCodeAsTheFileHoldsIt(app, state);
            },
        .keyLabels = screen::MenuKeyLabels(kChooseLabel, kEscLabel),
    };
    screen::RunMenuScreen(app.screen, app.values.codeWidth, codeLineScreen);
    screen::CloseWindow(app.screen, screen::kSubMenuSlot);
}

}  // namespace keyfile
