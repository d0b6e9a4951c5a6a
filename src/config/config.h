#pragma once
// The configuration file MORV.CFG in the installation directory, and the directory settings
// made usable: absolute, or anchored in the installation, network or project directory, always
// ending with "\".
#include <cstdint>
#include <string>
#include <vector>

#include "program_values.h"

namespace startup {

// Result codes of ReadConfigValue and ResolvePath.
inline constexpr int16_t kSettingFound = 0, kNoInstallationDirectory = 1, kNoConfigFile = 2,
                         kSettingMissing = 3;

// The configuration file as read at one moment: its lines, each cut at 120 characters.
struct ConfigFile {
    int16_t readResult = kNoInstallationDirectory;  // kSettingFound: the file was read
    std::vector<std::string> lines;
};
ConfigFile ReadConfigFile(const ProgramValues& values);

// One setting by name (letters in any case) in a reading of the file; empty unless the result
// code is kSettingFound. The start-up reads the file once and asks that reading for all its
// settings.
std::string ReadConfigValue(const ConfigFile& config, const std::string& name, int16_t& resultCode);
// The directory setting "PATH" + name, resolved; the result code is that of the lookup.
std::string ResolvePath(const ProgramValues& values, const ConfigFile& config,
                        const std::string& name, int16_t& resultCode);
// Sets the network and the project directory of values.
void ReadNetAndProjectPaths(ProgramValues& values, const ConfigFile& config);

bool BeginsWithIgnoringCase(const std::string& text, const std::string& pattern);
std::string RemoveQuotes(const std::string& text);

}  // namespace startup
