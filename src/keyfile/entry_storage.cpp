// Items 10 and 4 (mode 2) of the entry form: storing and deleting an entry line.
#include "keyfile/entry_kinds.h"
#include "keyfile/entry_operations.h"
#include "keyfile/screen_support.h"
#include "keyfile/undo.h"
#include "model/entry_rules.h"

namespace keyfile {

char Marker(const EntryEditorState& state) { return MarkerOf(state.firstMark, state.secondMark); }

std::string NewEntryLine(const EntryEditorState& state) {
    return EntryLine(state.entryKind, Marker(state), state.entryCode, state.freeField,
                     state.logoField, StoredMainText(state), state.secondText);
}

// The entry table's slot of the entry number holds the line that stood at that position when
// the entries were listed (empty: there was none); the change takes place only while the file
// still holds it there. Afterwards the slot holds what stands there now.
void StoreEntry(App& app, EntryEditorState& state) {
    const std::string newLine = NewEntryLine(state);
    std::string& slot = state.entryTable.slot(state.entryNumber);
    const EntryStore how = state.mode == kInsertMode ? EntryStore::Insert : EntryStore::Replace;
    EntryStoring storing =
        model::StoreEntry(KeyFilePathsOf(app), app.group.currentGroupNumber, state.entryNumber, how,
                          newLine, slot, RewriteSettingsOf(app));
    if (!Changed(app, storing.outcome)) return;
    Remember(app, UndoEntry::Kind::Lines,
             how == EntryStore::Insert ? kUndoneEntryInsertion : kUndoneEntryStore,
             std::move(storing.outcome.changes));
    slot = storing.landedAt == state.entryNumber ? newLine : std::string();
}

void DeleteEntry(App& app, EntryEditorState& state) {
    const std::string& slot = state.entryTable.slot(state.entryNumber);
    RewriteOutcome outcome = model::DeleteEntry(KeyFilePathsOf(app), app.group.currentGroupNumber,
                                                state.entryNumber, slot, RewriteSettingsOf(app));
    if (!Changed(app, outcome)) return;
    Remember(app, UndoEntry::Kind::Lines, kUndoneEntryDeletion, std::move(outcome.changes));
    ResetEntryEditorState(state);
}

}  // namespace keyfile
