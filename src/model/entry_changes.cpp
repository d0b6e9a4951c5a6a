// The entries of a group: a store (insert or replace) and a deletion.
#include "model/key_file_changes.h"

namespace model {
namespace {

using Step = GroupWalk::Step;

}  // namespace

// A store or a deletion takes place only while the file still holds, at the entry number, the
// line that stood there when the entries were listed, so that a line another user put in its
// place meanwhile is never overwritten.
EntryStoring StoreEntry(const KeyFilePaths& paths, int group, int entryNumber, EntryStore how,
                        const std::string& newLine, const std::string& listedLine,
                        const RewriteSettings& settings) {
    GroupWalk walk(group);
    int landedAt = 0;  // the new line's position in the group
    const auto appendToGroup = [&](LineWriter& out) {
        // The group has fewer entries than the entry number: the new line becomes its last one,
        // unless an entry was expected at that number.
        if (!listedLine.empty()) return out.abandon();
        out.writeLine(newLine);
        landedAt = walk.entryCounter() + 1;
        walk.leave();
    };
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        const bool wasInside = walk.inside();
        const Step step = walk.visit(line);
        if (landedAt == 0 && step == Step::Entry && walk.entryCounter() == entryNumber) {
            if (line != listedLine) return out.abandon();
            out.writeLine(newLine);
            if (how == EntryStore::Insert) out.writeLine(line);  // inserted before the old entry
            landedAt = entryNumber;
            walk.leave();
            return;
        }
        // The group's entries end at a separator line, or at the next group's line where no
        // separator line stands before it.
        const bool groupEnds = step == Step::EndOfEntries || (wasInside && !walk.inside());
        if (landedAt == 0 && groupEnds) appendToGroup(out);
        out.writeLine(line);
    };
    const auto atEnd = [&](LineWriter& out) {
        if (landedAt != 0) return;
        if (!walk.inside()) return out.abandon();  // the group is gone
        appendToGroup(out);                        // the group is the last one of the file
    };
    EntryStoring storing{RewriteKeyFile(paths, eachLine, atEnd, settings)};
    if (storing.outcome) storing.landedAt = landedAt;
    return storing;
}

RewriteOutcome DeleteEntry(const KeyFilePaths& paths, int group, int entryNumber,
                           const std::string& listedLine, const RewriteSettings& settings) {
    GroupWalk walk(group);
    bool deleted = false;
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        if (walk.visit(line) == Step::Entry && walk.entryCounter() == entryNumber) {
            if (line != listedLine) return out.abandon();
            deleted = true;
            walk.leave();
            return;
        }
        out.writeLine(line);
    };
    const auto atEnd = [&](LineWriter& out) {
        if (!deleted) out.abandon();  // the entry is gone
    };
    return RewriteKeyFile(paths, eachLine, atEnd, settings);
}

}  // namespace model
