#pragma once
// RunForm: the one input loop behind every menu, form and prompt.
#include <cstdint>
#include <string>

#include "screen/screen_lib.h"

namespace screen {

inline constexpr int kCancelled = -255;  // Esc, the right button, a key label with key 27
inline constexpr int kLeftByTab = -1;
inline constexpr int kCodeWidthKey = 252;
inline constexpr int kUndoKey = 253;  // Alt+Backspace or Alt+Z in a form without a value field
// The key of a key label that shows help as Ctrl+F1 does (its scan code); the form goes on.
inline constexpr uint16_t kHelpLabelKey = platform::scan::CtrlF1;

int RunForm(ScreenLib& s, int slot, int valueRow, int valueWidth, std::string& value,
            const std::string& mask, int helpNumber, const std::string& helpKey);

}  // namespace screen
