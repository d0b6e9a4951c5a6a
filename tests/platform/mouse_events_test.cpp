#include "platform/mouse_events.h"

#include <gtest/gtest.h>

#include "platform/terminal.h"

namespace {

using namespace platform;

std::vector<uint16_t> Buttons(const std::vector<MouseSnapshot>& states) {
    std::vector<uint16_t> buttons;
    for (const MouseSnapshot& s : states) buttons.push_back(s.buttons);
    return buttons;
}

TEST(MouseEvents, StatesFromPressesAndReleases) {
    using B = std::vector<uint16_t>;
    struct Case {
        uint16_t held, pressed, released;
        B states;
    };
    const uint16_t L = kLeftButton, R = kRightButton, M = kMiddleButton;
    const Case cases[] = {
        {0, L, 0, {L}},
        {L, 0, L, {0}},
        {0, 0, L, {L, 0}},  // press and release in one read: only the release is reported
        {0, 0, R, {R, 0}},
        {0, L, L, {L, 0}},
        {L, R, 0, {L | R}},
        {L, 0, M, {L | M, L}},
        {L | R, 0, R, {L}},
        {0, 0, 0, {0}},  // a motion: the position only
    };
    for (const Case& c : cases)
        EXPECT_EQ(Buttons(MouseStatesAfter(c.held, {c.pressed, c.released, 0, 1})), c.states)
            << c.held << " " << c.pressed << " " << c.released;
}

TEST(MouseEvents, EveryStateIsAtTheReportsPosition) {
    for (const MouseSnapshot& s : MouseStatesAfter(0, {0, kLeftButton, 29, 14})) {
        EXPECT_EQ(s.column, 29);
        EXPECT_EQ(s.screenRow, 14);
    }
}

}  // namespace
