#pragma once
// The entry editor for the current group: mode 1 insert, 2 delete, 3 change.
#include "app.h"
#include "keyfile/entry_editor_state.h"
#include "keyfile/menu_forms.h"
#include "keyfile/model_names.h"

namespace keyfile {

// Runs the editor on the group of the current group number until the user leaves.
void EntryEditor(App& app, int mode);
// Pads the free field and the logo field to 8 characters and builds the preview line.
void PrepareEntryForm(EntryEditorState& state);
// Paints the form (window slot 4) and the preview line (window slot 6).
void PaintEntryForm(App& app, const EntryEditorState& state);

}  // namespace keyfile
