#pragma once
// What the terse start-up messages and the message lookup's marker texts mean, said in plain
// words for the standard error output once the terminal has been given back: what is missing
// and where; and, at the end of a run, the screen dumps it wrote. Each line starts with
// "keyedit: " and has no line end.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/host.h"
#include "program_values.h"
#include "screen/screen_lib.h"

namespace startup {

// After "SET KELVOR= !?".
std::string KelvorProblem(const platform::ProgramHost& host);
// After the message of a directory setting ("PATHLANGUAGE" ...) that a lookup did not find;
// resultCode is the lookup's.
std::string SettingProblem(const ProgramValues& values, const std::string& setting,
                           int16_t resultCode);
// After the message of a directory setting whose path the system cannot take whole.
std::string PathTooLongProblem(const std::string& setting, const std::string& directory);
// One line for each message file that cannot be opened (whose texts show as marker texts).
std::vector<std::string> MessageFileProblems(screen::ScreenLib& s);
// One line naming the screen dumps of the run (none when it wrote none): a dump leaves the
// screen as it was, so this is where the user learns their names.
std::vector<std::string> DumpsWritten(const screen::ScreenLib& s);
// Every line told when a run that got its screen ends, whatever ended it: the message files, the
// colour settings that could not be read, the dumps.
std::vector<std::string> EndOfRunLines(screen::ScreenLib& s);

}  // namespace startup
