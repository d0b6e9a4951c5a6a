// Items 10 and 4 (mode 2) of the entry form: storing and deleting an entry line.
#include "keyfile/entry_kinds.h"
#include "keyfile/entry_operations.h"

namespace keyfile {
namespace {

using Step = GroupWalk::Step;

}  // namespace

char Marker(const EntryEditorState& state) {
    if (state.firstMark) return kFirstMark;
    return state.secondMark ? kSecondMark : kSeparator;
}

std::string NewEntryLine(const EntryEditorState& state) {
    return EntryLine(state.entryKind, Marker(state), state.entryCode, state.freeField,
                     state.logoField, StoredMainText(state), state.secondText);
}

// The entry table's slot of the entry number holds the line that stood at that position when
// the entries were listed (empty: there was none). A store or a deletion takes place only while
// the file still holds that line there, so that a line another user put in its place meanwhile
// is never overwritten; afterwards the slot holds what stands there now.
void StoreEntry(App& app, EntryEditorState& state) {
    const std::string newLine = NewEntryLine(state);
    std::string& slot = state.entryTable.slot[static_cast<size_t>(state.entryNumber)];
    GroupWalk walk(app.group.currentGroupNumber);
    int landedAt = 0;  // the new line's position in the group
    const auto appendToGroup = [&](LineWriter& out) {
        // The group has fewer entries than the entry number: the new line becomes its last one,
        // unless an entry was expected at that number.
        if (!slot.empty()) return out.abandon();
        out.writeLine(newLine);
        landedAt = walk.entryCounter() + 1;
        walk.leave();
    };
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        const bool wasInside = walk.inside();
        const Step step = walk.visit(line);
        if (landedAt == 0 && step == Step::Entry && walk.entryCounter() == state.entryNumber) {
            if (line != slot) return out.abandon();
            out.writeLine(newLine);
            if (state.mode == kInsertMode) out.writeLine(line);  // inserted before the old entry
            landedAt = state.entryNumber;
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
    if (!Rewrite(app, eachLine, atEnd)) return;
    slot = landedAt == state.entryNumber ? newLine : std::string();
}

void DeleteEntry(App& app, EntryEditorState& state) {
    const std::string& slot = state.entryTable.slot[static_cast<size_t>(state.entryNumber)];
    GroupWalk walk(app.group.currentGroupNumber);
    bool deleted = false;
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        if (walk.visit(line) == Step::Entry && walk.entryCounter() == state.entryNumber) {
            if (line != slot) return out.abandon();
            deleted = true;
            walk.leave();
            return;
        }
        out.writeLine(line);
    };
    const auto atEnd = [&](LineWriter& out) {
        if (!deleted) out.abandon();  // the entry is gone
    };
    if (!Rewrite(app, eachLine, atEnd)) return;
    ResetEntryEditorState(state);
}

}  // namespace keyfile
