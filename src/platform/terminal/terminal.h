#pragma once
// What the program expects of the PC: a text screen (PcScreen), a keyboard that delivers PC key
// codes, a polled mouse driver and a speaker. The real terminal (ncursesw) and the scripted
// terminal of the tests both implement it.
#include <cstdint>
#include <string>

#include "platform/terminal/pc_screen.h"

namespace platform {

// Extended key scan codes (a key read as 0 followed by one of these).
namespace scan {
inline constexpr uint8_t F1 = 59, F10 = 68, ShiftF1 = 84, ShiftF10 = 93, CtrlF1 = 94, CtrlF2 = 95,
                         CtrlF3 = 96, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77,
                         End = 79, Down = 80, PgDn = 81, Insert = 82, Delete = 83, CtrlPrtSc = 114,
                         AltBackspace = 14, AltZ = 44;
// No PC key sends it: a typed character that code page 437 cannot hold (or only as the glyph
// of a control code, which would act as that control), so that a value field can refuse it.
inline constexpr uint8_t RefusedCharacter = 255;
}  // namespace scan

// Button bits of the mouse driver.
inline constexpr uint16_t kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;

class Terminal {
public:
    virtual ~Terminal() = default;

    PcScreen& screen() { return screen_; }
    const PcScreen& screen() const { return screen_; }

    // Keyboard. keyPressed first presents the visible page and the cursor, then tells whether a
    // key is waiting. A polling loop costs no CPU: when it asks (keyPressed or mouseGetState)
    // twice in a row and neither answer has news, the second waits until input, a resize or a
    // signal can change an answer. readKey waits for a key: an extended key reads as 0, and the
    // next readKey returns its scan code.
    virtual bool keyPressed() = 0;
    virtual uint8_t readKey() = 0;

    // Mouse driver services 0, 1, 2, 3 and 10. Positions are the driver's pixels: 8 x 8 per cell.
    virtual bool mouseReset() = 0;  // true when a mouse is present
    virtual void mouseShowCursor() = 0;
    virtual void mouseHideCursor() = 0;
    virtual uint16_t mouseGetState(int& pixelX, int& pixelY) = 0;
    virtual void mouseDefineTextCursor(uint16_t screenMask, uint16_t cursorMask) = 0;

    // Speaker.
    virtual void sound(int hertz) = 0;
    virtual void delay(int milliseconds) = 0;
    virtual void noSound() = 0;

    // Milliseconds from a fixed point of this run, never going back: how far apart two keys came.
    virtual int64_t monotonicMs() = 0;

    // A line written to the console outside the full-screen display (the start-up messages).
    virtual void writeConsoleLine(const std::string& text) = 0;
    // Gives the terminal back as it was found. Safe to call more than once.
    virtual void restore() = 0;

private:
    PcScreen screen_;
};

}  // namespace platform
