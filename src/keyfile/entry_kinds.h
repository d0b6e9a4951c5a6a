#pragma once
// The eleven entry kinds: what the main text of an entry holds, how it is stored and how the
// user enters it (item 8 of the entry form), and the logo field (item 5).
#include <string>

#include "app.h"
#include "keyfile/entry_editor_state.h"
#include "model/entry_values.h"

namespace keyfile {

// Sets the main text (and for kinds L and P the list number or the two parts) from an entry line.
void LoadMainText(App& app, EntryEditorState& state, const std::string& line);
// The main text in its stored form, not yet padded.
std::string StoredMainText(const EntryEditorState& state);
// Item 5: the logo file choice.
void EditLogoField(App& app, EntryEditorState& state);
// Item 8, by kind.
void EditMainText(App& app, EntryEditorState& state);

}  // namespace keyfile
