#pragma once
// The help viewer: topics of the help file <language dir><help base name>.hlp in a fixed window.
#include <string>

#include "lists/list_lines.h"
#include "screen/screen_lib.h"

namespace lists {

inline constexpr int kHelpRecordSize = 53;
inline constexpr int kHelpTabWidth = 8;

struct HelpList {
    LineList lines;
    int L = 0, T = 0, R = 0, B = 0, V = 0;
    ListNode* topNode = nullptr;
    int topLine = 1;
    ListNode* bottomNode = nullptr;
    int barRow = 1;
    int columnOffset = 1;
    ListNode* currentNode = nullptr;
};

void ShowHelp(screen::ScreenLib& s, HelpList& h, const std::string& name, int16_t number,
              bool nameFirst);
void HelpListOpen(HelpList& h, int L, int T, int R, int B);
void HelpListAdd(HelpList& h, const std::string& text);
int HelpListRun(screen::ScreenLib& s, HelpList& h, bool& first, int& line, std::string& text);
void HelpListClose(HelpList& h);

}  // namespace lists
