#pragma once
// The items of the entry form that read or change the key file: choosing the entry (item 1),
// storing it (item 10) and deleting it (item 4 in mode 2); and the field items.
#include <string>

#include "app.h"
#include "keyfile/entry_editor_state.h"
#include "keyfile/model_names.h"

namespace keyfile {

// Item 1: the entry list of the current group; in mode 1 also the line for a new entry number.
// In modes 2 and 3 the chosen entry is loaded.
void ChooseEntry(App& app, EntryEditorState& state);
// After the file changed under the form (an undo): the entry table as the file holds it, and in
// modes 2 and 3 the chosen entry loaded again (the form emptied when none stands at its number).
void ShowEntryAsTheFileHoldsIt(App& app, EntryEditorState& state);
// Loads the fields of an entry line into the form.
void LoadEntry(App& app, EntryEditorState& state, const std::string& line);
// Item 10: writes the entry line at the entry number (mode 1 inserts, mode 3 replaces).
void StoreEntry(App& app, EntryEditorState& state);
// Item 4 in mode 2: removes the entry at the entry number and resets the form.
void DeleteEntry(App& app, EntryEditorState& state);

// The entry line of the form: kind, marker, entry code, free field, logo field, stored main text
// and second text.
std::string NewEntryLine(const EntryEditorState& state);
char Marker(const EntryEditorState& state);

// Items 2, 3, 4 (modes 1 and 3), 6, 7 and 9.
void ChooseEntryKind(App& app, EntryEditorState& state);
void ChooseEntryCode(App& app, EntryEditorState& state);
void EditFreeField(App& app, EntryEditorState& state);
void SwitchFirstMark(EntryEditorState& state);
void SwitchSecondMark(EntryEditorState& state);
void EditSecondText(App& app, EntryEditorState& state);

}  // namespace keyfile
