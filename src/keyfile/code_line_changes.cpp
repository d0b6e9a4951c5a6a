// Items 2 and 3 of the code line screen: storing the text of the current code and deleting it.
#include "keyfile/code_line_operations.h"
#include "model/key_file.h"
#include "keyfile/screen_support.h"
#include "screen/form_engine.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/value_prompt.h"

namespace keyfile {
namespace {

constexpr int kTextWidth = 70;
constexpr size_t kStoredTextLength = 80;

bool HasCurrentCode(const std::string& line, const CodeLineState& state) {
    return LineKind(line) == kCodeLine && CodeField(line) == state.currentCode;
}

}  // namespace

void EditCodeText(App& app, CodeLineState& state) {
    std::string answer = state.codeText.substr(0, kTextWidth);
    const int result = screen::PromptValue(app.screen, answer, kTextWidth, "103",
                                           screen::GetMessage(app.screen, 496),
                                           screen::GetMessage(app.screen, 497), 0, 0);
    // A cancelled prompt changes nothing: the old text is not stored again.
    if (result == screen::kCancelled) return;
    // Tab hands back the field padded with blanks: a blank text is an empty one.
    state.codeText = WithoutTrailingBlanks(answer);
    if (state.codeText.empty()) return;
    state.codeText.resize(kStoredTextLength, ' ');
    const std::string newLine = CodeLine(state.currentCode, state.codeText);

    bool written = false;
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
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
        if (!written) out.writeLine(newLine);
    };
    if (!RewriteKeyFile(app.values, eachLine, atEnd)) Refuse(app, kRewriteNotDoneMessage);
}

void DeleteCode(App& app, CodeLineState& state) {
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        if (!HasCurrentCode(line, state)) out.writeLine(line);
    };
    if (!RewriteKeyFile(app.values, eachLine)) {
        Refuse(app, kRewriteNotDoneMessage);
        return;
    }
    state.currentCode.clear();
    state.codeText.clear();
}

}  // namespace keyfile
