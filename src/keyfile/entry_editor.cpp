/*
 * Runs one entry's form as a menu and shows, in a second window, the start of the line that its
 * fields make up. EntryEditor owns the state as a local object, and the form's callbacks all
 * capture it by reference, so a change made by one item reaches the others through it.
 * PrepareEntryForm has to run before PaintEntryForm, which only reads the preview line built
 * there. Choosing, storing and deleting entries happen in the functions that the item table calls.
 */
#include "keyfile/entry_editor.h"

#include "keyfile/entry_editor_state.h"
#include "keyfile/entry_kinds.h"
#include "keyfile/entry_operations.h"
#include "keyfile/screen_support.h"
#include "keyfile/undo.h"
#include "model/entry_kind_table.h"
#include "screen/frames.h"
#include "screen/menu_screen.h"
#include "screen/messages.h"
#include "screen/video.h"
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr int kLeaveItem = kEntryForm.items;
constexpr int16_t kChooseLabel = 692, kEscLabel = 698;  // texts of the key-label bar
constexpr int16_t kInsertAsEntryLabel = 513, kEntryLabel = 477;
constexpr size_t kShownLength = 31;
constexpr size_t kPreviewLength = 70;
constexpr size_t kFieldWidth = 8;

// Only lengthens: a text of 8 or more characters comes back whole, so a longer one would shift the
// columns after it.
std::string Padded(std::string text) {
    if (text.size() < kFieldWidth) text.resize(kFieldWidth, ' ');
    return text;
}

// Once an entry is chosen, its kind decides the items (a blank kind is none chosen yet).
screen::EnableMask EnableMaskOf(const EntryEditorState& state) {
    // Position n of a mask belongs to item n, and the eleventh to leaving. The number is tested
    // before mode and kind, so without an entry only items 1 and 11 are marked.
    if (state.entryNumberText.empty()) return screen::EnableMask("1000000000B");
    if (state.mode == kDeleteEntryMode) return screen::EnableMask("1004000000B");
    return screen::EnableMask(std::string(EntryKindOf(state.entryKind).enableMask));
}

}  // namespace

// With both fields padded, the separators stand at fixed columns: kind 1, marker 1, code 2, "|",
// free field 8, "|", logo field 8, "|" make 23 characters before the main text. The padding is
// written back to the state, so the item lines show the padded fields too.
void PrepareEntryForm(EntryEditorState& state) {
    state.freeField = Padded(state.freeField);
    state.logoField = Padded(state.logoField);
    std::string line(1, state.entryKind);
    line += Marker(state);
    line += state.entryCode + "|" + state.freeField + "|" + state.logoField + "|";
    line += StoredMainText(state);
    state.previewLine = line;
}

void PaintEntryForm(App& app, const EntryEditorState& state) {
    screen::ScreenLib& s = app.screen;
    using screen::Bracketed;
    screen::DrawWindow(s, screen::kEntryFormSlot, false, "");
    screen::DrawWindow(s, screen::kPreviewSlot, false, "");
    screen::DrawFieldText(s, screen::kEntryFormSlot, 1, true,
                          screen::GetMessage(s, kFormTitleMessage));
    // Of these 70 characters 23 are the fixed front, which leaves the first 47 of the main text in
    // view.
    screen::DrawFieldText(s, screen::kPreviewSlot, 1, false,
                          state.previewLine.substr(0, kPreviewLength));
    // Delete mode draws only items 1, 4 and the leave item below, so lines it skips must be
    // emptied here.
    for (int i = 1; i <= kLeaveItem; ++i) screen::ClearItemLine(s, screen::kEntryFormSlot, i);
    const auto item = [&](int n, const std::string& label, int check = screen::kCheckLeftAlone) {
        screen::DrawItemLine(s, screen::kEntryFormSlot, n, label, check);
    };
    const auto message = [&](int16_t n) { return screen::GetMessage(s, n); };
    const int16_t entryLabel = state.mode == kInsertMode ? kInsertAsEntryLabel : kEntryLabel;
    item(1, message(entryLabel) + Bracketed(state.entryNumberText));
    if (state.mode == kDeleteEntryMode) {
        item(4, message(476));
    } else {
        // The cut to 31 characters affects the display only; the state keeps the whole text for
        // storing.
        item(2, message(478) + Bracketed(state.kindDescription.substr(0, kShownLength)));
        item(3, message(479) + Bracketed(state.codeLabel));
        item(4, message(480) + Bracketed(state.freeField));
        item(5, message(481) + Bracketed(state.logoField));
        item(6, message(524), screen::CheckState(state.firstMark));
        item(7, message(525), screen::CheckState(state.secondMark));
        item(8, message(482) + Bracketed(state.mainText.substr(0, kShownLength)));
        item(9, message(483) + Bracketed(state.secondText.substr(0, kShownLength)));
        item(10, message(499));
    }
    item(kLeaveItem, message(484));
}

void EntryEditor(App& app, int mode) {
    screen::ScreenLib& s = app.screen;
    EntryEditorState state;
    state.mode = mode;
    ResetEntryEditorState(state);
    screen::DefineWindow(s, screen::kEntryFormSlot, 3, 4, 74, 13, 1, app.values.codeWidth,
                         kLeaveItem);
    screen::DefineWindow(s, screen::kPreviewSlot, 3, 20, 74, 1, 0, app.values.codeWidth, 0);
    const screen::MenuScreen entryForm{
        .slot = screen::kEntryFormSlot,
        .form = kEntryForm,
        .prepare = [&] { PrepareEntryForm(state); },
        .enableMask = [&] { return KeyFileScreenMask(app, EnableMaskOf(state), kLeaveItem); },
        .paint = [&] { PaintEntryForm(app, state); },
        .items = {{1, [&] { ChooseEntry(app, state); }},
                  {2, [&] { ChooseEntryKind(app, state); }},
                  {3, [&] { ChooseEntryCode(app, state); }},
                  {4,
                   [&] {
                       // Item 4 has two meanings, and this test must agree with the label painted
                       // for it and with the delete mode mask.
                       if (state.mode == kDeleteEntryMode)
                           DeleteEntry(app, state);
                       else
                           EditFreeField(app, state);
                   }},
                  {5, [&] { EditLogoField(app, state); }},
                  {6, [&] { SwitchFirstMark(state); }},
                  {7, [&] { SwitchSecondMark(state); }},
                  {8, [&] { EditMainText(app, state); }},
                  {9, [&] { EditSecondText(app, state); }},
                  {10, [&] { StoreEntry(app, state); }}},
        .undo =
            [&] {
                // After an undo the table and the loaded entry may no longer match the key file,
                // so both are read again. In insert mode only the table is, and the fields being
                // entered stay.
                if (UndoLastChange(app)) ShowEntryAsTheFileHoldsIt(app, state);
            },
        .keyLabels = screen::MenuKeyLabels(kChooseLabel, kEscLabel),
    };
    // The callbacks refer to locals of this function, so the menu has to finish before it returns.
    // The leave item has no action in the table.
    screen::RunMenuScreen(s, app.values.codeWidth, entryForm);
    screen::CloseWindow(s, screen::kEntryFormSlot);
    screen::CloseWindow(s, screen::kPreviewSlot);
}

}  // namespace keyfile
