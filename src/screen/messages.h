#pragma once
// Numbered texts from the program message file (UTILS.MSG) and the standard one (STANDARD.MSG).
#include <cstdint>
#include <string>

#include "screen/screen_lib.h"

namespace screen {

inline constexpr int kMessageRecordSize = 62;

void SetMessageFile(ScreenLib& s, const std::string& name);
void SetStandardMessageDirectory(ScreenLib& s, const std::string& directory);
std::string GetMessage(ScreenLib& s, int16_t n);
std::string GetStandardMessage(ScreenLib& s, int16_t n);

}  // namespace screen
