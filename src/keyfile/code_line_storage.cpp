// Items 2 and 3 of the code line screen: storing the text of the current code and deleting it.
#include <optional>

#include "keyfile/code_line_operations.h"
#include "keyfile/screen_support.h"
#include "keyfile/undo.h"
#include "model/entry_rules.h"

namespace keyfile {
namespace {

constexpr size_t kStoredTextLength = 80;

// The code line as the list showed it, when the code was chosen from the list.
std::optional<ListedCodeLine> Listed(const CodeLineState& state) {
    if (!state.listedLine) return std::nullopt;
    return ListedCodeLine{*state.listedLine, state.codeLineTable[*state.listedLine]};
}

}  // namespace

void EditCodeText(App& app, CodeLineState& state) {
    std::string answer = state.codeText.substr(0, kTextWidth);
    // Esc or Tab changes nothing: the old text is not stored again.
    if (!PromptForValue(app, answer, kTextWidth, 496, 497)) return;
    state.codeText = answer;
    if (state.codeText.empty()) return;
    state.codeText.resize(kStoredTextLength, ' ');
    const std::string newLine = CodeLine(state.currentCode, state.codeText);
    CodeLineStoring storing = StoreCodeLine(KeyFilePathsOf(app), state.currentCode, newLine,
                                            Listed(state), RewriteSettingsOf(app));
    if (!Changed(app, storing.outcome)) return;
    Remember(app, UndoEntry::Kind::Lines, kUndoneCodeLineStore, std::move(storing.outcome.changes));
    // The stored line is now the listed one: a typed code's line is this user's from now on, and
    // storing again replaces it while it stands where it landed.
    if (!state.listedLine) {
        std::vector<std::string>& table = state.codeLineTable;
        if (table.size() < storing.landedAt) table.resize(storing.landedAt);
        table.insert(table.begin() + static_cast<long>(storing.landedAt), newLine);
        state.listedLine = storing.landedAt;
    }
    state.codeLineTable[*state.listedLine] = newLine;
}

void DeleteCode(App& app, CodeLineState& state) {
    RewriteOutcome outcome = DeleteCodeLine(KeyFilePathsOf(app), state.currentCode, Listed(state),
                                            RewriteSettingsOf(app));
    if (!Changed(app, outcome)) return;
    Remember(app, UndoEntry::Kind::Lines, kUndoneCodeLineDeletion, std::move(outcome.changes));
    state.currentCode.clear();
    state.codeText.clear();
    state.listedLine.reset();
}

}  // namespace keyfile
