// Items 2, 3, 4, 6, 7 and 9 of the entry form: the fields that are the same for every kind.
#include <array>
#include <span>

#include "keyfile/entry_kinds.h"
#include "keyfile/entry_operations.h"
#include "lists/pick_list.h"
#include "model/entry_kind_table.h"
#include "model/entry_rules.h"
#include "screen/messages.h"
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr int16_t kKindTitle = 498;
constexpr int16_t kCodeTitle = 492, kFirstCode = 530;
// The messages of entry codes 01 to 20, the lines of the code list.
constexpr auto kCodeMessages = [] {
    std::array<int16_t, 20> messages{};
    for (size_t i = 0; i < messages.size(); ++i)
        messages[i] = static_cast<int16_t>(kFirstCode + static_cast<int>(i));
    return messages;
}();

// Opens the pick list in slot 5 with the messages as its lines and runs it. The list stays open.
std::optional<ListChoice> ChooseFromMessages(App& app, int left, int width, int height,
                                             int16_t title, std::span<const int16_t> messages) {
    screen::ScreenLib& s = app.screen;
    lists::Titles titles;
    titles[0] = screen::GetMessage(s, title);
    lists::PickListOpen(s, app.pickList, screen::kEntryListSlot, left, 4, width, height, 1, titles);
    for (const int16_t n : messages) lists::PickListAdd(app.pickList, screen::GetMessage(s, n));
    return RunListChoice(app);
}

}  // namespace

void ChooseEntryKind(App& app, EntryEditorState& state) {
    // Every kind in view: one line of the list for each.
    if (const std::optional<ListChoice> chosen =
            ChooseFromMessages(app, 30, 43, kEntryKindCount, kKindTitle, kEntryKindMessages)) {
        state.mainText.clear();
        state.listNumberHeld = false;
        state.secondText.clear();
        state.logoField.clear();
        const std::string description = screen::GetMessage(
            app.screen, kEntryKindMessages[static_cast<size_t>(chosen->line - 1)]);
        // A description that begins with "*", "!" or a blank gives no kind: its line would not be
        // an entry line.
        const std::string letter = description.substr(0, 1);
        state.entryKind = IsEntryLine(letter) ? letter[0] : ' ';
        state.kindDescription = description;
    }
    CloseListWindow(app, screen::kEntryListSlot);
}

void ChooseEntryCode(App& app, EntryEditorState& state) {
    if (const std::optional<ListChoice> chosen =
            ChooseFromMessages(app, 50, 11, 15, kCodeTitle, kCodeMessages)) {
        state.codeLabel = chosen->text.substr(0, 2);
        state.entryCode = TwoDigits(chosen->line);
    }
    CloseListWindow(app, screen::kEntryListSlot);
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
