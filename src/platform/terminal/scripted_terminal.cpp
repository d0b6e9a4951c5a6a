/*
 * Plays a queue of input steps back to the code under test. The builder calls append steps and
 * return the object so that they chain; keyPressed, readKey and mouseGetState look at the front of
 * the queue. Each query first runs passPauses, which advances the clock and runs actions until a
 * key or mouse step, or the end, is in front.
 */
#include "platform/terminal/scripted_terminal.h"

namespace platform {

ScriptedTerminal& ScriptedTerminal::key(uint8_t code) {
    script_.push_back({false, code, 0, 0, 0, 0, {}});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::extended(uint8_t scanCode) {
    // Two separate steps, so it takes two readKey calls to consume them.
    key(0);
    return key(scanCode);
}

ScriptedTerminal& ScriptedTerminal::type(const std::string& text) {
    for (char c : text) key(static_cast<uint8_t>(c));
    return *this;
}

ScriptedTerminal& ScriptedTerminal::mouse(uint16_t buttons, int column, int row) {
    script_.push_back({true, 0, buttons, column, row, 0, {}});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::click(int column, int row, uint16_t button) {
    mouse(button, column, row);
    return mouse(0, column, row);
}

ScriptedTerminal& ScriptedTerminal::pause(int milliseconds) {
    // A step with no time and no action would count as key 0, so zero and negative pauses add
    // nothing.
    if (milliseconds > 0) script_.push_back({false, 0, 0, 0, 0, milliseconds, {}});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::meanwhile(std::function<void()> action) {
    script_.push_back({false, 0, 0, 0, 0, 0, std::move(action)});
    return *this;
}

void ScriptedTerminal::passPauses() {
    while (!script_.empty() && (script_.front().pauseMs > 0 || script_.front().action)) {
        const Step step = std::move(script_.front());
        // The step leaves the queue before its action runs, so an action that queries this
        // terminal does not meet itself again.
        script_.pop_front();
        clockMs += step.pauseMs;
        if (step.action) step.action();
    }
}

std::string ScriptedTerminal::rowText(int row) const {
    std::string text;
    for (int c = 1; c <= kScreenColumns; ++c) text += static_cast<char>(charAt(c, row));
    return text;
}

bool ScriptedTerminal::keyPressed() {
    ++keyPolls;
    passPauses();
    if (script_.empty()) {
        // No key is waiting; a loop that only ever asks for one ends the test.
        if (++queriesAfterEnd_ > kQueriesAfterEnd) throw ScriptExhausted();
        return false;
    }
    // A mouse step in front hides the keys behind it until a mouse query or readKey removes it.
    return !script_.front().isMouse;
}

uint8_t ScriptedTerminal::readKey() {
    // Mouse steps that nobody asked for are dropped so that the keys behind them still come.
    for (passPauses(); !script_.empty() && script_.front().isMouse; passPauses())
        script_.pop_front();
    if (script_.empty()) throw ScriptExhausted();
    const uint8_t code = script_.front().key;
    script_.pop_front();
    return code;
}

uint16_t ScriptedTerminal::mouseGetState(int& pixelX, int& pixelY) {
    uint16_t buttons = 0;
    passPauses();
    if (!script_.empty() && script_.front().isMouse) {
        const Step step = script_.front();
        script_.pop_front();
        // Cell 10 becomes pixel 72. The position is kept, so later queries without a mouse step
        // repeat it with no buttons.
        lastPixelX_ = (step.column - 1) * 8;
        lastPixelY_ = (step.row - 1) * 8;
        buttons = step.buttons;
    } else if (script_.empty() && ++queriesAfterEnd_ > kQueriesAfterEnd) {
        throw ScriptExhausted();  // a loop that only ever asks the mouse
    }
    pixelX = lastPixelX_;
    pixelY = lastPixelY_;
    return buttons;
}

}  // namespace platform
