#pragma once
// The command line every tool shares, read with getopt_long: -h/--help and -V/--version, the
// tool's own options (long, with an optional short form, with or without a value), and "--" to
// end the options. An unknown option, or one without its value, gets one line on the standard
// error and the exit code 2. A repeated option counts with its last value.
//
// The files its operands name: "-" is the standard input (or output). A file that cannot be read
// or written gets one line on the standard error with the system's reason, such as
// "msgc: cannot read X.txt: No such file or directory".
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tools {

// The exit codes of every tool, in keeping with keyedit's own (0 normal end, 1 a start-up
// message about the installation, 2 a fatal error): 0 done; 1 the input was read and is at
// fault (refused, not of its kind, findings); 2 the tool could not do its work (a file could not
// be read or written, a refused command line).
inline constexpr int kExitDone = 0, kExitRefused = 1, kExitTrouble = 2;

struct ToolOption {
    const char* name;         // the long option, without "--"
    char letter = 0;          // its short form; 0: none
    bool takesValue = false;  // "--installation DIR"
};

struct ToolDescription {
    const char* name;                 // "msgc"
    const char* usage;                // the usage lines, each ending with a line end
    const char* description;          // what --help says after the usage lines
    const char* optionHelp;           // the help lines of the tool's own options ("" for none)
    const char* exitStatus;           // what the exit codes mean
    std::vector<ToolOption> options;  // the tool's own
    // Whether options may also follow operands ("keycheck A.KEY --json"); else the first operand
    // ends them, as POSIX has it.
    bool optionsAmongOperands = false;
};

struct ToolCommandLine {
    std::vector<std::string> operands;
    // The tool's own options in the order given: name and value ("" for one without).
    std::vector<std::pair<std::string, std::string>> options;
    // The value of the last of the named option given; nullopt when it was not given.
    std::optional<std::string> last(const std::string& name) const;
};

// The exit code when the tool must end at once (after --help, --version or a refused option);
// nullopt when it goes on with commandLine filled in.
std::optional<int> ReadCommandLine(int argc, char** argv, const ToolDescription& tool,
                                   ToolCommandLine& commandLine);

// Wrong operands: the usage lines on the standard error; returns the exit code 2.
int UsageError(const ToolDescription& tool);

// The name that stands for a file operand in messages: "<stdin>" or "<stdout>" for "-".
std::string InputName(const std::string& operand);
std::string OutputName(const std::string& operand);
// The whole of the file (the standard input for "-"); false, with the errno, when it cannot be
// read.
bool ReadInput(const std::string& operand, std::string& bytes, int& error);
// Creates or empties the file (the standard output for "-") and writes the bytes; false, with
// the errno, when that fails.
bool WriteOutput(const std::string& operand, const std::string& bytes, int& error);
// "TOOL: cannot read NAME: reason" (or write) on the standard error; return kExitTrouble.
int CannotRead(const ToolDescription& tool, const std::string& name, int error);
int CannotWrite(const ToolDescription& tool, const std::string& name, int error);

// What the exit codes of a compiler mean, for its --help.
inline constexpr const char* kCompilerExitStatus =
    "Exit status: 0 done, 1 the input was refused, 2 a file could not be read or written,\n"
    "or wrong usage.\n";
// Why a compiler refuses its input: the file, the line and what is wrong with it.
struct Refusal {
    std::string what;
};
// Makes one file of another: the input's bytes and its name in messages give the output's bytes,
// or throw Refusal.
using Translation = std::function<std::string(const std::string& input, const std::string& from)>;
// The whole run of a compiler (msgc, hlpc): "compile SOURCE OUT" or "decompile IN SOURCE", each
// file "-" for the standard input or output; returns the exit code.
int RunCompiler(int argc, char** argv, const ToolDescription& tool, const Translation& compile,
                const Translation& decompile);

}  // namespace tools
