#pragma once
// Small pieces that every key file screen uses the same way.
#include <cstdint>
#include <optional>
#include <string>

#include "app.h"
#include "keyfile/model_names.h"
#include "model/entry_values.h"
#include "model/key_file.h"
#include "model/key_file_changes.h"
#include "screen/menu_screen.h"

namespace keyfile {

// A refused input: the numbered message in the message line and the alarm.
void Refuse(App& app, int16_t message);
// The same with the host's reason for it after the message, when there is one (error not 0).
void Refuse(App& app, int16_t message, int error);
// Refusals that several screens give: a typed number outside its range, and a character that a
// key file (or the field) cannot keep.
inline constexpr int16_t kNotAValidNumberMessage = 473, kCharacterNotKeptMessage = 672;
// The message of a change that the file's lines, as they are now, do not allow.
inline constexpr int16_t kChangedMeanwhileMessage = 675;
// Whether a key file is chosen: the current key file name is not empty.
bool KeyFileChosen(const App& app);
// The enable mask of a screen that works on the current key file: only its leave item while no
// key file is chosen (an undo took back the file's creation, or a deletion removed the emptied
// file), so that nothing is tried on a file that is gone.
screen::EnableMask KeyFileScreenMask(const App& app, const screen::EnableMask& mask, int leaveItem);
// The current key file and its temporary file.
KeyFilePaths KeyFilePathsOf(const App& app);
// The program's rewrites: its wait for another process's change and its file calls.
RewriteSettings RewriteSettingsOf(const App& app);
// Whether a change of the key file took place. One that did not changed nothing and is refused
// with the message that says why (abandonedMessage when the change found the file holding
// other lines than it was made for).
bool Changed(App& app, const RewriteOutcome& outcome,
             int16_t abandonedMessage = kChangedMeanwhileMessage);
// The value prompt of the key file screens, with the prompt texts of two messages. Returns
// whether the user gave an answer, which value then holds; after Esc or Tab value is as it was.
bool PromptForValue(App& app, std::string& value, int width, int16_t prompt1, int16_t prompt2);
// A line chosen from a pick list: its number and its text.
struct ListChoice {
    int line = 0;
    std::string text;
};
// Runs the open pick list from its first line. A line is chosen with Enter or F10, which every
// list of these screens takes alike.
std::optional<ListChoice> RunListChoice(App& app);
// Closes the pick list and its window slot, and gives the text window the whole screen again.
void CloseListWindow(App& app, int slot);

// The title of every key file form, centred on its title row 1.
inline constexpr int16_t kFormTitleMessage = 451;
// Defines the window of a one-window menu form: columns 3 to 76 from row 5, the title row and an
// item line for each of the form's items.
void DefineMenuWindow(App& app, int slot, const screen::MenuForm& form);
// The first steps of painting a one-window form: its window, its title and its item lines 1 to
// items cleared.
void DrawMenuWindow(App& app, int slot, int items);
// Paints the title screen anew with the program's title line: before a sub-screen opens, and
// behind a form that a sub-screen covered.
void RepaintTitleScreen(App& app);

}  // namespace keyfile
