#pragma once
// The message line on row 25 and the alarm. Kept apart from the value prompt so that the help
// viewer can use them without reaching the form engine.
#include <string>

#include "screen/screen_lib.h"

namespace screen {

void ShowMessageLine(ScreenLib& s, const std::string& text);
// A message followed by the host's reason for it (an errno value), when there is one.
std::string WithReason(const std::string& message, int error);
void Alarm(ScreenLib& s);

}  // namespace screen
