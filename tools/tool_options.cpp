#include "tool_options.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <new>

#include "platform/files/console.h"
#include "platform/files/dos_files.h"
#include "platform/files/fatal.h"
#include "platform/files/host.h"
#include "platform/files/shown_text.h"
#include "platform/files/whole_file.h"

namespace tools {
namespace {

// Lies above every character code, so an option without a letter can't collide with a letter, 'h',
// 'V' or getopt's ':' and '?'. The third option (k = 2), if it has no letter, gets 1002.
constexpr int kFirstOption = 1000;  // getopt_long's code for the tool's option k: kFirstOption + k

// The option getopt_long has just refused, as the user wrote it.
std::string RefusedOption(char** argv) {
    const std::string argument = argv[optind - 1];
    if (argument.rfind("--", 0) == 0)
        return platform::ShownText(argument.substr(0, argument.find('=')));
    return platform::ShownText(std::string("-") + static_cast<char>(optopt));
}

// Whether getopt_long refused a known option without a value that was given one ("--json=yes").
bool ValueForAnOptionWithout(char** argv, const std::vector<option>& options) {
    const std::string argument = argv[optind - 1];
    const size_t equals = argument.find('=');
    if (argument.rfind("--", 0) != 0 || equals == std::string::npos) return false;
    const std::string name = argument.substr(2, equals - 2);
    return std::any_of(options.begin(), options.end(), [&](const option& o) {
        return o.name != nullptr && o.has_arg == no_argument && name == o.name;
    });
}

}  // namespace

std::optional<std::string> ToolCommandLine::last(const std::string& name) const {
    // Searching from the back makes the first match the one given last. An option without a value
    // yields "", which is distinct from nullopt.
    for (auto given = options.rbegin(); given != options.rend(); ++given)
        if (given->first == name) return given->second;
    return std::nullopt;
}

std::optional<int> ReadCommandLine(int argc, char** argv, const ToolDescription& tool,
                                   ToolCommandLine& commandLine) {
    // getopt_long's code for each of the tool's options: its letter, else a number of its own.
    std::vector<int> codes;
    for (size_t k = 0; k < tool.options.size(); ++k)
        codes.push_back(tool.options[k].letter != 0 ? tool.options[k].letter
                                                    : kFirstOption + static_cast<int>(k));
    std::vector<option> options = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'}};
    // "+": options end at the first operand; ":": a missing value is told apart.
    std::string shortOptions = tool.optionsAmongOperands ? ":hV" : "+:hV";
    for (size_t k = 0; k < tool.options.size(); ++k) {
        const ToolOption& o = tool.options[k];
        options.push_back(
            {o.name, o.takesValue ? required_argument : no_argument, nullptr, codes[k]});
        if (o.letter != 0) shortOptions += std::string(1, o.letter) + (o.takesValue ? ":" : "");
    }
    options.push_back({nullptr, 0, nullptr, 0});

    opterr = 0;  // the one line below instead of getopt's own
    optind = 1;
    for (int code;
         (code = getopt_long(argc, argv, shortOptions.c_str(), options.data(), nullptr)) != -1;) {
        if (code == 'h')
            return WriteStandardOutput(tool, std::string(tool.usage) + "\n" + tool.description +
                                                 "\n" + tool.optionHelp +
                                                 "  -h, --help     show this text and end\n"
                                                 "  -V, --version  show the version and end\n"
                                                 "  --             end of the options\n\n" +
                                                 tool.exitStatus);
        if (code == 'V')
            return WriteStandardOutput(tool,
                                       std::string(tool.name) + " (keyedit) " KEYEDIT_VERSION "\n");
        if (code == ':') {
            Say(tool,
                "option " + RefusedOption(argv) + " needs a value; see " + tool.name + " --help");
            return kExitTrouble;
        }
        if (code == '?' && ValueForAnOptionWithout(argv, options)) {
            Say(tool,
                "option " + RefusedOption(argv) + " takes no value; see " + tool.name + " --help");
            return kExitTrouble;
        }
        if (const auto own = std::find(codes.begin(), codes.end(), code); own != codes.end()) {
            const ToolOption& o = tool.options[static_cast<size_t>(own - codes.begin())];
            commandLine.options.emplace_back(o.name, o.takesValue ? optarg : "");
            continue;
        }
        Say(tool, "unknown option " + RefusedOption(argv) + "; see " + tool.name + " --help");
        return kExitTrouble;
    }
    commandLine.operands.assign(argv + optind, argv + argc);
    return std::nullopt;
}

int RunTool(const ToolDescription& tool, const std::function<int()>& work) {
    // A write past the file size limit fails with EFBIG, reported, instead of ending the tool.
    platform::FailWritesPastTheFileSizeLimit();
    try {
        return work();
    } catch (const platform::FatalError& error) {
        Say(tool, error.what() + (error.errorNumber() != 0
                                      ? ": " + platform::ErrorText(error.errorNumber())
                                      : std::string()));
    } catch (const std::bad_alloc&) {
        Say(tool, "out of memory");
    }
    return kExitTrouble;
}

namespace {

int Compiler(int argc, char** argv, const ToolDescription& tool, const Translation& compile,
             const Translation& decompile) {
    ToolCommandLine commandLine;
    if (const std::optional<int> exitCode = ReadCommandLine(argc, argv, tool, commandLine))
        return *exitCode;
    const std::vector<std::string>& args = commandLine.operands;
    if (args.size() != 3 || (args[0] != "compile" && args[0] != "decompile"))
        return UsageError(tool);
    const std::string from = InputName(args[1]);
    int error = 0;
    const std::optional<Input> input = ReadInput(args[1], kLargestCompilerInput, error);
    if (!input) return CannotRead(tool, from, error);
    if (IsTheInput(args[2], *input)) {
        Say(tool,
            OutputName(args[2]) + " is the input " + from + "; the output must be another file");
        return kExitTrouble;
    }
    std::string output;
    try {
        output = (args[0] == "compile" ? compile : decompile)(input->bytes, from);
    } catch (const Refusal& refusal) {
        Say(tool, refusal.what);
        return kExitRefused;
    }
    if (!WriteOutput(args[2], output, error)) return CannotWrite(tool, OutputName(args[2]), error);
    return kExitDone;
}

}  // namespace

int RunCompiler(int argc, char** argv, const ToolDescription& tool, const Translation& compile,
                const Translation& decompile) {
    return RunTool(tool, [&] { return Compiler(argc, argv, tool, compile, decompile); });
}

int UsageError(const ToolDescription& tool) {
    std::cerr << tool.usage << "See " << tool.name << " --help.\n";
    return kExitTrouble;
}

std::string InputName(const std::string& operand) {
    return operand == "-" ? "<stdin>" : platform::ShownText(operand);
}
std::string OutputName(const std::string& operand) {
    return operand == "-" ? "<stdout>" : platform::ShownText(operand);
}

std::string ReasonText(int error) {
    return error == platform::kNotARegularFile ? "not a regular file" : platform::ErrorText(error);
}

std::optional<Input> ReadInput(const std::string& operand, size_t limit, int& error) {
    if (operand == "-") return platform::ReadBoundedStandardInput(limit, error);
    return platform::ReadBoundedInput(operand, limit, error);
}

bool IsTheInput(const std::string& outputOperand, const Input& input) {
    return outputOperand != "-" && platform::NamesTheInput(outputOperand, input);
}

bool WriteOutput(const std::string& operand, const std::string& bytes, int& error) {
    if (operand == "-") {
        if (platform::WriteStandardOutput(bytes)) return true;
        error = errno;
        return false;
    }
    return platform::MayBeReplaced(operand, error) &&
           platform::ReplaceWholeFile(operand, bytes, 0666, error);
}

int CannotRead(const ToolDescription& tool, const std::string& name, int error) {
    Say(tool, "cannot read " + name + ": " + ReasonText(error));
    return kExitTrouble;
}

int CannotWrite(const ToolDescription& tool, const std::string& name, int error) {
    Say(tool, "cannot write " + name + ": " + ReasonText(error));
    return kExitTrouble;
}

void Say(const ToolDescription& tool, const std::string& text) {
    std::cerr << tool.name << ": " << platform::ShownText(text) << "\n";
}

int WriteStandardOutput(const ToolDescription& tool, const std::string& text) {
    int error = 0;
    if (!WriteOutput("-", text, error)) return CannotWrite(tool, OutputName("-"), error);
    return kExitDone;
}

}  // namespace tools
