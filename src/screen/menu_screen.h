#pragma once
// The loop behind every menu screen: paint the form, run it, act on its result. A screen is
// declared as data and its item actions; it defines its window slots before the loop and closes
// them after it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "screen/form_engine.h"
#include "screen/key_label_messages.h"
#include "screen/screen_lib.h"

namespace screen {

// The help topics of a form's items under its help number: "0" for any disabled item (its
// character in the enable mask), then the keys of items 1 to 11, "1" to "9", "A", "B". A key
// enables its item in the enable mask.
inline constexpr std::string_view kItemTopics = "0123456789AB";
constexpr char ItemKey(int item) { return kItemTopics[static_cast<size_t>(item)]; }

// A menu form's declaration: its help number and how many items it has. The last item leaves
// the form, as Esc does.
struct MenuForm {
    int16_t helpNumber = 0;
    int items = 0;
    // Every help topic of the form's items.
    constexpr std::string_view helpTopics() const {
        return kItemTopics.substr(0, static_cast<size_t>(items) + 1);
    }
};

struct MenuScreen {
    int slot = 0;  // the window slot of the form
    MenuForm form = {};
    // Brings the screen's state into the form's shape before the mask is chosen; may be empty.
    std::function<void()> prepare = {};
    std::function<EnableMask()> enableMask = {};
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
