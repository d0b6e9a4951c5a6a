#pragma once
// Text from outside the program (a file name, a path from the configuration file, a message or
// help text) as every program shows it in its lines on the standard error or output, where a
// terminal would act on a control character: such a byte never reaches the terminal as it is.
#include <string>
#include <string_view>

namespace platform {

// The text with each control character (bytes 0 to 31 and 127, and the C1 controls U+0080 to
// U+009F that a terminal may also take for the start of a sequence) and each byte that is not
// part of a valid UTF-8 character written as "\xHH"; every other character as it stands.
std::string ShownText(std::string_view text);

// A DOS path as this machine writes it: "/" for "\", a drive prefix for the root, no doubled
// and no trailing "/"; the names keep the case they were written in. Shown as ShownText shows it.
std::string ShownDosPath(std::string_view dosPath);

}  // namespace platform
