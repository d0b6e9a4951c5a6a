// The code lines at the head of a key file: a store and a deletion.
#include "model/key_file_changes.h"
#include "model/key_file_transforms.h"

namespace model {
namespace {

bool HasCode(const std::string& line, const std::string& code) {
    return LineKind(line) == kCodeLine && CodeField(line) == code;
}

}  // namespace

// A line another user put where the listed one was is never overwritten or deleted.
bool ListedLineGuard::accepts(const std::string& line) {
    if (!listed_ || LineKind(line) != kCodeLine) return true;
    if (codeLines_++ != listed_->position) return true;
    found_ = line == listed_->line;
    return found_;
}

void StoreCodeLineTransform::write(const std::string& line, LineWriter& out) {
    out.writeLine(line);
    if (LineKind(line) == kCodeLine) ++codeLinesWritten_;
}

void StoreCodeLineTransform::writeNewLine(LineWriter& out) {
    if (!landedAt_) landedAt_ = codeLinesWritten_;
    write(newLine_, out);
}

void StoreCodeLineTransform::eachLine(const std::string& line, LineWriter& out) {
    if (!guard_.accepts(line)) return out.abandon();
    if (HasCode(line, code_)) {
        // A typed code is new: a line of it is another user's, made since.
        if (typed_) return out.abandon();
        writeNewLine(out);
    } else if (LineKind(line) == kGroupLine && !landedAt_) {
        writeNewLine(out);
        write(line, out);
    } else {
        write(line, out);
    }
}

// A file with neither a line of the code nor a group line (a new key file, say) gets the
// code line at its end, so that the text the user stored is never dropped.
void StoreCodeLineTransform::atEnd(LineWriter& out) {
    if (!guard_.found()) return out.abandon();
    if (!landedAt_) writeNewLine(out);
}

CodeLineStoring StoreCodeLine(const KeyFilePaths& paths, const std::string& code,
                              const std::string& newLine,
                              const std::optional<ListedCodeLine>& listed,
                              const RewriteSettings& settings) {
    StoreCodeLineTransform transform(code, newLine, listed,
                                     listed ? CodeGiven::Named : CodeGiven::Typed);
    CodeLineStoring storing{RewriteWith(paths, transform, settings)};
    if (storing.outcome) storing.landedAt = transform.landedAt();
    return storing;
}

void DeleteCodeLineTransform::eachLine(const std::string& line, LineWriter& out) {
    if (!guard_.accepts(line)) return out.abandon();
    if (!HasCode(line, code_)) out.writeLine(line);
}

void DeleteCodeLineTransform::atEnd(LineWriter& out) {
    if (!guard_.found()) out.abandon();
}

RewriteOutcome DeleteCodeLine(const KeyFilePaths& paths, const std::string& code,
                              const std::optional<ListedCodeLine>& listed,
                              const RewriteSettings& settings) {
    DeleteCodeLineTransform transform(code, listed);
    return RewriteWith(paths, transform, settings);
}

}  // namespace model
