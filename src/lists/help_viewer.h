#pragma once
// The help viewer: topics of the help file <language dir><help base name>.hlp in a fixed window.
#include <cstdint>
#include <string>

#include "lists/list_view.h"
#include "screen/screen_lib.h"

namespace lists {

inline constexpr int kHelpTabWidth = 8;

struct HelpList : ListView {};

// The topic key: help base name + name + "." + number, or + number + "." + name.
std::string TopicKey(const std::string& baseName, const std::string& name, int16_t number,
                     bool nameFirst);
void ShowHelp(screen::ScreenLib& s, HelpList& h, const std::string& name, int16_t number,
              bool nameFirst);
void HelpListOpen(HelpList& h, int left, int top, int right, int bottom);
void HelpListAdd(HelpList& h, const std::string& text);
// Ends with Enter, Esc (the right button), Tab (an empty list) or Other: any other plain key.
ListAnswer HelpListRun(screen::ScreenLib& s, HelpList& h, ListStart start = ListStart::FirstLine);
void HelpListClose(HelpList& h);

}  // namespace lists
