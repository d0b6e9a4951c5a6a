// Items 2, 3, 4, 6, 7 and 9 of the entry form: the fields that are the same for every kind.
#include "keyfile/entry_kinds.h"
#include "keyfile/entry_operations.h"
#include "lists/pick_list.h"
#include "model/entry_kind_table.h"
#include "model/entry_rules.h"
#include "screen/messages.h"

namespace keyfile {
namespace {

constexpr int kListSlot = 5;
constexpr int16_t kKindTitle = 498;
constexpr int16_t kCodeTitle = 492, kFirstCode = 530, kLastCode = 549;

// Opens the pick list in slot 5 with the messages first to last as its lines and runs it.
// Returns whether a line was chosen; line and text are the chosen line's. The list stays open.
bool ChooseFromMessages(App& app, int left, int width, int height, int16_t title, int16_t first,
                        int16_t last, int& line, std::string& text) {
    screen::ScreenLib& s = app.screen;
    lists::Titles titles;
    titles[0] = screen::GetMessage(s, title);
    lists::PickListOpen(s, app.pickList, kListSlot, left, 4, width, height, 1, titles);
    for (int16_t n = first; n <= last; ++n)
        lists::PickListAdd(app.pickList, screen::GetMessage(s, n));
    return RunListChoice(app, line, text);
}

}  // namespace

void ChooseEntryKind(App& app, EntryEditorState& state) {
    int line = 0;
    std::string text;
    // Every kind in view: one line of the list for each.
    if (ChooseFromMessages(app, 30, 43, kEntryKindCount, kKindTitle, kFirstKindMessage,
                           kLastKindMessage, line, text)) {
        state.mainText.clear();
        state.listNumberHeld = false;
        state.secondText.clear();
        state.logoField.clear();
        const std::string description =
            screen::GetMessage(app.screen, static_cast<int16_t>(kFirstKindMessage - 1 + line));
        // A description that begins with "*", "!" or a blank gives no kind: its line would not be
        // an entry line.
        const std::string letter = description.substr(0, 1);
        state.entryKind = IsEntryLine(letter) ? letter[0] : ' ';
        state.kindDescription = description;
    }
    CloseListWindow(app, kEntryListSlot);
}

void ChooseEntryCode(App& app, EntryEditorState& state) {
    int line = 0;
    std::string text;
    if (ChooseFromMessages(app, 50, 11, 15, kCodeTitle, kFirstCode, kLastCode, line, text)) {
        state.codeLabel = text.substr(0, 2);
        state.entryCode = TwoDigits(line);
    }
    CloseListWindow(app, kEntryListSlot);
}

void EditFreeField(App& app, EntryEditorState& state) {
    PromptForValue(app, state.freeField, kFreeField.width, 494, 495);
}

void SwitchFirstMark(EntryEditorState& state) {
    state.firstMark = !state.firstMark;
    if (state.firstMark) state.secondMark = false;
}

void SwitchSecondMark(EntryEditorState& state) {
    state.secondMark = !state.secondMark;
    if (state.secondMark) state.firstMark = false;
}

// Confirmed unchanged, the second text keeps the columns beyond the prompt's width.
void EditSecondText(App& app, EntryEditorState& state) {
    std::string value;
    if (PromptOverText(app, state.secondText, kTextWidth, 487, 488, value) == Answer::Changed)
        state.secondText = value;
}

}  // namespace keyfile
