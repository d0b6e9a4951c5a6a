#pragma once
// The eleven entry kinds: what the main text of an entry holds, how it is stored and how the
// user enters it (item 8 of the entry form), and the logo field (item 5).
#include <string>

#include "app.h"
#include "keyfile/entry_editor_state.h"

namespace keyfile {

// The message whose text describes the kind (500 to 510); 0 for a character that is no kind.
int KindMessage(char kind);

// Sets the main text (and for kinds L and P the list number or the two parts) from an entry line.
void LoadMainText(App& app, EntryEditorState& state, const std::string& line);
// The main text in its stored form, not yet padded.
std::string StoredMainText(const EntryEditorState& state);
// Item 5: the logo file choice.
void EditLogoField(App& app, EntryEditorState& state);
// Item 8, by kind.
void EditMainText(App& app, EntryEditorState& state);

// The escape form of kind A: characters 0 to 26, and "#" itself, as "#" followed by the
// character 96 codes higher. Decoding takes a "#" that is not the last character together with
// the next one.
std::string EscapeForm(const std::string& stored);
std::string DecodeEscapeForm(const std::string& edited);
// The text of the L list line with list number n (message 550 + n, or the first message from
// 551 on that begins with n).
std::string LListText(screen::ScreenLib& s, int n);

}  // namespace keyfile
