/*
 * Turns press and release reports into the button states a polling program sees. TrackMouse first
 * drops what belongs to presses outside the screen, then clamps the position and returns one or
 * two states. Reports must come in order, since each is judged against the tracking the last one
 * left.
 */
#include "platform/terminal/mouse_events.h"

#include <algorithm>

#include "platform/terminal/pc_screen.h"

namespace platform {

bool MouseSuitsTerminal(const std::optional<std::string>& screenSession,
                        const std::optional<std::string>& mouseWish) {
    if (mouseWish && !mouseWish->empty() && *mouseWish != "0") return true;
    return !screenSession || screenSession->empty();
}

bool OnScreen(int column, int screenRow) {
    return column >= 0 && column < kScreenColumns && screenRow >= 1 && screenRow <= kScreenRows;
}

std::vector<MouseSnapshot> TrackMouse(MouseTracking& tracking, const MouseReport& report) {
    const uint16_t held = tracking.now.buttons;
    const bool onScreen = OnScreen(report.column, report.screenRow);
    if (!onScreen) tracking.offScreen |= report.pressed & ~held;
    const auto pressed = static_cast<uint16_t>(report.pressed & ~tracking.offScreen);
    auto released = static_cast<uint16_t>(report.released & ~tracking.offScreen);
    // Outside the screen a press reported as its release alone was outside, too.
    if (!onScreen) released &= held;
    // Cleared only after the masking above; any earlier, the release of an outside press would
    // show.
    tracking.offScreen &= static_cast<uint16_t>(~report.released);

    const int column = std::clamp(report.column, 0, kScreenColumns - 1);
    const int row = std::clamp(report.screenRow, 1, kScreenRows);
    const auto down = static_cast<uint16_t>(held | pressed | released);
    const bool moved = column != tracking.now.column || row != tracking.now.screenRow;
    std::vector<MouseSnapshot> states;
    // With nothing held, a lone release gives two states, down then up; for a button already held
    // at this place, only up.
    if (released != 0 && (down != held || moved)) states.push_back({down, column, row});
    states.push_back({static_cast<uint16_t>(down & ~released), column, row});
    tracking.now = states.back();
    return states;
}

}  // namespace platform
