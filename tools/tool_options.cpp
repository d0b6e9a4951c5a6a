#include "tool_options.h"

#include <getopt.h>

#include <iostream>

namespace tools {
namespace {

constexpr int kExitUsage = 2;
constexpr int kFirstFlag = 1000;  // getopt_long's code for the tool's flag k: kFirstFlag + k

}  // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, const ToolDescription& tool,
                                   ToolCommandLine& commandLine) {
    std::vector<option> options = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'}};
    for (size_t k = 0; k < tool.flags.size(); ++k)
        options.push_back({tool.flags[k], no_argument, nullptr, kFirstFlag + static_cast<int>(k)});
    options.push_back({nullptr, 0, nullptr, 0});

    opterr = 0;  // the one line below instead of getopt's own
    optind = 1;
    // "+": options end at the first operand, as POSIX has it.
    for (int code; (code = getopt_long(argc, argv, "+hV", options.data(), nullptr)) != -1;) {
        if (code == 'h') {
            std::cout << tool.usage << "\n"
                      << tool.description << "\n"
                      << tool.flagHelp
                      << "  -h, --help     show this text and end\n"
                         "  -V, --version  show the version and end\n"
                         "  --             end of the options\n\n"
                      << tool.exitStatus;
            return 0;
        }
        if (code == 'V') {
            std::cout << tool.name << " (keyedit) " KEYEDIT_VERSION "\n";
            return 0;
        }
        if (code >= kFirstFlag) {
            commandLine.flag = tool.flags[static_cast<size_t>(code - kFirstFlag)];
            continue;
        }
        const std::string argument = argv[optind - 1];
        const std::string given = argument.rfind("--", 0) == 0
                                      ? argument.substr(0, argument.find('='))
                                      : std::string("-") + static_cast<char>(optopt);
        std::cerr << tool.name << ": unknown option " << given << "; see " << tool.name
                  << " --help\n";
        return kExitUsage;
    }
    commandLine.operands.assign(argv + optind, argv + argc);
    return std::nullopt;
}

bool IsCompilerCommand(const std::vector<std::string>& operands) {
    return operands.size() == 3 && (operands[0] == "compile" || operands[0] == "decompile");
}

int UsageError(const ToolDescription& tool) {
    std::cerr << tool.usage << "See " << tool.name << " --help.\n";
    return kExitUsage;
}

}  // namespace tools
