// Item 1 of the entry form: the entry list, the new-entry prompt and the loading of an entry.
#include "keyfile/entry_kinds.h"
#include "keyfile/entry_operations.h"
#include "lists/pick_list.h"
#include "model/entry_kind_table.h"
#include "model/entry_rules.h"
#include "screen/messages.h"
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr int kListLeft = 50, kListTop = 4, kListWidth = 20, kListHeight = 15;
constexpr int kNewEntryLine = 1;
constexpr int kNumberWidth = 2;
constexpr int kListedPrefix = 14;  // line kind, marker, entry code, "|", free field, "|"
constexpr int16_t kFirstCodeMessage = 529;

// Slot k of the entry table holds entry k of the group (the first 40 entries); returns how many.
int ReadEntryTable(App& app, EntryEditorState& state) {
    state.entryTable = LineTable{};
    GroupWalk walk(app.group.currentGroupNumber);
    int k = 0;
    ScanKeyFile(KeyFilePathsOf(app).keyFile, [&](std::string_view line) {
        if (walk.visit(line) != GroupWalk::Step::Entry) return true;
        state.entryTable.slot(++k) = line;
        return k < kLineTableSlots;
    });
    return k;
}

// Line k of the list (after the new-entry line) shows entry k.
void FillEntryList(App& app, EntryEditorState& state) {
    const int entries = ReadEntryTable(app, state);
    for (int k = 1; k <= entries; ++k)
        lists::PickListAdd(app.pickList,
                           TwoDigits(k) + "  " + state.entryTable.slot(k).substr(0, kListedPrefix));
}

void TypeNewEntryNumber(App& app, EntryEditorState& state) {
    std::string value = state.entryNumberText;
    if (!PromptForValue(app, value, kNumberWidth, 490, 491)) return;
    const std::optional<int> number = DecimalValue(value);
    if (!number || !IsEntryNumber(*number)) {
        Refuse(app, kNotAValidNumberMessage);
        return;
    }
    state.entryNumber = *number;
    state.entryNumberText = TwoDigits(*number);
}

// The number of an existing entry: the first two characters of its list line. Returns whether
// they give one.
bool TakeListedEntry(App& app, EntryEditorState& state, const std::string& text) {
    state.entryNumberText = text.substr(0, 2);
    const int number = NumberOf(state.entryNumberText);
    if (!IsEntryNumber(number)) {
        Refuse(app, kNotAValidNumberMessage);
        return false;
    }
    state.entryNumber = number;
    return true;
}

}  // namespace

void ChooseEntry(App& app, EntryEditorState& state) {
    screen::ScreenLib& s = app.screen;
    lists::Titles titles;
    titles[0] = screen::GetMessage(s, 489);
    lists::PickListOpen(s, app.pickList, screen::kEntryListSlot, kListLeft, kListTop, kListWidth,
                        kListHeight, 1, titles);
    if (state.mode == kInsertMode) lists::PickListAdd(app.pickList, screen::GetMessage(s, 460));
    FillEntryList(app, state);
    const std::optional<ListChoice> chosen = RunListChoice(app);
    // The list window is closed before any message, whose row it would otherwise paint over.
    CloseListWindow(app, screen::kEntryListSlot);
    if (!chosen) return;
    if (state.mode == kInsertMode && chosen->line == kNewEntryLine) {
        TypeNewEntryNumber(app, state);
        return;
    }
    if (TakeListedEntry(app, state, chosen->text) && state.mode != kInsertMode)
        LoadEntry(app, state, state.entryTable.slot(state.entryNumber));
}

void ShowEntryAsTheFileHoldsIt(App& app, EntryEditorState& state) {
    ReadEntryTable(app, state);
    if (state.mode == kInsertMode || state.entryNumberText.empty()) return;
    const std::string& line = state.entryTable.slot(state.entryNumber);
    if (line.empty())
        ResetEntryEditorState(state);  // no entry stands at that number now
    else
        LoadEntry(app, state, line);
}

void LoadEntry(App& app, EntryEditorState& state, const std::string& line) {
    state.secondText = WholeSecondText(line);
    state.entryKind = LineKind(line);
    LoadMainText(app, state, line);
    const char marker = line.size() > 1 ? line[1] : kSeparator;
    state.firstMark = marker == kFirstMark;
    state.secondMark = marker == kSecondMark;
    state.logoField = LogoField(line);
    state.freeField = FreeField(line);
    state.entryCode = CodeField(line);
    if (state.entryCode == "  ")
        state.codeLabel = "  ";
    else
        state.codeLabel =
            screen::GetMessage(app.screen,
                               static_cast<int16_t>(kFirstCodeMessage + NumberOf(state.entryCode)))
                .substr(0, 2);
    if (const int16_t message = EntryKindOf(state.entryKind).message; message != 0)
        state.kindDescription = screen::GetMessage(app.screen, message);
}

}  // namespace keyfile
