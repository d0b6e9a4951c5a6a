// The flag line and the groups of a key file.
#include <optional>

#include "model/entry_values.h"
#include "model/key_file_changes.h"
#include "model/key_file_transforms.h"

namespace model {

// The flag state the switch starts from is checked in the rewrite's turn: a file that another
// user or program has switched meanwhile is not switched again (no second flag line).
void SwitchFlagLineTransform::eachLine(const std::string& line, LineWriter& out) {
    if (LineKind(line) == kFlagLine) {
        flagLineFound_ = true;
        if (newState_) out.abandon();
        return;  // every flag line is dropped
    }
    if (newState_ && !flagLineWritten_) {
        out.writeLine(FlagLine());
        flagLineWritten_ = true;
    }
    out.writeLine(line);
}

void SwitchFlagLineTransform::atEnd(LineWriter& out) {
    if (newState_ && !flagLineWritten_) out.writeLine(FlagLine());  // an empty key file
    if (!newState_ && !flagLineFound_) out.abandon();
}

RewriteOutcome SwitchFlagLine(const KeyFilePaths& paths, bool newState,
                              const RewriteSettings& settings) {
    SwitchFlagLineTransform transform(newState);
    return RewriteWith(paths, transform, settings);
}

// Whether the group exists is checked in the rewrite's turn, so that two users who create the
// same group at once get one group line and one refusal.
void AppendGroupTransform::eachLine(const std::string& line, LineWriter& out) {
    if (LineKind(line) == kGroupLine && GroupNumberOf(line) == number_) return out.abandon();
    out.writeLine(line);
}

void AppendGroupTransform::atEnd(LineWriter& out) {
    out.writeLine(SeparatorLine());
    out.writeLine(GroupLine(TwoDigits(number_)));
}

RewriteOutcome AppendGroup(const KeyFilePaths& paths, int number, const RewriteSettings& settings) {
    AppendGroupTransform transform(number);
    return RewriteWith(paths, transform, settings);
}

// A separator line is written or dropped once the line after it is known: it goes with the
// deleted group's line that follows it.
void DeleteGroupTransform::eachLine(const std::string& line, LineWriter& out) {
    if (LineKind(line) == kGroupLine) {
        walk_.visit(line);
        if (!walk_.inside()) {
            if (pendingSeparator_) out.writeLine(*pendingSeparator_);
            out.writeLine(line);
        }
        pendingSeparator_.reset();
        return;
    }
    // Not followed by a group line: the separator belongs where it stands. Of two separator
    // lines in a row, only the second can be the deleted group's.
    if (pendingSeparator_) {
        if (!walk_.inside()) out.writeLine(*pendingSeparator_);
        pendingSeparator_.reset();
    }
    if (LineKind(line) == kSeparatorLine)
        pendingSeparator_ = line;
    else if (!walk_.inside())
        out.writeLine(line);
}

// A separator line that is the last line of the file always stays.
void DeleteGroupTransform::atEnd(LineWriter& out) {
    if (pendingSeparator_) out.writeLine(*pendingSeparator_);
}

GroupDeletion DeleteGroup(const KeyFilePaths& paths, int number, const RewriteSettings& settings) {
    DeleteGroupTransform transform(number);
    GroupDeletion deletion{RewriteWith(paths, transform, settings), std::nullopt};
    if (deletion.outcome) deletion.fileDeleted = DeleteKeyFileIfEmpty(paths, settings.lockWaitMs);
    return deletion;
}

}  // namespace model
