// Item 1 of the code line screen: the code list and the new-code prompt.
#include "keyfile/code_line_operations.h"
#include "keyfile/screen_support.h"
#include "lists/pick_list.h"
#include "model/entry_rules.h"
#include "model/key_file.h"
#include "screen/messages.h"
#include "screen/video.h"
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr int kListLeft = 50, kListTop = 4, kListWidth = 14, kListHeight = 12;
constexpr int kNewCodeLine = 1;
constexpr int kCodeCharacterWidth = 1;

// The code line table: every code line of the key file, in file order.
void ReadCodeLineTable(const App& app, CodeLineState& state) {
    state.codeLineTable.clear();
    ScanKeyFile(KeyFilePathsOf(app).keyFile, [&](std::string_view line) {
        if (LineKind(line) == kCodeLine) state.codeLineTable.emplace_back(line);
        return true;
    });
}

// The code list: the new-code line, then the code of every code line in file order, each kept
// in the code line table.
void ShowCodeList(App& app, CodeLineState& state) {
    lists::Titles titles;
    titles[0] = screen::GetMessage(app.screen, 511);
    lists::PickListOpen(app.screen, app.pickList, screen::kEntryListSlot, kListLeft, kListTop,
                        kListWidth, kListHeight, 1, titles);
    lists::PickListAdd(app.pickList, screen::GetMessage(app.screen, 460));
    ReadCodeLineTable(app, state);
    for (const std::string& line : state.codeLineTable)
        lists::PickListAdd(app.pickList, CodeField(line));
}

// A blank followed by the typed character, a letter a to z in upper case; empty when the prompt
// was cancelled or left empty. The code text starts empty either way.
void EnterNewCode(App& app, CodeLineState& state) {
    std::string answer;
    const bool answered = PromptForValue(app, answer, kCodeCharacterWidth, 665, 666);
    state.currentCode.clear();
    state.codeText.clear();
    state.listedLine.reset();
    if (!answered || answer.empty() || answer[0] == ' ') return;
    state.currentCode = NewCode(answer[0]);
}

void TakeListedCode(CodeLineState& state, const std::string& codeLine) {
    state.currentCode = CodeField(codeLine);
    const std::string text = MainText(codeLine);
    state.codeText = WithoutTrailingBlanks(text);
}

}  // namespace

void ShowCodeAsTheFileHoldsIt(App& app, CodeLineState& state) {
    ReadCodeLineTable(app, state);
    state.listedLine.reset();
    state.codeText.clear();
    if (state.currentCode.empty()) return;
    for (size_t i = 0; i < state.codeLineTable.size(); ++i) {
        if (CodeField(state.codeLineTable[i]) != state.currentCode) continue;
        TakeListedCode(state, state.codeLineTable[i]);
        state.listedLine = i;
        return;
    }
}

void ChooseCode(App& app, CodeLineState& state) {
    ShowCodeList(app, state);
    const std::optional<ListChoice> chosen = RunListChoice(app);
    CloseListWindow(app, screen::kEntryListSlot);
    if (!chosen) return;
    if (chosen->line == kNewCodeLine) {
        EnterNewCode(app, state);
        return;
    }
    // Line n of the list is entry n - 2 of the table (line 1 is the new-code line).
    const auto entry = static_cast<size_t>(chosen->line - 2);
    if (entry >= state.codeLineTable.size()) return;
    TakeListedCode(state, state.codeLineTable[entry]);
    state.listedLine = entry;
}

}  // namespace keyfile
