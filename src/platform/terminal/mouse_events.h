#pragma once
// The driver's polled mouse model ("which buttons are held now, and where") from the
// terminal's press, motion and release reports. Pure, so that the order of the states can be
// tested.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct MouseSnapshot {
    uint16_t buttons = 0;  // kLeftButton | kRightButton | kMiddleButton
    int column = 0;        // 0-based terminal column
    int screenRow = 1;     // 1-based screen row
};

// One report of the terminal: the buttons it says went down and came up, and where (a motion
// report has neither). The row is the screen row the terminal row shows (see ScreenRowOf); on
// a terminal larger than the screen it may lie below row 25, and the column right of it.
struct MouseReport {
    uint16_t pressed = 0, released = 0;
    int column = 0, screenRow = 1;
};

// Whether the terminal's mouse reports may be asked for. GNU screen (which names its session
// in STY) holds a lone Esc back while any mouse mode is on, until the next key arrives, and Esc
// is how every screen is left; there the mouse stays off unless KEYEDIT_MOUSE asks for it (any
// value but empty or "0").
bool MouseSuitsTerminal(const std::optional<std::string>& screenSession,
                        const std::optional<std::string>& mouseWish);

// Whether a terminal cell shows one of the screen's cells.
bool OnScreen(int column, int screenRow);

// What the terminal layer keeps between reports.
struct MouseTracking {
    MouseSnapshot now;       // the state after the last report
    uint16_t offScreen = 0;  // buttons pressed outside the screen, until their release
};

// The states a report leads through, in order; the last is the state after it, which also
// becomes tracking.now.
//
// The PC's driver knew nothing outside the screen's cells: a press there, and everything of
// that button until its release, is not reported; a button held from the screen is seen at
// the nearest cell of the screen, as the driver's pointer stops at the screen's edge.
//
// A release is shown held at its own place first when that place is new: the button was held
// there, though no motion was reported (a terminal without motion reports, or press and
// release in one read, which the curses library reports as the release alone — then the press
// must be seen before the release, too).
std::vector<MouseSnapshot> TrackMouse(MouseTracking& tracking, const MouseReport& report);

}  // namespace platform
