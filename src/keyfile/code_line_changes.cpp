// Items 2 and 3 of the code line screen: storing the text of the current code and deleting it.
#include "keyfile/code_line_operations.h"
#include "model/key_file.h"
#include "keyfile/screen_support.h"

namespace keyfile {
namespace {

constexpr int kTextWidth = 70;
constexpr size_t kStoredTextLength = 80;

bool HasCurrentCode(const std::string& line, const CodeLineState& state) {
    return LineKind(line) == kCodeLine && CodeField(line) == state.currentCode;
}

// A code chosen from the list is changed only while its line still stands as it was listed (the
// same line at the same place among the file's code lines), so that a line another user put
// there meanwhile is never overwritten or deleted.
class ListedLineGuard {
public:
    explicit ListedLineGuard(const CodeLineState& state) : state_(state), found_(!state.listedLine) {}
    // Sees every line in order; false when the file holds another line where the listed one was.
    bool accepts(const std::string& line) {
        if (!state_.listedLine || LineKind(line) != kCodeLine) return true;
        if (codeLines_++ != *state_.listedLine) return true;
        found_ = line == state_.codeLineTable[*state_.listedLine];
        return found_;
    }
    bool found() const { return found_; }

private:
    const CodeLineState& state_;
    size_t codeLines_ = 0;
    bool found_;
};

}  // namespace

void EditCodeText(App& app, CodeLineState& state) {
    std::string answer = state.codeText.substr(0, kTextWidth);
    // Esc or Tab changes nothing: the old text is not stored again.
    if (!PromptForValue(app, answer, kTextWidth, 496, 497)) return;
    state.codeText = answer;
    if (state.codeText.empty()) return;
    state.codeText.resize(kStoredTextLength, ' ');
    const std::string newLine = CodeLine(state.currentCode, state.codeText);

    ListedLineGuard guard(state);
    bool written = false;
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        if (!guard.accepts(line)) return out.abandon();
        if (HasCurrentCode(line, state)) {
            out.writeLine(newLine);
            written = true;
        } else if (LineKind(line) == kGroupLine && !written) {
            out.writeLine(newLine);
            out.writeLine(line);
            written = true;
        } else {
            out.writeLine(line);
        }
    };
    // A file with neither a line of the code nor a group line (a new key file, say) gets the
    // code line at its end, so that the text the user stored is never dropped.
    const auto atEnd = [&](LineWriter& out) {
        if (!guard.found()) return out.abandon();
        if (!written) out.writeLine(newLine);
    };
    if (!Rewrite(app, eachLine, atEnd)) return;
    // The listed line is now the stored one.
    if (state.listedLine) state.codeLineTable[*state.listedLine] = newLine;
}

void DeleteCode(App& app, CodeLineState& state) {
    ListedLineGuard guard(state);
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        if (!guard.accepts(line)) return out.abandon();
        if (!HasCurrentCode(line, state)) out.writeLine(line);
    };
    const auto atEnd = [&](LineWriter& out) {
        if (!guard.found()) out.abandon();
    };
    if (!Rewrite(app, eachLine, atEnd)) return;
    state.currentCode.clear();
    state.codeText.clear();
    state.listedLine.reset();
}

}  // namespace keyfile
