/*
 * Turns one press and release report into the one or two button states that it leads through.
 */
#include "platform/mouse_events.h"

namespace platform {

std::vector<MouseSnapshot> MouseStatesAfter(uint16_t held, const MouseReport& report) {
    std::vector<MouseSnapshot> states;
    const auto at = [&](uint16_t buttons) {
        states.push_back({buttons, report.column, report.screenRow});
    };
    const auto down = static_cast<uint16_t>(held | report.pressed | report.released);
    // With nothing held, a release of button 1 gives 1, then 0; with 1 already held, just 0.
    if (down != held && report.released != 0) at(down);
    at(static_cast<uint16_t>(down & ~report.released));
    return states;
}

}  // namespace platform
