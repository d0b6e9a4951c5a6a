// The flag line and the groups of a key file.
#include <optional>

#include "model/entry_values.h"
#include "model/key_file_changes.h"

namespace model {

// The flag state the switch starts from is checked in the rewrite's turn: a file that another
// user or program has switched meanwhile is not switched again (no second flag line).
RewriteOutcome SwitchFlagLine(const KeyFilePaths& paths, bool newState,
                              const RewriteSettings& settings) {
    bool flagLineWritten = false, flagLineFound = false;
    return RewriteKeyFile(
        paths,
        [&](const std::string& line, LineWriter& out) {
            if (LineKind(line) == kFlagLine) {
                flagLineFound = true;
                if (newState) out.abandon();
                return;  // every flag line is dropped
            }
            if (newState && !flagLineWritten) {
                out.writeLine(FlagLine());
                flagLineWritten = true;
            }
            out.writeLine(line);
        },
        [&](LineWriter& out) {
            if (newState && !flagLineWritten) out.writeLine(FlagLine());  // an empty key file
            if (!newState && !flagLineFound) out.abandon();
        },
        settings);
}

// Whether the group exists is checked in the rewrite's turn, so that two users who create the
// same group at once get one group line and one refusal.
RewriteOutcome AppendGroup(const KeyFilePaths& paths, int number, const RewriteSettings& settings) {
    return RewriteKeyFile(
        paths,
        [&](const std::string& line, LineWriter& out) {
            if (LineKind(line) == kGroupLine && GroupNumberOf(line) == number) return out.abandon();
            out.writeLine(line);
        },
        [&](LineWriter& out) {
            out.writeLine(SeparatorLine());
            out.writeLine(GroupLine(TwoDigits(number)));
        },
        settings);
}

GroupDeletion DeleteGroup(const KeyFilePaths& paths, int number, const RewriteSettings& settings) {
    GroupWalk walk(number);
    // A separator line is written or dropped once the line after it is known: it goes with the
    // deleted group's line that follows it.
    std::optional<std::string> pendingSeparator;
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        if (LineKind(line) == kGroupLine) {
            walk.visit(line);
            if (!walk.inside()) {
                if (pendingSeparator) out.writeLine(*pendingSeparator);
                out.writeLine(line);
            }
            pendingSeparator.reset();
            return;
        }
        // Not followed by a group line: the separator belongs where it stands. Of two separator
        // lines in a row, only the second can be the deleted group's.
        if (pendingSeparator) {
            if (!walk.inside()) out.writeLine(*pendingSeparator);
            pendingSeparator.reset();
        }
        if (LineKind(line) == kSeparatorLine)
            pendingSeparator = line;
        else if (!walk.inside())
            out.writeLine(line);
    };
    // A separator line that is the last line of the file always stays.
    const auto atEnd = [&](LineWriter& out) {
        if (pendingSeparator) out.writeLine(*pendingSeparator);
    };
    GroupDeletion deletion{RewriteKeyFile(paths, eachLine, atEnd, settings), std::nullopt};
    if (deletion.outcome) deletion.fileDeleted = DeleteKeyFileIfEmpty(paths, settings.lockWaitMs);
    return deletion;
}

}  // namespace model
