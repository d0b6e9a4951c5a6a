#pragma once
// The plain keys the screens act on, as the terminal reads them. An extended key reads as 0 and
// then its scan code (platform::scan).
#include <cstdint>

namespace screen::key {

inline constexpr uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27;

}  // namespace screen::key
