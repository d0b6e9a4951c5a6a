#pragma once
// Small pieces that every key file screen uses the same way.
#include <cstdint>
#include <optional>
#include <string>

#include "app.h"
#include "model/entry_values.h"

namespace keyfile {

// Shown when a key file rewrite did not take place: nothing was changed.
inline constexpr int16_t kRewriteNotDoneMessage = 670;

// A refused input: the numbered message in the message line and the alarm.
void Refuse(App& app, int16_t message);
// Runs the open pick list from its first line. True when a line was chosen: Enter or F10, which
// every list of these screens takes alike; line and text are then the chosen line's.
bool RunListChoice(App& app, int& line, std::string& text);
// Closes the pick list and its window slot, and gives the text window the whole screen again.
void CloseListWindow(App& app, int slot);

}  // namespace keyfile
