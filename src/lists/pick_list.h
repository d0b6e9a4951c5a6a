#pragma once
// The pick list: one scrolling selection window at a time.
#include <array>
#include <string>

#include "lists/list_lines.h"
#include "screen/screen_lib.h"

namespace lists {

inline constexpr int kPickListTabWidth = 8;

struct PickList {
    LineList lines;
    int slot = 0;
    int L = 0, T = 0, R = 0, B = 0, V = 0;
    ListNode* topNode = nullptr;
    int topLine = 1;
    ListNode* currentNode = nullptr;
    int currentLine = 1;
    int barRow = 1;
    int columnOffset = 1;
    bool mousePick = false;
};

using Titles = std::array<std::string, 5>;

void PickListOpen(screen::ScreenLib& s, PickList& p, int slot, int x, int y, int w, int h, int n,
                  const Titles& titles);
void PickListAdd(PickList& p, const std::string& text);
int PickListRun(screen::ScreenLib& s, PickList& p, bool& first, int& line, std::string& text);
void PickListClose(PickList& p);

}  // namespace lists
