// The entries of a group: a store (insert or replace) and a deletion.
#include "model/key_file_changes.h"
#include "model/key_file_transforms.h"

namespace model {
namespace {

using Step = GroupWalk::Step;

}  // namespace

// A store or a deletion takes place only while the file still holds, at the entry number, the
// line that stood there when the entries were listed, so that a line another user put in its
// place meanwhile is never overwritten.
void StoreEntryTransform::appendToGroup(LineWriter& out) {
    // The group has fewer entries than the entry number: the new line becomes its last one,
    // unless an entry was expected at that number.
    if (expectsEntry()) return out.abandon();
    out.writeLine(newLine_);
    landedAt_ = walk_.entryCounter() + 1;
    walk_.leave();
}

void StoreEntryTransform::eachLine(const std::string& line, LineWriter& out) {
    const bool wasInside = walk_.inside();
    const Step step = walk_.visit(line);
    if (landedAt_ == 0 && step == Step::Entry && walk_.entryCounter() == entryNumber_) {
        if (listedLine_ && line != *listedLine_) return out.abandon();
        out.writeLine(newLine_);
        if (how_ == EntryStore::Insert) out.writeLine(line);  // inserted before the old entry
        landedAt_ = entryNumber_;
        walk_.leave();
        return;
    }
    // The group's entries end at a separator line, or at the next group's line where no
    // separator line stands before it.
    const bool groupEnds = step == Step::EndOfEntries || (wasInside && !walk_.inside());
    if (landedAt_ == 0 && groupEnds) appendToGroup(out);
    out.writeLine(line);
}

void StoreEntryTransform::atEnd(LineWriter& out) {
    if (landedAt_ != 0) return;
    if (!walk_.inside()) return out.abandon();  // the group is gone
    appendToGroup(out);                         // the group is the last one of the file
}

EntryStoring StoreEntry(const KeyFilePaths& paths, int group, int entryNumber, EntryStore how,
                        const std::string& newLine, const std::string& listedLine,
                        const RewriteSettings& settings) {
    StoreEntryTransform transform(group, entryNumber, how, newLine, listedLine);
    EntryStoring storing{RewriteWith(paths, transform, settings)};
    if (storing.outcome) storing.landedAt = transform.landedAt();
    return storing;
}

void DeleteEntryTransform::eachLine(const std::string& line, LineWriter& out) {
    if (walk_.visit(line) == Step::Entry && walk_.entryCounter() == entryNumber_) {
        if (listedLine_ && line != *listedLine_) return out.abandon();
        deleted_ = true;
        walk_.leave();
        return;
    }
    out.writeLine(line);
}

void DeleteEntryTransform::atEnd(LineWriter& out) {
    if (!deleted_) out.abandon();  // the entry is gone
}

RewriteOutcome DeleteEntry(const KeyFilePaths& paths, int group, int entryNumber,
                           const std::string& listedLine, const RewriteSettings& settings) {
    DeleteEntryTransform transform(group, entryNumber, listedLine);
    return RewriteWith(paths, transform, settings);
}

}  // namespace model
