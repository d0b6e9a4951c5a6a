#pragma once
// Window frames, scroll marks, title-row texts and item lines.
#include <cstdint>
#include <string>

#include "screen/screen_lib.h"

namespace screen {

inline constexpr uint8_t kUpperHalfBlock = 223, kLowerHalfBlock = 220, kFullBlock = 219,
                         kHorizontalLine = 196, kUpMark = 30, kDownMark = 31, kSubmenuArrow = 16,
                         kCheckMark = 251;
inline constexpr uint8_t kPopUpFrame = 0x7B, kPlainFrame = 0x7F, kShadow = 8;

void DrawFrame(ScreenLib& s, int x1, int y1, int x2, int y2, int separator, uint8_t attribute);
void DrawWindow(ScreenLib& s, int slot, bool popUp, const std::string& title);
void DrawScrollMarks(ScreenLib& s, int slot, bool active);
void DrawFieldText(ScreenLib& s, int slot, int row, bool centred, const std::string& text);
// The check states of DrawItemLine: check marks left alone, the first one blanked or shown.
inline constexpr int kCheckLeftAlone = 0, kCheckBlanked = 1, kCheckShown = 2;
inline int CheckState(bool marked) { return marked ? kCheckShown : kCheckBlanked; }
void DrawItemLine(ScreenLib& s, int slot, int n, const std::string& text, int checkState);
// A value in an item line, between the brackets that the form bar colours apart.
inline std::string Bracketed(const std::string& value) { return "[" + value + "]"; }
void ClearItemLine(ScreenLib& s, int slot, int n);

}  // namespace screen
