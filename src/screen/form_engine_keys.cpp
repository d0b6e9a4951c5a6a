#include "platform/terminal/terminal.h"
#include "screen/form_engine.h"
#include "screen/form_run.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/mouse.h"
#include "screen/screen_dump.h"
#include "screen/video.h"

namespace screen::form {

namespace {

constexpr uint8_t kFirstPrintable = 32;
constexpr int kHelpCursorRow = 25;
constexpr int16_t kCharacterRefused = 672;  // the text holds a character a key file cannot keep

// Where a typed character goes into the value field.
bool AtValueField(const FormRun& run) {
    return run.onValueRow() && run.cursorCol <= run.fieldLast();
}

void PutFieldCell(FormRun& run, uint8_t character, int column) {
    PutCell(run.s, character, run.s.colours[BarText], column, run.valueRow);
}

// Pulls the rest of the field one cell left over the cursor cell; the last cell becomes blank.
void DeleteAtCursor(FormRun& run) {
    for (int c = run.cursorCol; c <= run.w.left + run.valueWidth; ++c)
        PutFieldCell(run, GetCellChar(run.s, c + 1, run.valueRow), c);
    PutFieldCell(run, ' ', run.fieldLast());
}

void TypeCharacter(FormRun& run, uint8_t character) {
    if (run.firstKeyBlanking) {
        // The cursor stands on the field's first cell then; the blanks never pass the field's end.
        for (int c = run.cursorCol; c <= run.fieldLast(); ++c) PutFieldCell(run, ' ', c);
        run.firstKeyBlanking = false;
    }
    if (run.insertMode) {
        // The last cell's character is lost.
        for (int c = run.w.left + run.valueWidth; c >= run.cursorCol; --c)
            PutFieldCell(run, GetCellChar(run.s, c, run.valueRow), c + 1);
    }
    PutFieldCell(run, character, run.cursorCol);
    if (run.cursorCol < run.fieldLast()) ++run.cursorCol;
}

void MoveValueCursor(FormRun& run, int step) {
    ScreenLib& s = run.s;
    MouseHide(s);
    SetCellAttr(s, s.colours[BarText], run.cursorCol, run.barRow);
    run.cursorCol += step;
    SetCellAttr(s, s.colours[CursorCell], run.cursorCol, run.barRow);
    MouseShow(s);
}

// F1 to F10 and Shift+F1 to Shift+F10 choose item n without moving the bar.
void ChooseItem(FormRun& run, int n) {
    if (!run.enabled(n)) return;
    run.resultCode = ItemResult(n);
    run.done = true;
}

}  // namespace

void ShowFormHelp(FormRun& run) {
    ScreenLib& s = run.s;
    s.pc().gotoXY(1, kHelpCursorRow);
    if (run.item() > static_cast<int>(run.mask.size()) || !s.showHelp) return;
    const auto number = static_cast<int16_t>(run.helpNumber);
    if (!run.helpKey.empty())
        s.showHelp(run.helpKey, number, true);
    else
        s.showHelp(std::string(1, run.maskChar(run.item())), number, false);
}

void HandleKey(FormRun& run, uint8_t key) {
    switch (key) {
        case key::Enter: run.done = true; return;
        case key::Esc:
            run.resultCode = FormResult::Cancelled;
            run.done = true;
            return;
        case key::Tab:
            MouseHide(run.s);
            run.leftAtOnce = FormResult::LeftByTab;
            run.done = true;
            return;
        case key::Backspace:
            if (run.onValueRow() && run.cursorCol > run.fieldFirst()) {
                run.firstKeyBlanking = false;
                --run.cursorCol;
                DeleteAtCursor(run);
            }
            return;
        default:
            if (key >= kFirstPrintable && AtValueField(run)) TypeCharacter(run, key);
            return;
    }
}

void HandleExtendedKey(FormRun& run, uint8_t scanCode) {
    namespace scan = platform::scan;
    ScreenLib& s = run.s;
    switch (scanCode) {
        case scan::Up:
            MoveBar(run, Direction::Up);
            run.pending = Direction::Up;
            return;
        case scan::Down:
            MoveBar(run, Direction::Down);
            run.pending = Direction::Down;
            return;
        case scan::Left:
            if (run.onValueRow() && run.cursorCol > run.fieldFirst()) MoveValueCursor(run, -1);
            return;
        case scan::Right:
            if (run.onValueRow() && run.cursorCol < run.fieldLast()) {
                run.firstKeyBlanking = false;
                MoveValueCursor(run, +1);
            }
            return;
        case scan::Insert:
            run.insertMode = !run.insertMode;
            s.colours[CursorCell] = s.colours[run.insertMode ? CursorInsert : CursorOverwrite];
            return;
        case scan::Delete:
            if (run.onValueRow() && run.w.width >= run.valueWidth) {
                run.firstKeyBlanking = false;
                MouseHide(s);
                DeleteAtCursor(run);
                MouseShow(s);
            }
            return;
        case scan::CtrlF1: ShowFormHelp(run); return;
        case scan::CtrlF2:
            run.resultCode = FormResult::CodeWidth;
            run.done = true;
            return;
        case scan::AltBackspace:
        case scan::AltZ:
            // A value field keeps its editing keys; a menu hands the key to its screen.
            if (run.valueWidth == 0) {
                run.resultCode = FormResult::Undo;
                run.done = true;
            }
            return;
        case scan::CtrlPrtSc: DumpScreen(s); return;
        case scan::RefusedCharacter:
            // The field stays as it is, first-key blanking too.
            if (AtValueField(run)) {
                ShowMessageLine(s, GetMessage(s, kCharacterRefused));
                Alarm(s);
            }
            return;
        default:
            if (scanCode >= scan::F1 && scanCode <= scan::F10)
                ChooseItem(run, scanCode - scan::F1 + 1);
            else if (scanCode >= scan::ShiftF1 && scanCode <= scan::ShiftF10)
                ChooseItem(run, scanCode - scan::ShiftF1 + 11);
            return;  // every other extended key is ignored
    }
}

}  // namespace screen::form
