#pragma once
// What the command line asks for before the program takes the terminal: a parameter that is
// exactly "--help" or "--version" is answered on the standard output; every other parameter
// belongs to the start-up sequence, which looks only for the no-mouse switch.
#include <string>
#include <vector>

namespace startup {

enum class CommandLineRequest { Run, Help, Version };

// The first "--help" or "--version" among the parameters decides; without either, Run.
CommandLineRequest RequestOf(const std::vector<std::string>& parameters);

std::string UsageText();
std::string VersionLine();

}  // namespace startup
