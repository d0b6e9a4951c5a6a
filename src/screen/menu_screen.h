#pragma once
// The loop behind every menu screen: paint the form, run it, act on its result. A screen is
// declared as data and its item actions; it defines its window slots before the loop and closes
// them after it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "screen/key_label_messages.h"
#include "screen/screen_lib.h"

namespace screen {

struct MenuScreen {
    int slot = 0;  // the window slot of the form
    int helpNumber = 0;
    int leaveItem = 0;  // ends the loop, as Esc does
    // Brings the screen's state into the form's shape before the mask is chosen; may be empty.
    std::function<void()> prepare = {};
    std::function<std::string()> enableMask = {};
    std::function<void()> paint = {};
    // The action of each item; an item without one does nothing.
    std::map<int, std::function<void()>> items = {};
    // The undo key's action; may be empty.
    std::function<void()> undo = {};
    // The key-label bar while the form runs.
    KeyLabelMessages keyLabels = {};
};

// The key labels of a menu: its function keys (a click chooses the item under the bar, as Enter
// does), help, the code width and undo from the left, Esc from the right.
KeyLabelMessages MenuKeyLabels(int16_t chooseMessage, int16_t escMessage);

// Repeats until the leave item or a cancelled form: prepare, choose the enable mask, paint, show
// the key labels, run the form (no value field), clear the message line, then act on the
// result. The code-width key cycles the width of the form's slot and of codeWidth and repaints.
// An item runs its action only when the mask enables it: Enter returns the item under the bar
// even when it is disabled, and the bar may stand where a run with another mask left it.
void RunMenuScreen(ScreenLib& s, int16_t& codeWidth, const MenuScreen& screen);

}  // namespace screen
