#pragma once
// The driver's polled mouse model ("which buttons are held now, and where") from the
// terminal's press and release reports. Pure, so that the order of the states can be tested.
#include <cstdint>
#include <vector>

namespace platform {

struct MouseSnapshot {
    uint16_t buttons = 0;  // kLeftButton | kRightButton | kMiddleButton
    int column = 0;        // 0-based terminal column
    int screenRow = 1;     // 1-based screen row
};

// One report of the terminal: the buttons it says went down and came up, and where.
struct MouseReport {
    uint16_t pressed = 0, released = 0;
    int column = 0, screenRow = 1;
};

// The states a report leads through, in order, from the buttons held before it; the last is the
// state after it. When a press and its release reach the library in one read, it reports only
// the release: a button released that was not held is shown held first, so that a poll sees
// the press before the release.
std::vector<MouseSnapshot> MouseStatesAfter(uint16_t held, const MouseReport& report);

}  // namespace platform
