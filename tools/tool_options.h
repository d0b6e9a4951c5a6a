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

#include "platform/files/bounded_input.h"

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

// The name that stands for a file operand in messages: "<stdin>" or "<stdout>" for "-", else the
// operand as the user wrote it, its control characters escaped.
std::string InputName(const std::string& operand);
std::string OutputName(const std::string& operand);

// Why a file could not be read or written: an errno value, or platform::kNotARegularFile for a
// file that is no regular file (a FIFO, a device, a socket: never opened in a way that could wait).
std::string ReasonText(int error);

// An input read whole, and which file it was.
using Input = platform::BoundedInput;
// The whole of the file an operand names (a host path; "-" the standard input, which may be a
// pipe), read in pieces, of at most limit bytes; nullopt with the reason in error when it cannot
// be read, is no regular file (or a directory: EISDIR), or holds more (EFBIG).
std::optional<Input> ReadInput(const std::string& operand, size_t limit, int& error);
// Whether the output operand names the input's file: the same file under another name, through
// a link, or the same name twice.
bool IsTheInput(const std::string& outputOperand, const Input& input);
// Puts a file holding the bytes at the operand's name (a host path), written beside it and
// renamed over it, so that a failed run leaves what stood there, and never written through a
// link; "-" writes to the standard output. False, with the reason, when that fails; a name that
// holds anything but a regular file or a link (a directory, a device, a FIFO) is refused.
bool WriteOutput(const std::string& operand, const std::string& bytes, int& error);
// "TOOL: cannot read NAME: reason" (or write) on the standard error; return kExitTrouble. The name
// is given as InputName or OutputName give it.
int CannotRead(const ToolDescription& tool, const std::string& name, int error);
int CannotWrite(const ToolDescription& tool, const std::string& name, int error);
// "TOOL: text" on the standard error, the text's control characters escaped.
void Say(const ToolDescription& tool, const std::string& text);
// Writes the text to the standard output: kExitDone, or, when that fails (a full disk), the
// CannotWrite line and kExitTrouble.
int WriteStandardOutput(const ToolDescription& tool, const std::string& text);

// The largest input a compiler reads: far more than the largest message file (32,767 records of
// 62 bytes) or any help file, or their sources.
inline constexpr size_t kLargestCompilerInput = 16 * 1024 * 1024;
// Runs a tool's work: its exit code, or, when a file call the tool does not check itself fails
// (a read error deep in a configuration or message file) or memory runs out, that failure's one
// line and kExitTrouble: no tool dies of a failure it can report (a write past the file size
// limit fails, and is told, too).
int RunTool(const ToolDescription& tool, const std::function<int()>& work);

// What the exit codes of a compiler mean, for its --help.
inline constexpr const char* kCompilerExitStatus =
    "Exit status: 0 done, 1 the input was refused, 2 a file could not be read or written,\n"
    "or wrong usage.\n";
// A compiler's description: its name, usage lines and what it does; no options of its own.
inline ToolDescription CompilerDescription(const char* name, const char* usage,
                                           const char* description) {
    return {name, usage, description, "", kCompilerExitStatus, {}};
}
// Why a compiler refuses its input: the file, the line and what is wrong with it.
struct Refusal {
    std::string what;
};
// Makes one file of another: the input's bytes and its name in messages give the output's bytes,
// or throw Refusal.
using Translation = std::function<std::string(const std::string& input, const std::string& from)>;
// The whole run of a compiler (msgc, hlpc): "compile SOURCE OUT" or "decompile IN SOURCE", each
// file "-" for the standard input or output; an output that is the input is refused. Returns the
// exit code.
int RunCompiler(int argc, char** argv, const ToolDescription& tool, const Translation& compile,
                const Translation& decompile);

}  // namespace tools
