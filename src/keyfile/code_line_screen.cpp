#include "keyfile/code_line_screen.h"

#include "keyfile/code_line_operations.h"
#include "screen/form_engine.h"
#include "screen/frames.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/video.h"

namespace keyfile {
namespace {

constexpr int kCodeLineSlot = 3;
constexpr int kCodeLineHelp = 5;
constexpr int kLeaveItem = 5;
constexpr int kShownTextLength = 30;

bool CodeChosen(const CodeLineState& state) { return !state.currentCode.empty(); }

void RunItem(App& app, int item, CodeLineState& state) {
    switch (item) {
        case 1: ChooseCode(app, state); break;
        case 2: EditCodeText(app, state); break;
        case 3: DeleteCode(app, state); break;
        default: break;
    }
}

}  // namespace

void PaintCodeLineForm(App& app, const CodeLineState& state) {
    screen::ScreenLib& s = app.screen;
    screen::DrawWindow(s, kCodeLineSlot, false, "");
    screen::DrawFieldText(s, kCodeLineSlot, 1, true, screen::GetMessage(s, 451));
    for (int i = 1; i <= kLeaveItem; ++i) screen::ClearItemLine(s, kCodeLineSlot, i);
    screen::DrawItemLine(s, kCodeLineSlot, 1,
                         screen::GetMessage(s, 526) + "[" + state.currentCode + "]", 0);
    screen::DrawItemLine(
        s, kCodeLineSlot, 2,
        screen::GetMessage(s, 527) + "[" + state.codeText.substr(0, kShownTextLength) + "]", 0);
    screen::DrawItemLine(s, kCodeLineSlot, 3, screen::GetMessage(s, 528), 0);
    screen::DrawItemLine(s, kCodeLineSlot, 5, screen::GetMessage(s, 529), 0);
}

void CodeLineScreen(App& app) {
    screen::ScreenLib& s = app.screen;
    CodeLineState state;
    screen::DefineWindow(s, kCodeLineSlot, 3, 5, 73, 7, 1, app.values.codeWidth, 5);
    std::string valueText;  // the form has no value field
    for (;;) {
        const std::string mask = CodeChosen(state) ? "12305" : "10005";
        PaintCodeLineForm(app, state);
        const int result =
            screen::RunForm(s, kCodeLineSlot, 0, 0, valueText, mask, kCodeLineHelp, "");
        screen::ShowMessageLine(s, "");
        if (result == screen::kCodeWidthKey) {
            screen::CycleCodeWidth(s, kCodeLineSlot, app.values.codeWidth);
            PaintCodeLineForm(app, state);
        } else if (result == kLeaveItem || result == screen::kCancelled) {
            break;
        } else if (result >= 1 && result < kLeaveItem &&
                   mask[static_cast<size_t>(result - 1)] != '0') {
            // Enter returns the item under the bar even when it is disabled (a deletion leaves
            // the bar on item 3): a disabled item does nothing.
            RunItem(app, result, state);
        }
    }
    screen::CloseWindow(s, kCodeLineSlot);
}

}  // namespace keyfile
