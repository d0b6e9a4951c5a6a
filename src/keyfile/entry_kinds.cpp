#include "keyfile/entry_kinds.h"

#include "keyfile/entry_file_choice.h"
#include "keyfile/group_operations.h"
#include "lists/pick_list.h"
#include "screen/form_engine.h"
#include "screen/messages.h"
#include "screen/value_prompt.h"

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

std::string Prompt(App& app, std::string value, int width, int16_t prompt1, int16_t prompt2,
                   bool& escaped) {
    escaped = screen::PromptValue(app.screen, value, width, "103",
                                  screen::GetMessage(app.screen, prompt1),
                                  screen::GetMessage(app.screen, prompt2), 0,
                                  0) == screen::kCancelled;
    return value;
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
    bool escaped = false;
    const std::string value = Prompt(app, state.mainText.substr(0, 1), 1, 514, 515, escaped);
    if (!escaped) state.mainText = value;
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
    bool escaped = false;
    const std::string value = Prompt(app, state.mainText.substr(0, 2), 2, 471, 472, escaped);
    if (escaped) return;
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
    }
    CloseListWindow(app, kEntryListSlot);
}

// The first part and the second part: a second escape keeps the new first part.
void PromptParts(App& app, EntryEditorState& state) {
    bool escaped = false;
    std::string value = Prompt(app, state.firstPart.substr(0, kFirstPartWidth), kFirstPartWidth,
                               516, 517, escaped);
    if (escaped) return;
    state.firstPart = value;
    value = Prompt(app, state.secondPart.substr(0, kFirstPartWidth), kSecondPartWidth, 518, 519,
                   escaped);
    if (escaped) return;
    state.secondPart = value;
    state.mainText = state.firstPart + "," + state.secondPart;
}

// Kind A texts are typed in the escape form; a text that would hold character 13 or 26 is refused,
// since either breaks the key file when it is read back.
void PromptText(App& app, EntryEditorState& state) {
    bool escaped = false;
    const std::string value =
        Prompt(app, state.mainText.substr(0, kEditedLength), static_cast<int>(kEditedLength), 496,
               497, escaped);
    if (escaped) return;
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
        case 'L': return state.mainText.empty() ? std::string() : std::to_string(state.listNumber);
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
