#pragma once
// The screen dump: DUMP<n>.SCR in the installation directory, 4,000 bytes.
#include <cstdint>
#include <string>

#include "screen/screen_lib.h"

namespace screen {

inline constexpr int kDumpFileSize = 4000;

void DumpScreen(ScreenLib& s);
void ReadCell(ScreenLib& s, uint8_t& character, uint8_t& attribute, int column, int row);
std::string DumpFileName(const std::string& installationDirectory, int16_t number);

}  // namespace screen
