#include "keyfile/entry_kinds.h"

#include "keyfile/entry_file_choice.h"
#include "keyfile/entry_operations.h"
#include "keyfile/group_operations.h"
#include "lists/pick_list.h"
#include "screen/messages.h"

namespace keyfile {
namespace {

constexpr char kCarriageReturn = 13, kEndOfFile = 26;  // end a line or the file when read back
constexpr size_t kEditedLength = 70, kStoredLength = 80;
constexpr size_t kSecondPartLength = 30;
constexpr int kFirstPartWidth = 40, kSecondPartWidth = 30;
constexpr int kListSlot = 5;
constexpr int kTypeNumberLine = 1;
constexpr int kNameWidth = 8;
constexpr int kFileSize = 3076;  // the size of every logo file

// A text of length blanks over which text is written from position 1; a longer text stays whole.
std::string PaddedTo(std::string text, size_t length) {
    if (text.size() < length) text.resize(length, ' ');
    return text;
}

void SplitParts(EntryEditorState& state) {
    const size_t comma = state.mainText.find(',');
    if (comma == std::string::npos) {
        state.firstPart.clear();
        state.secondPart = state.mainText.substr(0, kSecondPartLength);
    } else {
        state.firstPart = state.mainText.substr(0, comma);
        state.secondPart = state.mainText.substr(comma + 1, kSecondPartLength);
    }
}

bool KeepsTheFileReadable(const std::string& stored) {
    return stored.find(kCarriageReturn) == std::string::npos &&
           stored.find(kEndOfFile) == std::string::npos;
}

void ChooseKeyFileName(App& app, EntryEditorState& state) {
    const FileChoice choice{app.values.languageDirectory, 462, std::nullopt, 461, 463, 464, 465};
    ChooseFile(app, choice, state.mainText, kNameWidth);
}

void PromptHotKey(App& app, EntryEditorState& state) {
    std::string value = state.mainText.substr(0, 1);
    if (PromptForValue(app, value, 1, 514, 515)) state.mainText = value;
}

void ChooseGroupNumber(App& app, EntryEditorState& state) {
    ShowGroupList(app, kListSlot, true);
    int line = 0;
    std::string text;
    const bool chosen = RunListChoice(app, line, text);
    CloseListWindow(app, kEntryListSlot);
    if (!chosen) return;
    if (line != kTypeNumberLine) {
        state.mainText = text;
        return;
    }
    std::string value = state.mainText.substr(0, 2);
    if (!PromptForValue(app, value, 2, 471, 472)) return;
    const std::optional<int> number = DecimalValue(value);
    if (!number || *number < 1 || *number > 99) {
        Refuse(app, 473);
        return;
    }
    state.mainText = TwoDigits(*number);
}

void ChooseListLine(App& app, EntryEditorState& state) {
    screen::ScreenLib& s = app.screen;
    lists::Titles titles;
    titles[0] = screen::GetMessage(s, kLListTitle);
    lists::PickListOpen(s, app.pickList, kListSlot, 30, 4, 37, 15, 1, titles);
    for (int16_t n = kLListFirst; n <= kLListLast; ++n)
        lists::PickListAdd(app.pickList, screen::GetMessage(s, n));
    int line = 0;
    std::string text;
    if (RunListChoice(app, line, text)) {
        state.mainText = text;
        state.listNumber = NumberOf(text.substr(0, 3));
        state.listNumberHeld = true;
    }
    CloseListWindow(app, kEntryListSlot);
}

// The first part and the second part: an escape at the second keeps the new first part.
void PromptParts(App& app, EntryEditorState& state) {
    std::string value = state.firstPart.substr(0, kFirstPartWidth);
    if (!PromptForValue(app, value, kFirstPartWidth, 516, 517)) return;
    state.firstPart = value;
    value = state.secondPart.substr(0, kFirstPartWidth);
    if (!PromptForValue(app, value, kSecondPartWidth, 518, 519)) return;
    state.secondPart = value;
    state.mainText = state.firstPart + "," + state.secondPart;
}

// Kind A texts are typed in the escape form; a text that would hold character 13 or 26 is refused,
// since either breaks the key file when it is read back.
void PromptText(App& app, EntryEditorState& state) {
    std::string value = state.mainText.substr(0, kEditedLength);
    if (!PromptForValue(app, value, static_cast<int>(kEditedLength), 496, 497)) return;
    // Confirmed unchanged: an escape form longer than the field keeps its end.
    if (WithoutTrailingBlanks(value) == WithoutTrailingBlanks(state.mainText.substr(0, kEditedLength)))
        return;
    if (state.entryKind == 'A' && !KeepsTheFileReadable(DecodeEscapeForm(value))) {
        Refuse(app, 672);
        return;
    }
    state.mainText = value;
}

}  // namespace

void LoadMainText(App& app, EntryEditorState& state, const std::string& line) {
    switch (LineKind(line)) {
        case 'L': {
            // A blank text (no line was chosen when it was stored) stays blank.
            const std::string number = WithoutTrailingBlanks(MainText(line));
            state.listNumber = NumberOf(number);
            state.listNumberHeld = !number.empty();
            state.mainText = number.empty() ? std::string() : LListText(app.screen.messages, state.listNumber);
            break;
        }
        case 'A':
            // The whole escape form is kept, so that a text with many control characters is
            // stored back unchanged.
            state.mainText = PaddedTo(EscapeForm(WithoutTrailingBlanks(MainText(line))), kEditedLength);
            break;
        case 'P':
            // The whole field: the two parts together may take 71 characters.
            state.mainText = Columns(line, 24, 103);
            SplitParts(state);
            break;
        default: state.mainText = MainText(line); break;
    }
}

std::string StoredMainText(const EntryEditorState& state) {
    switch (state.entryKind) {
        // The number held, whatever its list line reads: a line may be empty.
        case 'L': return state.listNumberHeld ? std::to_string(state.listNumber) : std::string();
        case 'A': return PaddedTo(DecodeEscapeForm(state.mainText), kStoredLength).substr(0, kStoredLength);
        default: return state.mainText;
    }
}

void EditLogoField(App& app, EntryEditorState& state) {
    const FileChoice choice{app.values.logoDirectory, 452, kFileSize, 523, 485, 486, 454};
    ChooseFile(app, choice, state.logoField, kNameWidth);
}

void EditMainText(App& app, EntryEditorState& state) {
    switch (state.entryKind) {
        case 'C': ChooseKeyFileName(app, state); break;
        case 'K': PromptHotKey(app, state); break;
        case 'G': ChooseGroupNumber(app, state); break;
        case 'L': ChooseListLine(app, state); break;
        case 'P': PromptParts(app, state); break;
        case 'D':
        case 'E':
        case 'I':
        case 'M':
        case 'U': break;  // no main text of their own
        default: PromptText(app, state); break;
    }
}

}  // namespace keyfile
