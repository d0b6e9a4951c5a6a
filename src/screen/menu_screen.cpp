#include "screen/menu_screen.h"

#include "screen/form_engine.h"
#include "screen/keys.h"
#include "screen/message_line.h"
#include "screen/video.h"

namespace screen {
namespace {

constexpr int16_t kCodeWidthLabel = 695, kUndoLabel = 696;

bool Enabled(const std::string& mask, int item) {
    return item >= 1 && item <= static_cast<int>(mask.size()) &&
           mask[static_cast<size_t>(item - 1)] != '0';
}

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
        const std::string mask = screen.enableMask();
        screen.paint();
        ShowKeyLabelMessages(s, screen.keyLabels);
        const int result =
            RunForm(s, screen.slot, 0, 0, valueText, mask, screen.form.helpNumber, "");
        ShowMessageLine(s, "");
        if (result == kCodeWidthKey) {
            CycleCodeWidth(s, screen.slot, codeWidth);
            screen.paint();
        } else if (result == kUndoKey) {
            if (screen.undo) screen.undo();
        } else if (result == screen.form.items || result == kCancelled) {
            return;
        } else if (Enabled(mask, result)) {
            const auto action = screen.items.find(result);
            if (action != screen.items.end()) action->second();
        }
    }
}

}  // namespace screen
