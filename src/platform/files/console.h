#pragma once
// The standard output and error of the process, for the lines written outside the full-screen
// display: the answers to --help and --version, and the plain explanations after the terminal
// has been given back.
#include <string>

namespace platform {

// Whether the whole text was written; false, with errno set, when it was not (a full disk).
bool WriteStandardOutput(const std::string& text);
void WriteStandardError(const std::string& text);

}  // namespace platform
