#pragma once
// The message line on row 25 and the alarm. Kept apart from the value prompt so that the help
// viewer can use them without reaching the form engine.
#include <string>

#include "screen/screen_lib.h"

namespace screen {

void ShowMessageLine(ScreenLib& s, const std::string& text);
void Alarm(ScreenLib& s);

}  // namespace screen
