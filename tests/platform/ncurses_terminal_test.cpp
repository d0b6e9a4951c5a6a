// The real terminal on a pseudo-terminal: what it sends at the start and at the end, and the
// size notice.
#include "platform/terminal/ncurses_terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/terminal/pc_screen.h"
#include "pseudo_terminal.h"

namespace {

using platform::NcursesTerminal;
using Environment = std::map<std::string, std::optional<std::string>>;

struct Sent {
    std::string atStart, atEnd;
};

// The terminal started (a first presentation, with the mouse asked for as start-up does) and
// then given back.
Sent RunTerminal(const Environment& environment, bool* mousePresent = nullptr) {
    // Declared outside the inner block, so that it outlives the terminal object that uses it.
    ptytest::PseudoTerminal pty(environment);
    Sent sent;
    {
        NcursesTerminal terminal;
        const bool mouse = terminal.mouseReset();
        if (mousePresent) *mousePresent = mouse;
        // Typed ahead so that keyPressed has input waiting; its result is ignored, as the call is
        // made for the output it brings about.
        pty.type("a");
        terminal.keyPressed();
        // Taken before restore, or the start's sequences would turn up in atEnd, where the tests
        // require some of them to be absent.
        sent.atStart = pty.takeOutput();
        terminal.restore();
        sent.atEnd = pty.takeOutput();
    }
    return sent;
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(NcursesTerminal, AnXtermSendsAltKeysWithEscForTheRunAndGetsItsOwnSettingBack) {
    for (const std::string term : {"xterm-256color", "xterm"}) {
        // GNU screen sets STY in its sessions; ruling it out here keeps the result the same when
        // the tests themselves run inside one.
        const Sent sent = RunTerminal({{"TERM", term}, {"STY", std::nullopt}});
        // The user's setting is saved before it is changed, and restored, not switched off.
        EXPECT_TRUE(Holds(sent.atStart, "\033[?1036s\033[?1036h")) << term;
        EXPECT_FALSE(Holds(sent.atStart, "\033[?1036r")) << term;
        EXPECT_TRUE(Holds(sent.atEnd, "\033[?1036r")) << term;
        EXPECT_FALSE(Holds(sent.atEnd, "\033[?1036h")) << term;
        EXPECT_FALSE(Holds(sent.atEnd, "\033[?1036l")) << term;
    }
}

TEST(NcursesTerminal, OtherTerminalsAreNotSentXtermsMetaMode) {
    for (const std::string term : {"screen-256color", "tmux-256color", "linux", "vt100"}) {
        const Sent sent = RunTerminal({{"TERM", term}, {"STY", std::nullopt}});
        // The bare number covers saving, setting, resetting and restoring the mode, at the start
        // as well as at the end.
        EXPECT_FALSE(Holds(sent.atStart + sent.atEnd, "1036")) << term;
    }
}

// GNU screen holds a lone Esc back while any mouse mode is on.
TEST(NcursesTerminal, UnderGnuScreenTheMouseStaysOffUnlessAskedFor) {
    struct Case {
        std::optional<std::string> screenSession, mouseWish;
        bool mouse;
    };
    // An empty STY counts as no session and leaves the mouse on. Within a session only the wish
    // "1" turns it on; "0", an empty wish and none at all keep it off.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true}, {"1234.pts-0.host", std::nullopt, false},
        {"1234.pts-0.host", "1", true},     {"1234.pts-0.host", "0", false},
        {"1234.pts-0.host", "", false},     {"", std::nullopt, true},
    };
    for (const Case& c : cases) {
        bool mouse = false;
        const Sent sent = RunTerminal(
            {{"TERM", "xterm-256color"}, {"STY", c.screenSession}, {"KEYEDIT_MOUSE", c.mouseWish}},
            &mouse);
        const std::string label = c.screenSession.value_or("-") + "/" + c.mouseWish.value_or("-");
        EXPECT_EQ(mouse, c.mouse) << label;
        EXPECT_EQ(Holds(sent.atStart, "\033[?1002h"), c.mouse) << label;
        // Sought without its prefix, because a terminal description may set this mode together
        // with another in one sequence, such as ESC [?1006;1000h.
        EXPECT_EQ(Holds(sent.atStart, "1000h"), c.mouse) << label;
    }
}

// A screen's polling loop asks for a key and for the mouse in turn, and the terminal sleeps when
// a question finds nothing new twice in a row. A key that arrives just before a mouse question
// (the user answers a frame as soon as it shows) is taken in by it: that question must not
// sleep, or the key waits for whatever input comes next.
TEST(NcursesTerminal, AKeyTakenInByAMouseQuestionIsNotSleptOver) {
    ptytest::PseudoTerminal pty({{"TERM", "xterm-256color"}, {"STY", std::nullopt}});
    NcursesTerminal terminal;
    ASSERT_TRUE(terminal.mouseReset());
    EXPECT_FALSE(terminal.keyPressed());
    pty.takeOutput();
    pty.type("a");
    // Should the mouse question sleep, this wakes it with a second key, late.
    std::mutex mutex;
    std::condition_variable answeredOrLate;
    bool answered = false, woken = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (answeredOrLate.wait_for(lock, std::chrono::seconds(10), [&] { return answered; }))
            return;
        woken = true;
        EXPECT_EQ(write(pty.master(), "b", 1), 1);
    });
    int x = 0, y = 0;
    EXPECT_EQ(terminal.mouseGetState(x, y), 0);
    {
        const std::lock_guard lock(mutex);
        answered = true;
    }
    answeredOrLate.notify_one();
    watchdog.join();
    EXPECT_FALSE(woken) << "the mouse question slept with a key waiting";
    ASSERT_TRUE(terminal.keyPressed());
    EXPECT_EQ(terminal.readKey(), 'a');
    terminal.restore();
}

TEST(NcursesTerminal, TheSizeNoticeFitsEveryTooSmallSize) {
    for (int columns = 1; columns <= 100; ++columns) {
        for (int rows = 1; rows <= 30; ++rows) {
            // From 80 x 24 upwards no notice is needed, so those sizes are left out.
            if (columns >= 80 && rows >= 24) continue;
            const std::vector<std::string> lines = platform::SizeNotice(columns, rows);
            // Without this check an empty notice would pass, as the loop below would have nothing
            // to look at.
            ASSERT_FALSE(lines.empty()) << columns << " x " << rows;
            EXPECT_LE(static_cast<int>(lines.size()), rows) << columns << " x " << rows;
            for (const std::string& line : lines) {
                EXPECT_FALSE(line.empty()) << columns << " x " << rows;
                EXPECT_LE(static_cast<int>(line.size()), columns) << columns << " x " << rows;
            }
        }
    }
}

// Puts one space at each line break, so the expected texts do not depend on where the notice
// wraps. A word cut in two would show a space inside it.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

TEST(NcursesTerminal, TheSizeNoticeSaysAsMuchAsTheSizeHolds) {
    EXPECT_EQ(Joined(platform::SizeNotice(60, 20)),
              "keyedit needs a terminal of at least 80 x 24 characters; this one has 60 x 20. "
              "Please make it larger.");
    // 20 x 5 is too small for that, yet still asks to make it larger and says why.
    const std::string small = Joined(platform::SizeNotice(20, 5));
    // Only the parts that matter are fixed at this size, leaving the rest of the wording open.
    EXPECT_TRUE(Holds(small, "Please make it larger.")) << small;
    EXPECT_TRUE(Holds(small, "80 x 24")) << small;
    EXPECT_TRUE(Holds(small, "20 x 5")) << small;
    // This text has exactly 14 characters and fills the single row; at 5 columns only the form
    // without spaces fits, and at 1 x 1 just its first character.
    EXPECT_EQ(Joined(platform::SizeNotice(14, 1)), "80 x 24 needed");
    EXPECT_EQ(Joined(platform::SizeNotice(5, 1)), "80x24");
    EXPECT_EQ(Joined(platform::SizeNotice(1, 1)), "8");
    // Compared line by line, since the five characters of "80x24" are cut into pieces of at most
    // two and Joined would hide where.
    EXPECT_EQ(platform::SizeNotice(2, 3), (std::vector<std::string>{"80", "x2", "4"}));
}

}  // namespace
