// Items 10 and 4 (mode 2) of the entry form: storing and deleting an entry line.
#include "keyfile/entry_kinds.h"
#include "keyfile/entry_operations.h"

namespace keyfile {
namespace {

// A rewrite that did not take place, or that found no place for its change (the group or the
// entry is no longer in the file), changed nothing.
void ReportUnchanged(App& app) { Refuse(app, kRewriteNotDoneMessage); }

}  // namespace

char Marker(const EntryEditorState& state) {
    if (state.firstMark) return kFirstMark;
    return state.secondMark ? kSecondMark : kSeparator;
}

std::string NewEntryLine(const EntryEditorState& state) {
    return EntryLine(state.entryKind, Marker(state), state.entryCode, state.freeField,
                     state.logoField, StoredMainText(state), state.secondText);
}

void StoreEntry(App& app, EntryEditorState& state) {
    const std::string newLine = NewEntryLine(state);
    state.entryTable.slot[static_cast<size_t>(state.entryNumber)] = newLine;
    GroupWalk walk(app.group.currentGroupNumber);
    bool written = false;
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        const GroupWalk::Step step = walk.visit(line);
        if (!written && step == GroupWalk::Step::Entry && walk.entryCounter() == state.entryNumber) {
            out.writeLine(newLine);
            if (state.mode == kInsertMode) out.writeLine(line);  // inserted before the old entry
            written = true;
            walk.leave();
            return;
        }
        if (!written && step == GroupWalk::Step::EndOfEntries) {
            // The group has fewer entries: the new line becomes its last one.
            out.writeLine(newLine);
            out.writeLine(line);
            written = true;
            walk.leave();
            return;
        }
        out.writeLine(line);
    };
    const auto atEnd = [&](LineWriter& out) {
        if (written || !walk.inside()) return;
        out.writeLine(newLine);  // the group is the last one of the file
        written = true;
    };
    if (!RewriteKeyFile(app.values, eachLine, atEnd) || !written) ReportUnchanged(app);
}

void DeleteEntry(App& app, EntryEditorState& state) {
    GroupWalk walk(app.group.currentGroupNumber);
    bool deleted = false;
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        if (walk.visit(line) == GroupWalk::Step::Entry && walk.entryCounter() == state.entryNumber) {
            deleted = true;
            walk.leave();
            return;
        }
        out.writeLine(line);
    };
    if (!RewriteKeyFile(app.values, eachLine) || !deleted) {
        ReportUnchanged(app);
        return;
    }
    ResetEntryEditorState(state);
}

}  // namespace keyfile
