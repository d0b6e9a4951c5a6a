#include "screen/menu_screen.h"

#include "screen/form_engine.h"
#include "screen/keys.h"
#include "screen/message_line.h"
#include "screen/video.h"

namespace screen {
namespace {

constexpr int16_t kCodeWidthLabel = 695, kUndoLabel = 696;

}  // namespace

KeyLabelMessages MenuKeyLabels(int16_t chooseMessage, int16_t escMessage) {
    return {{chooseMessage, key::Enter},
            {kHelpLabel, kHelpLabelKey},
            {kCodeWidthLabel, kCodeWidthKey},
            {kUndoLabel, kUndoKey},
            {escMessage, key::Esc, 1}};
}

void RunMenuScreen(ScreenLib& s, int16_t& codeWidth, const MenuScreen& screen) {
    std::string valueText;  // the form has no value field
    for (;;) {
        if (screen.prepare) screen.prepare();
        const EnableMask mask = screen.enableMask();
        screen.paint();
        ShowKeyLabelMessages(s, screen.keyLabels);
        const FormResult result =
            RunForm(s, screen.slot, 0, 0, valueText, mask, screen.form.helpNumber, "");
        ShowMessageLine(s, "");
        if (result == FormResult::CodeWidth) {
            CycleCodeWidth(s, screen.slot, codeWidth);
            screen.paint();
        } else if (result == FormResult::Undo) {
            if (screen.undo) screen.undo();
        } else if (result == ItemResult(screen.form.items) || result == FormResult::Cancelled) {
            return;
        } else if (const int item = static_cast<int>(result); mask.enables(item)) {
            const auto action = screen.items.find(item);
            if (action != screen.items.end()) action->second();
        }
    }
}

}  // namespace screen
