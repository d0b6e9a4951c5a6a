#pragma once
// The menu forms of the key file screens, one row each: the form's help number and how many
// items it has (the last one leaves the form). What checks every form takes kMenuForms.
#include <array>

#include "screen/menu_screen.h"

namespace keyfile {

inline constexpr screen::MenuForm kMainMenuForm{.helpNumber = 1, .items = 7};
inline constexpr screen::MenuForm kGroupForm{.helpNumber = 3, .items = 6};
inline constexpr screen::MenuForm kEntryForm{.helpNumber = 4, .items = 11};
inline constexpr screen::MenuForm kCodeLineForm{.helpNumber = 5, .items = 5};

inline constexpr std::array kMenuForms{kMainMenuForm, kGroupForm, kEntryForm, kCodeLineForm};

}  // namespace keyfile
