// Item 3 of the group screen in mode 2: the deletion of the chosen group.
#include <optional>

#include "keyfile/group_operations.h"
#include "keyfile/screen_support.h"
#include "model/key_file.h"
#include "screen/message_line.h"

namespace keyfile {

void DeleteGroup(App& app) {
    GroupWalk walk(app.group.currentGroupNumber);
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
    if (!Rewrite(app, eachLine, atEnd)) return;
    app.group.groupText.clear();
    if (DeleteKeyFileIfEmpty(app.values, app.rewriteLockWaitMs))
        app.values.currentKeyFileName.clear();
}

}  // namespace keyfile
