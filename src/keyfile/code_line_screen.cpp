#include "keyfile/code_line_screen.h"

#include "keyfile/code_line_operations.h"
#include "keyfile/screen_support.h"
#include "keyfile/undo.h"
#include "screen/frames.h"
#include "screen/menu_screen.h"
#include "screen/messages.h"
#include "screen/video.h"

namespace keyfile {
namespace {

constexpr int kCodeLineSlot = 3;
constexpr int kCodeLineHelp = 5;
constexpr int kLeaveItem = 5;
constexpr int16_t kChooseLabel = 693, kEscLabel = 698;  // texts of the key-label bar
constexpr int kShownTextLength = 30;

bool CodeChosen(const CodeLineState& state) { return !state.currentCode.empty(); }

std::string EnableMask(const CodeLineState& state) { return CodeChosen(state) ? "12305" : "10005"; }

}  // namespace

void PaintCodeLineForm(App& app, const CodeLineState& state) {
    screen::ScreenLib& s = app.screen;
    const auto item = [&](int n, const std::string& label) {
        screen::DrawItemLine(s, kCodeLineSlot, n, label, screen::kCheckLeftAlone);
    };
    DrawMenuWindow(app, kCodeLineSlot, kLeaveItem);
    item(1, screen::GetMessage(s, 526) + screen::Bracketed(state.currentCode));
    item(2, screen::GetMessage(s, 527) +
                screen::Bracketed(state.codeText.substr(0, kShownTextLength)));
    item(3, screen::GetMessage(s, 528));
    item(5, screen::GetMessage(s, 529));
}

void CodeLineScreen(App& app) {
    CodeLineState state;
    screen::DefineWindow(app.screen, kCodeLineSlot, 3, 5, 73, 7, 1, app.values.codeWidth, 5);
    const screen::MenuScreen codeLineScreen{
        .slot = kCodeLineSlot,
        .helpNumber = kCodeLineHelp,
        .leaveItem = kLeaveItem,
        .enableMask = [&] { return KeyFileScreenMask(app, EnableMask(state), kLeaveItem); },
        .paint = [&] { PaintCodeLineForm(app, state); },
        .items = {{1, [&] { ChooseCode(app, state); }},
                  {2, [&] { EditCodeText(app, state); }},
                  {3, [&] { DeleteCode(app, state); }}},
        .undo =
            [&] {
                if (UndoLastChange(app)) ShowCodeAsTheFileHoldsIt(app, state);
            },
        .keyLabels = screen::MenuKeyLabels(kChooseLabel, kEscLabel),
    };
    screen::RunMenuScreen(app.screen, app.values.codeWidth, codeLineScreen);
    screen::CloseWindow(app.screen, kCodeLineSlot);
}

}  // namespace keyfile
