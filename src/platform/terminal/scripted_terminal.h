#pragma once
// A terminal for tests: keys and mouse states come from a script, the clock does not really
// sleep, tones are recorded and every cell can be read. A key read when the script has run out
// throws ScriptExhausted at once, as does a long run of key or mouse queries past its end: a
// test never hangs, and one whose script ends too early fails instead of going on with keys it
// never gave.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"

namespace platform {

class ScriptExhausted : public std::runtime_error {
public:
    ScriptExhausted() : std::runtime_error("the terminal script ran out of input") {}
};

class ScriptedTerminal : public Terminal {
public:
    struct Tone {
        int hertz;  // 0: silence
        int startMs;
        bool operator==(const Tone&) const = default;
    };

    // Script steps, consumed in order.
    ScriptedTerminal& key(uint8_t code);              // a plain key (Enter 13, Esc 27, 'a', ...)
    ScriptedTerminal& extended(uint8_t scanCode);     // 0 followed by the scan code
    ScriptedTerminal& type(const std::string& text);  // one plain key per character
    // One answer of the mouse driver's state query (cell position, 1-based).
    ScriptedTerminal& mouse(uint16_t buttons, int column, int row);
    // A button held for one query and then released.
    ScriptedTerminal& click(int column, int row, uint16_t button = kLeftButton);
    // Time passing between the steps before and after it: the clock moves on when the next
    // key or mouse query reaches this step.
    ScriptedTerminal& pause(int milliseconds);
    // Something done to the program's state when the next key or mouse query reaches this step,
    // as another part of the program would have done it meanwhile.
    ScriptedTerminal& meanwhile(std::function<void()> action);

    bool scriptDone() const { return script_.empty(); }
    bool mousePresent = true;

    // Observations.
    std::vector<Tone> tones;
    int clockMs = 0;
    std::vector<std::string> consoleLines;
    int mouseShows = 0, mouseHides = 0;
    bool restored = false;
    int keyPolls = 0;
    std::string rowText(int row) const;  // the 80 characters of a screen row
    uint8_t charAt(int column, int row) const { return screen().charAt(column, row); }
    uint8_t attrAt(int column, int row) const { return screen().attrAt(column, row); }

    bool keyPressed() override;
    uint8_t readKey() override;
    bool mouseReset() override { return mousePresent; }
    void mouseShowCursor() override { ++mouseShows; }
    void mouseHideCursor() override { ++mouseHides; }
    uint16_t mouseGetState(int& pixelX, int& pixelY) override;
    void mouseDefineTextCursor(uint16_t, uint16_t) override {}
    void sound(int hertz) override { tones.push_back({hertz, clockMs}); }
    void delay(int milliseconds) override { clockMs += milliseconds; }
    void noSound() override { tones.push_back({0, clockMs}); }
    int64_t monotonicMs() override { return clockMs; }
    void writeConsoleLine(const std::string& text) override { consoleLines.push_back(text); }
    void restore() override { restored = true; }

private:
    struct Step {
        bool isMouse;
        uint8_t key;
        uint16_t buttons;
        int column, row;
        int pauseMs = 0;               // a pause: neither key nor mouse
        std::function<void()> action;  // done meanwhile: neither key nor mouse
    };
    // Key and mouse queries answered past the script's end before the loop that asks them is
    // taken for one that will never end.
    static constexpr int kQueriesAfterEnd = 1000;

    void passPauses();

    std::deque<Step> script_;
    int queriesAfterEnd_ = 0;
    int lastPixelX_ = 0, lastPixelY_ = 0;
};

}  // namespace platform
