#pragma once
// The title screen and the key-label bar on row 24.
#include <optional>
#include <string>

#include "screen/screen_lib.h"

namespace screen {

inline constexpr int kKeyLabelRow = 24;
extern const char kMakersNotice[];  // 27 characters

void ShowTitleScreen(ScreenLib& s, const std::string& title);
void CentreOnRow(ScreenLib& s, int row, const std::string& text);
void ShowKeyLabels(ScreenLib& s, const KeyLabelTable& table);
void ClearKeyLabels(ScreenLib& s);
// The key of the last label in use whose mouse range holds the column; nullopt when none.
std::optional<uint16_t> KeyLabelAt(const ScreenLib& s, int column);

}  // namespace screen
