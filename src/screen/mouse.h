#pragma once
// The mouse layer over the platform's polled mouse driver; does nothing when no mouse is used.
#include <cstdint>

#include "screen/screen_lib.h"

namespace screen {

void MouseInit(ScreenLib& s, bool wanted);
void MouseShow(ScreenLib& s);
void MouseHide(ScreenLib& s);
// Button bits (1 left, 2 right, 4 middle); column and row (1-based cells) are set only while a
// button is down.
uint16_t MouseState(ScreenLib& s, int& column, int& row);

}  // namespace screen
