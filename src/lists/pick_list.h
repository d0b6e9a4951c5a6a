#pragma once
// The pick list: one scrolling selection window at a time.
#include <array>
#include <cstdint>
#include <string>

#include "lists/list_lines.h"
#include "lists/type_ahead.h"
#include "screen/screen_lib.h"

namespace lists {

inline constexpr int kPickListTabWidth = 8;

struct PickList {
    LineList lines;
    int slot = 0;
    // The list area: columns L to R - 1, rows T to B - 1; V = B - T visible rows.
    int L = 0, T = 0, R = 0, B = 0, V = 0;
    ListNode* topNode = nullptr;
    int topLine = 1;
    ListNode* currentNode = nullptr;  // the line under the bar (current line)
    int currentLine = 1;
    int barRow = 1;
    int columnOffset = 1;
    bool mousePick = false;
    TypeAhead typeAhead;
};

using Titles = std::array<std::string, 5>;

void PickListOpen(screen::ScreenLib& s, PickList& p, int slot, int x, int y, int w, int h, int n,
                  const Titles& titles);
void PickListAdd(PickList& p, const std::string& text);
// Key codes: 13 Enter or a click on a line, 27 Esc / right button / empty list, 9 Tab, 59 to 68
// F1 to F10, 0 a plain key in the same pass as a click that ended the wait.
int PickListRun(screen::ScreenLib& s, PickList& p, bool& first, int& line, std::string& text);
void PickListClose(PickList& p);

// Writes the attribute byte of n cells of the visible page from (column, row) on, leaving the
// characters alone: the bars of the pick list and the help list.
void SetRowAttribute(screen::ScreenLib& s, int column, int row, int n, uint8_t attribute);

}  // namespace lists
