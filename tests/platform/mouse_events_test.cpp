/*
 * Checks how mouse reports become the states a polling program sees. TrackMouse takes one report
 * with the buttons pressed and released and the place, returns the states it leads through in
 * order, and keeps in MouseTracking what the next report needs. One report can give two states, so
 * that a button pressed and released between two polls is still seen held once. Columns count from
 * 0 to 79 and rows from 1 to 25; places beyond are brought to the nearest edge.
 */
#include "platform/terminal/mouse_events.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/terminal.h"

namespace {

using namespace platform;

// Bits of one mask, so a state with two buttons held is their union.
constexpr uint16_t L = kLeftButton, R = kRightButton, M = kMiddleButton;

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
    // A release of a button not known to be held implies a press that was never reported: {0, 0,
    // L} gives L and then 0. With another button down that one stays throughout, so {L, 0, M}
    // gives L | M and then L.
    const Case
        cases
            [] =
                {
                    {0, L, 0, {L}},     {L, 0, L, {0}},
                    {0, 0, L, {L, 0}},  // press and release in one read: only the release is reported
                    {0, 0, R, {R, 0}},  {0, L, L, {L, 0}},
                    {L, R, 0, {L | R}}, {L, 0, M, {L | M, L}},
                    {L | R, 0, R, {L}}, {0, 0, 0, {0}},  // a motion: the position only
                };
    for (const Case& c : cases) {
        MouseTracking tracking;
        // The tracking starts at column 0, row 1, the top left cell, and the report is at the same
        // place, so the states differ in their buttons only.
        tracking.now = {c.held, 0, 1};
        EXPECT_EQ(Buttons(TrackMouse(tracking, {c.pressed, c.released, 0, 1})), c.states)
            << c.held << " " << c.pressed << " " << c.released;
        // The last state returned is also the one remembered; the next report starts from it.
        EXPECT_EQ(tracking.now.buttons, c.states.back());
    }
}

TEST(MouseEvents, EveryStateIsAtTheReportsPosition) {
    MouseTracking tracking;
    // A release without a known press gives two states, held and then up, and the place must be
    // right in both.
    for (const MouseSnapshot& s : TrackMouse(tracking, {0, kLeftButton, 29, 14})) {
        EXPECT_EQ(s.column, 29);
        EXPECT_EQ(s.screenRow, 14);
    }
}

struct Report {
    const char* kind;  // "press", "move", "release", "click" (press and release in one read)
    uint16_t button;
    int column, row;  // 0-based terminal column, screen row
};

// Every state the reports lead through, as "buttons column,row" with "-" for no button.
std::string Trace(const std::vector<Report>& reports) {
    // One tracking serves all the reports, so each is read in the light of those before it and
    // their order matters.
    MouseTracking tracking;
    std::string trace;
    for (const Report& r : reports) {
        const std::string kind = r.kind;
        // A "move" matches none of the kinds below and leaves both masks 0, whatever its button
        // says.
        MouseReport report{0, 0, r.column, r.row};
        if (kind == "press") report.pressed = r.button;
        // A click is passed as a release alone, with no press, because that is all that is
        // reported of it.
        if (kind == "release" || kind == "click") report.released = r.button;
        for (const MouseSnapshot& s : TrackMouse(tracking, report)) {
            std::string buttons;
            if (s.buttons & L) buttons += "L";
            if (s.buttons & R) buttons += "R";
            if (s.buttons & M) buttons += "M";
            if (buttons.empty()) buttons = "-";
            trace += (trace.empty() ? "" : " | ") + buttons + " " + std::to_string(s.column) + "," +
                     std::to_string(s.screenRow);
        }
    }
    return trace;
}

struct TraceCase {
    const char* what;
    std::vector<Report> reports;
    std::string trace;
};

// A poll that waits for the release sees the button held at the release's place last.
TEST(MouseEvents, TheLastPlaceHeldIsWhereTheButtonCameUp) {
    // A release at a new place first shows the button held there: pressed at 10,12 and released at
    // 10,8 gives "L 10,8" before "- 10,8". A program that follows a drag by the held states thus
    // ends at the right cell even if no motion was reported.
    const TraceCase cases[] = {
        {"press, motion, release",
         {{"press", L, 10, 12}, {"move", 0, 10, 11}, {"move", 0, 10, 10}, {"release", L, 10, 10}},
         "L 10,12 | L 10,11 | L 10,10 | - 10,10"},
        {"a release elsewhere without motion reports",
         {{"press", L, 10, 12}, {"release", L, 10, 8}},
         "L 10,12 | L 10,8 | - 10,8"},
        {"press and release in one read", {{"click", L, 10, 8}}, "L 10,8 | - 10,8"},
        {"a press, a motion and the release in one read",
         {{"move", 0, 4, 4}, {"release", L, 4, 4}},
         "- 4,4 | L 4,4 | - 4,4"},
        {"the right button dragged",
         {{"press", R, 5, 5}, {"move", 0, 6, 5}, {"release", R, 7, 5}},
         "R 5,5 | R 6,5 | R 7,5 | - 7,5"},
        {"a second button while the first is held",
         {{"press", L, 5, 5}, {"press", R, 6, 5}, {"release", L, 6, 5}, {"release", R, 6, 5}},
         "L 5,5 | LR 6,5 | R 6,5 | - 6,5"},
    };
    for (const TraceCase& c : cases) EXPECT_EQ(Trace(c.reports), c.trace) << c.what;
}

// Outside the screen's 80 x 25 cells (a larger terminal) the driver reports no press; a button
// held from the screen stops at its edge.
TEST(MouseEvents, OutsideTheScreenNothingIsPressed) {
    // Row 32 becomes 25 and column 80 becomes 79. A press outside gives a state without the
    // button, yet it has to be remembered: when that button comes up at 20,5 the trace has a
    // single "- 20,5", while an unknown press would give "L 20,5" first. A release outside of a
    // button not held gives one state as well. A button already held stays held while another is
    // pressed and released outside.
    const TraceCase cases[] = {
        {"a click below the screen",
         {{"press", L, 10, 32}, {"release", L, 10, 32}},
         "- 10,25 | - 10,25"},
        {"a click right of the screen",
         {{"press", L, 80, 5}, {"release", L, 80, 5}},
         "- 79,5 | - 79,5"},
        {"a click below the screen in one read", {{"click", L, 10, 26}}, "- 10,25"},
        {"the right button below the screen",
         {{"press", R, 10, 30}, {"release", R, 10, 30}},
         "- 10,25 | - 10,25"},
        {"pressed outside, released on the screen",
         {{"press", L, 90, 5}, {"move", 0, 20, 5}, {"release", L, 20, 5}},
         "- 79,5 | - 20,5 | - 20,5"},
        {"pressed on the screen, released below it",
         {{"press", L, 10, 20}, {"move", 0, 10, 31}, {"release", L, 10, 32}},
         "L 10,20 | L 10,25 | - 10,25"},
        {"pressed on the screen, released right of it",
         {{"press", L, 70, 8}, {"release", L, 95, 8}},
         "L 70,8 | L 79,8 | - 79,8"},
        {"the right button pressed outside while the left is held",
         {{"press", L, 5, 5}, {"press", R, 5, 40}, {"release", R, 5, 40}, {"release", L, 6, 6}},
         "L 5,5 | L 5,25 | L 5,25 | L 6,6 | - 6,6"},
        {"the last column and row are on the screen", {{"click", L, 79, 25}}, "L 79,25 | - 79,25"},
    };
    for (const TraceCase& c : cases) EXPECT_EQ(Trace(c.reports), c.trace) << c.what;
}

// The column counts from 0 and the row from 1, so 0,1 is the first cell and 79,25 the last, while
// row 0 and column 80 are already outside.
TEST(MouseEvents, OnScreenIsTheEightyByTwentyFiveCells) {
    EXPECT_TRUE(OnScreen(0, 1));
    EXPECT_TRUE(OnScreen(79, 25));
    EXPECT_FALSE(OnScreen(80, 1));
    EXPECT_FALSE(OnScreen(0, 26));
    EXPECT_FALSE(OnScreen(-1, 1));
    EXPECT_FALSE(OnScreen(0, 0));
}

}  // namespace
