#include "keyfile/entry_kinds.h"

#include <iterator>
#include <tuple>
#include <utility>

#include "keyfile/entry_file_choice.h"
#include "keyfile/entry_operations.h"
#include "keyfile/group_operations.h"
#include "lists/pick_list.h"
#include "model/entry_kind_table.h"
#include "model/entry_rules.h"
#include "screen/messages.h"
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr size_t kEditedLength = kTextReadLength;
constexpr int kTypeNumberLine = 1;
constexpr int kFileSize = 3076;  // the size of every logo file

// A text of length blanks over which text is written from position 1; a longer text stays whole.
std::string PaddedTo(std::string text, size_t length) {
    if (text.size() < length) text.resize(length, ' ');
    return text;
}

void ChooseKeyFileName(App& app, EntryEditorState& state) {
    const FileChoice choice{app.values.languageDirectory, 462, std::nullopt, 461, 463, 464, 465};
    ChooseFile(app, choice, state.mainText, kNameWidth);
}

void PromptHotKey(App& app, EntryEditorState& state) {
    std::string value = state.mainText.substr(0, 1);
    if (PromptForValue(app, value, kCharacterWidth, 514, 515)) state.mainText = value;
}

void ChooseGroupNumber(App& app, EntryEditorState& state) {
    ShowGroupList(app, screen::kEntryListSlot, true);
    const std::optional<ListChoice> chosen = RunListChoice(app);
    CloseListWindow(app, screen::kEntryListSlot);
    if (!chosen) return;
    if (chosen->line != kTypeNumberLine) {
        state.mainText = chosen->text;
        return;
    }
    std::string value = state.mainText.substr(0, 2);
    if (!PromptForValue(app, value, 2, 471, 472)) return;
    const std::optional<int> number = DecimalValue(value);
    if (!number || !IsGroupNumber(*number)) {
        Refuse(app, kNotAValidNumberMessage);
        return;
    }
    state.mainText = TwoDigits(*number);
}

void ChooseListLine(App& app, EntryEditorState& state) {
    screen::ScreenLib& s = app.screen;
    lists::Titles titles;
    titles[0] = screen::GetMessage(s, kLListTitle);
    lists::PickListOpen(s, app.pickList, screen::kEntryListSlot, 30, 4, 37, 15, 1, titles);
    for (int16_t n = kLListFirst; n <= kLListLast; ++n)
        lists::PickListAdd(app.pickList, screen::GetMessage(s, n));
    if (const std::optional<ListChoice> chosen = RunListChoice(app)) {
        state.mainText = chosen->text;
        state.listNumber = NumberOf(chosen->text.substr(0, 3));
        state.listNumberHeld = true;
    }
    CloseListWindow(app, screen::kEntryListSlot);
}

// The first part and the second part, each confirmed unchanged keeping its whole text. A ","
// typed into the first part is refused: the text would be split at it when it is loaded again.
// An escape at the second prompt keeps the new first part and leaves the main text as it was.
void PromptParts(App& app, EntryEditorState& state) {
    std::string value;
    switch (PromptOverText(app, state.firstPart, kFirstPartWidth, 516, 517, value)) {
        case Answer::None: return;
        case Answer::Unchanged: break;
        case Answer::Changed:
            if (!FirstPartIsKept(value)) return Refuse(app, kCharacterNotKeptMessage);
            state.firstPart = value;
            break;
    }
    switch (PromptOverText(app, state.secondPart, kSecondPartWidth, 518, 519, value)) {
        case Answer::None: return;
        case Answer::Unchanged: break;
        case Answer::Changed: state.secondPart = value; break;
    }
    // Parts that are still those of the main text leave it as it stands: a text without ","
    // gains none.
    if (MainTextParts(state.mainText) != std::pair(state.firstPart, state.secondPart))
        state.mainText = JoinedParts(state.firstPart, state.secondPart);
}

// Kind A texts are typed in the escape form; a text that would hold character 13 or 26 is refused,
// since either breaks the key file when it is read back.
void PromptText(App& app, EntryEditorState& state) {
    std::string value;
    if (PromptOverText(app, state.mainText, static_cast<int>(kEditedLength), 496, 497, value) !=
        Answer::Changed)
        return;
    if (EntryKindOf(state.entryKind).form == MainTextForm::Escaped &&
        !KeepsTheFileReadable(DecodeEscapeForm(value))) {
        Refuse(app, kCharacterNotKeptMessage);
        return;
    }
    state.mainText = value;
}

// A kind without an edit of its own keeps the main text that a loaded line holds.
void KeepMainText(App&, EntryEditorState&) {}

// Item 8's screen for each edit action of the kinds, in the order of MainTextEdit.
struct EditAction {
    MainTextEdit edit;
    void (*run)(App&, EntryEditorState&);
};
constexpr EditAction kEditActions[] = {
    {MainTextEdit::NoEdit, KeepMainText},
    {MainTextEdit::KeyFileChoice, ChooseKeyFileName},
    {MainTextEdit::CharacterPrompt, PromptHotKey},
    {MainTextEdit::GroupChoice, ChooseGroupNumber},
    {MainTextEdit::ListLineChoice, ChooseListLine},
    {MainTextEdit::PartPrompts, PromptParts},
    {MainTextEdit::TextPrompt, PromptText},
};

constexpr bool EveryEditHasItsAction() {
    if (std::size(kEditActions) != static_cast<size_t>(MainTextEdit::Count)) return false;
    for (size_t i = 0; i < std::size(kEditActions); ++i)
        if (kEditActions[i].edit != static_cast<MainTextEdit>(i) || kEditActions[i].run == nullptr)
            return false;
    return true;
}
static_assert(EveryEditHasItsAction(), "each edit action of the kinds has its screen, in order");

}  // namespace

Answer PromptOverText(App& app, const std::string& text, int width, int16_t prompt1,
                      int16_t prompt2, std::string& answer) {
    const std::string shown = text.substr(0, static_cast<size_t>(width));
    answer = shown;
    if (!PromptForValue(app, answer, width, prompt1, prompt2)) return Answer::None;
    return WithoutTrailingBlanks(answer) == WithoutTrailingBlanks(shown) ? Answer::Unchanged
                                                                         : Answer::Changed;
}

// The whole field, all 80 columns: what the item line and the prompt do not show is stored back
// unless the user changes the text.
void LoadMainText(App& app, EntryEditorState& state, const std::string& line) {
    switch (EntryKindOf(LineKind(line)).form) {
        case MainTextForm::ListNumber: {
            // A blank text (no line was chosen when it was stored) stays blank.
            const std::string number = WithoutTrailingBlanks(MainText(line));
            state.listNumber = NumberOf(number);
            state.listNumberHeld = !number.empty();
            state.mainText =
                number.empty() ? std::string() : LListText(app.screen.messages, state.listNumber);
            break;
        }
        case MainTextForm::Escaped:
            // The whole escape form is kept, so that a text with many control characters is
            // stored back unchanged.
            state.mainText =
                PaddedTo(EscapeForm(WithoutTrailingBlanks(WholeMainText(line))), kEditedLength);
            break;
        case MainTextForm::TwoParts:
            state.mainText = WholeMainText(line);
            std::tie(state.firstPart, state.secondPart) = MainTextParts(state.mainText);
            break;
        case MainTextForm::AsStored: state.mainText = WholeMainText(line); break;
    }
}

std::string StoredMainText(const EntryEditorState& state) {
    switch (EntryKindOf(state.entryKind).form) {
        // The number held, whatever its list line reads: a line may be empty.
        case MainTextForm::ListNumber:
            return state.listNumberHeld ? std::to_string(state.listNumber) : std::string();
        case MainTextForm::Escaped: return StoredEscapedText(state.mainText);
        case MainTextForm::TwoParts:
        case MainTextForm::AsStored: return state.mainText;
    }
    return state.mainText;
}

void EditLogoField(App& app, EntryEditorState& state) {
    const FileChoice choice{app.values.logoDirectory, 452, kFileSize, 523, 485, 486, 454};
    ChooseFile(app, choice, state.logoField, kNameWidth);
}

void EditMainText(App& app, EntryEditorState& state) {
    kEditActions[static_cast<size_t>(EntryKindOf(state.entryKind).edit)].run(app, state);
}

}  // namespace keyfile
