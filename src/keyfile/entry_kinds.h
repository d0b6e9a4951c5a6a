#pragma once
// The entry kinds on the entry form: the main text loaded from and stored into an entry line,
// item 8 that edits it and item 5, the logo field. What each kind does is its row of the kind
// table (model/entry_kind_table.h).
#include <string>

#include "app.h"
#include "keyfile/entry_editor_state.h"
#include "keyfile/model_names.h"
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

// What the user did at a value prompt over a text that may be longer than the prompt shows.
enum class Answer { None, Unchanged, Changed };
// The value prompt over the first `width` characters of text. Unchanged: the user confirmed
// what the prompt showed, so the whole text stands, with what the prompt could not show;
// Changed: answer holds the new value; None: Esc or Tab.
Answer PromptOverText(App& app, const std::string& text, int width, int16_t prompt1,
                      int16_t prompt2, std::string& answer);

}  // namespace keyfile
