// The code lines at the head of a key file: a store and a deletion.
#include "model/key_file_changes.h"

namespace model {
namespace {

bool HasCode(const std::string& line, const std::string& code) {
    return LineKind(line) == kCodeLine && CodeField(line) == code;
}

// A code chosen from the list is changed only while its line still stands as it was listed (the
// same line at the same place among the file's code lines), so that a line another user put
// there meanwhile is never overwritten or deleted.
class ListedLineGuard {
public:
    explicit ListedLineGuard(const std::optional<ListedCodeLine>& listed)
            : listed_(listed), found_(!listed) {}
    // Sees every line in order; false when the file holds another line where the listed one was.
    bool accepts(const std::string& line) {
        if (!listed_ || LineKind(line) != kCodeLine) return true;
        if (codeLines_++ != listed_->position) return true;
        found_ = line == listed_->line;
        return found_;
    }
    bool found() const { return found_; }

private:
    const std::optional<ListedCodeLine>& listed_;
    size_t codeLines_ = 0;
    bool found_;
};

}  // namespace

CodeLineStoring StoreCodeLine(const KeyFilePaths& paths, const std::string& code,
                              const std::string& newLine,
                              const std::optional<ListedCodeLine>& listed,
                              const RewriteSettings& settings) {
    ListedLineGuard guard(listed);
    std::optional<size_t> landedAt;
    size_t codeLines = 0;  // written so far
    const auto write = [&](const std::string& line, LineWriter& out) {
        out.writeLine(line);
        if (LineKind(line) == kCodeLine) ++codeLines;
    };
    const auto writeNewLine = [&](LineWriter& out) {
        if (!landedAt) landedAt = codeLines;
        write(newLine, out);
    };
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        if (!guard.accepts(line)) return out.abandon();
        if (HasCode(line, code)) {
            // A typed code is new: a line of it is another user's, made since.
            if (!listed) return out.abandon();
            writeNewLine(out);
        } else if (LineKind(line) == kGroupLine && !landedAt) {
            writeNewLine(out);
            write(line, out);
        } else {
            write(line, out);
        }
    };
    // A file with neither a line of the code nor a group line (a new key file, say) gets the
    // code line at its end, so that the text the user stored is never dropped.
    const auto atEnd = [&](LineWriter& out) {
        if (!guard.found()) return out.abandon();
        if (!landedAt) writeNewLine(out);
    };
    CodeLineStoring storing{RewriteKeyFile(paths, eachLine, atEnd, settings)};
    if (storing.outcome) storing.landedAt = landedAt.value_or(0);
    return storing;
}

RewriteOutcome DeleteCodeLine(const KeyFilePaths& paths, const std::string& code,
                              const std::optional<ListedCodeLine>& listed,
                              const RewriteSettings& settings) {
    ListedLineGuard guard(listed);
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        if (!guard.accepts(line)) return out.abandon();
        if (!HasCode(line, code)) out.writeLine(line);
    };
    const auto atEnd = [&](LineWriter& out) {
        if (!guard.found()) out.abandon();
    };
    return RewriteKeyFile(paths, eachLine, atEnd, settings);
}

}  // namespace model
