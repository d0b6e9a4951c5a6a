#pragma once
// The pick list: one scrolling selection window at a time.
#include <array>
#include <cstdint>
#include <string>

#include "lists/list_view.h"
#include "screen/screen_lib.h"

namespace lists {

inline constexpr int kPickListTabWidth = 8;

struct PickList : ListView {
    int slot = 0;
    bool mousePick = false;
};

using Titles = std::array<std::string, 5>;

void PickListOpen(screen::ScreenLib& s, PickList& p, int slot, int x, int y, int w, int h, int n,
                  const Titles& titles);
void PickListAdd(PickList& p, const std::string& text);
// Ends with Enter or a click on a line, Esc (the right button, an empty list), Tab, F1 to F10, or
// Other: a plain key in the same pass as a click that ended the wait.
ListAnswer PickListRun(screen::ScreenLib& s, PickList& p, ListStart start = ListStart::FirstLine);
void PickListClose(PickList& p);

}  // namespace lists
