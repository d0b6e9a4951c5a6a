#include "screen/form_engine.h"

#include <algorithm>

#include "platform/terminal/terminal.h"
#include "screen/form_run.h"
#include "screen/mouse.h"
#include "screen/title_screen.h"
#include "screen/video.h"

namespace screen {

namespace {

using form::Direction;
using form::FormRun;

constexpr int kFunctionResultBase = 20;  // the result code that returns 20 + the item

void StartRun(FormRun& run, std::string& value) {
    ScreenLib& s = run.s;
    s.colours[CursorCell] = s.colours[CursorOverwrite];
    run.barWidth = run.valueWidth != 0 ? run.valueWidth + 1 : run.w.width - 2;
    run.mask.resize(std::max(run.mask.size(), static_cast<size_t>(form::kMinMaskLength)), '0');
    if (value.size() < static_cast<size_t>(run.valueWidth))
        value.resize(static_cast<size_t>(run.valueWidth), ' ');
    // Not compared with the mask: a run may start on a disabled item.
    run.barRow = run.w.cursorRow;
    run.cursorCol = run.w.cursorCol;
    HighlightRow(run);
    MouseShow(s);
}

bool EnablesAnItem(const FormRun& run) {
    for (int n = 1; n <= run.maskLength; ++n)
        if (run.enabled(n)) return true;
    return false;
}

// After an arrow key the bar goes on past disabled items, wrapping by the caller's mask length.
// A mask that enables none of its items would never stop it: the bar then stays where the arrow
// key put it.
void SkipDisabledItems(FormRun& run) {
    const WindowSlot& w = run.w;
    MouseHide(run.s);
    UnhighlightRow(run);
    if (EnablesAnItem(run)) {
        while (!run.enabled(run.item())) {
            if (run.pending == Direction::Down) {
                ++run.barRow;
                if (run.item() > run.maskLength + 1) run.barRow = w.firstRow;
            } else {
                --run.barRow;
                if (run.barRow < w.firstRow) run.barRow = w.firstRow + run.maskLength - 1;
            }
        }
    }
    HighlightRow(run);
    MouseShow(run.s);
    run.pending = Direction::None;
}

void LeftClick(FormRun& run) {
    ScreenLib& s = run.s;
    const WindowSlot& w = run.w;
    const int column = run.mouseColumn, row = run.mouseRow;
    const bool onItemLine = w.left < column && column < w.left + w.width && w.firstRow <= row &&
                            row < w.firstRow + w.rows;
    if (onItemLine && run.enabled(row - w.firstRow + 1)) {
        MouseHide(s);
        UnhighlightRow(run);
        run.barRow = row;
        HighlightRow(run);
        MouseShow(s);
        run.done = true;
    } else if (row == kKeyLabelRow) {
        if (const auto key = KeyLabelAt(s, column)) {
            if (*key == kHelpLabelKey) {
                form::ShowFormHelp(run);
                return;
            }
            run.done = true;
            // A label's own key is the result; Enter's (and a key 0) takes the item under the bar.
            if (*key == key::Esc)
                run.resultCode = FormResult::Cancelled;
            else if (*key != key::Enter && (*key & 0xFF) != 0)
                run.resultCode = static_cast<FormResult>(*key & 0xFF);
        }
    } else if (row == w.markerRow && w.markerStart < column && column < w.markerEnd) {
        if (s.showHelp) s.showHelp(w.markerHelpKey, static_cast<int16_t>(run.helpNumber), true);
    }
}

// The left and the right button act on their release, at the last position held.
void HandleMouse(FormRun& run) {
    ScreenLib& s = run.s;
    switch (MouseState(s, run.mouseColumn, run.mouseRow)) {
        case platform::kLeftButton:
            while (MouseState(s, run.mouseColumn, run.mouseRow) == platform::kLeftButton) {}
            LeftClick(run);
            return;
        case platform::kMiddleButton: form::ShowFormHelp(run); return;
        case platform::kRightButton:
            while (MouseState(s, run.mouseColumn, run.mouseRow) == platform::kRightButton) {}
            MouseHide(s);
            run.leftAtOnce = FormResult::Cancelled;
            run.done = true;
            return;
        default:  // no button, or several together
            return;
    }
}

void ReadKey(FormRun& run) {
    const uint8_t key = run.s.term.readKey();
    if (key == 0)
        form::HandleExtendedKey(run, run.s.term.readKey());
    else
        form::HandleKey(run, key);
}

FormResult Finish(FormRun& run, std::string& value) {
    ScreenLib& s = run.s;
    if (run.valueRow != 0) {
        std::string field;
        for (int c = run.fieldFirst(); c <= run.fieldLast(); ++c)
            field += static_cast<char>(GetCellChar(s, c, run.valueRow));
        field.erase(field.find_last_not_of(' ') + 1);  // leading blanks stay
        value = field;
    }
    run.w.cursorRow = static_cast<int16_t>(run.barRow);
    run.w.cursorCol = static_cast<int16_t>(run.cursorCol);
    MouseHide(s);
    if (run.resultCode == ItemResult(kFunctionResultBase))
        return ItemResult(kFunctionResultBase + run.item());
    return run.resultCode.value_or(ItemResult(run.item()));
}

}  // namespace

FormResult RunForm(ScreenLib& s, int slot, int valueRow, int valueWidth, std::string& value,
                   const EnableMask& mask, int helpNumber, const std::string& helpKey) {
    FormRun run(s, s.windows[static_cast<size_t>(slot)], valueRow, valueWidth, mask, helpNumber,
                helpKey);
    StartRun(run, value);
    while (!run.done) {
        if (run.pending != Direction::None) SkipDisabledItems(run);
        HandleMouse(run);
        if (run.leftAtOnce) break;  // the right button
        // A pass asks the keyboard too, also when a click has finished the form: a key typed
        // while the button was held belongs to this form, not to the screen after it.
        if (run.onValueRow()) SetCellAttr(s, s.colours[CursorCell], run.cursorCol, run.barRow);
        if (s.term.keyPressed()) ReadKey(run);
    }
    if (run.leftAtOnce) return *run.leftAtOnce;
    return Finish(run, value);
}

}  // namespace screen
