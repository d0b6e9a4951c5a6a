#pragma once
// The command line every tool shares, read with getopt_long: -h/--help and -V/--version, the
// tool's own flags (long options without an argument, such as --ansi), and "--" to end the
// options. An unknown option gets one line on the standard error and the exit code 2.
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct ToolDescription {
    const char* name;                // "msgc"
    const char* usage;               // the usage lines, each ending with a line end
    const char* description;         // what --help says after the usage lines
    const char* flagHelp;            // the help lines of the tool's own flags ("" for none)
    const char* exitStatus;          // what the exit codes mean
    std::vector<const char*> flags;  // the tool's own long options, without "--"
};

struct ToolCommandLine {
    std::vector<std::string> operands;
    std::string flag;  // the last of the tool's own flags given, without "--"; empty: none
};

// The exit code when the tool must end at once (after --help, --version or an unknown
// option); nullopt when it goes on with commandLine filled in.
std::optional<int> ReadCommandLine(int argc, char** argv, const ToolDescription& tool,
                                   ToolCommandLine& commandLine);

// Wrong operands: the usage lines on the standard error; returns the exit code 2.
int UsageError(const ToolDescription& tool);

// The operands of a compiler: "compile SOURCE OUT" or "decompile IN SOURCE".
bool IsCompilerCommand(const std::vector<std::string>& operands);

}  // namespace tools
