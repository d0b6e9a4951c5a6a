#include "screen/mouse.h"

namespace screen {

namespace {

// The driver's software text cursor: keep the character, clear blink and intensity, invert both
// colours.
constexpr uint16_t kScreenMask = 0x77FF, kCursorMask = 0x7700;
constexpr int kPixelsPerCell = 8;

}  // namespace

void MouseInit(ScreenLib& s, bool wanted) {
    s.mouse.inUse = false;
    if (!wanted || !s.term.mouseReset()) return;
    s.mouse.inUse = true;
    s.term.mouseDefineTextCursor(kScreenMask, kCursorMask);
}

void MouseShow(ScreenLib& s) {
    if (s.mouse.inUse) s.term.mouseShowCursor();
}

void MouseHide(ScreenLib& s) {
    if (s.mouse.inUse) s.term.mouseHideCursor();
}

uint16_t MouseState(ScreenLib& s, int& column, int& row) {
    if (!s.mouse.inUse) return 0;
    int pixelX = 0, pixelY = 0;
    const uint16_t buttons = s.term.mouseGetState(pixelX, pixelY);
    // Only while a button is down: a caller waiting for the release keeps the last held position.
    if (buttons != 0) {
        column = pixelX / kPixelsPerCell + 1;
        row = pixelY / kPixelsPerCell + 1;
    }
    return buttons;
}

}  // namespace screen
