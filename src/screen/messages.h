#pragma once
// Numbered texts from the program message file (UTILS.MSG) and the standard one (STANDARD.MSG).
#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen_lib.h"

namespace screen {

inline constexpr int kMessageRecordSize = 62;

void SetMessageFile(ScreenLib& s, const std::string& name);
void SetStandardMessageDirectory(ScreenLib& s, const std::string& directory);
std::string GetMessage(ScreenLib& s, int16_t n);
std::string GetStandardMessage(ScreenLib& s, int16_t n);

// The full names of the two message files that cannot be opened now (none before start-up has
// set them): the lookups in them answer with the not-found marker.
std::vector<std::string> MessageFilesNotFound(ScreenLib& s);

}  // namespace screen
