/*
 * Turns a tool's argv into options and operands and moves whole files between descriptors and
 * strings, with failures reported as one-line messages and exit codes. ReadCommandLine comes
 * first: it either hands back an exit code to end with or fills in a ToolCommandLine. RunCompiler
 * builds the complete sequence on top of it: read the input, translate in memory, write the
 * output. The file functions pass the system's error number through an int reference, which
 * CannotRead and CannotWrite turn into text.
 */
#include "tool_options.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iostream>

#include "platform/dos_files.h"

namespace tools {
namespace {

// Lies above every character code, so an option without a letter can't collide with a letter, 'h',
// 'V' or getopt's ':' and '?'. The third option (k = 2), if it has no letter, gets 1002.
constexpr int kFirstOption = 1000;  // getopt_long's code for the tool's option k: kFirstOption + k

// The option getopt_long has just refused, as the user wrote it.
std::string RefusedOption(char** argv) {
    const std::string argument = argv[optind - 1];
    // The value is cut off: "--name=x" is reported as "--name". Without '=' find gives npos and
    // the whole argument stays.
    if (argument.rfind("--", 0) == 0) return argument.substr(0, argument.find('='));
    return std::string("-") + static_cast<char>(optopt);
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
    // The codes run parallel to tool.options, so index k must mean the same option in both. Letter
    // 'o' with a value adds "o:" to the short options, without one "o".
    for (size_t k = 0; k < tool.options.size(); ++k) {
        const ToolOption& o = tool.options[k];
        options.push_back(
            {o.name, o.takesValue ? required_argument : no_argument, nullptr, codes[k]});
        if (o.letter != 0) shortOptions += std::string(1, o.letter) + (o.takesValue ? ":" : "");
    }
    // getopt_long gets no count; this all-zero entry is what ends its table.
    options.push_back({nullptr, 0, nullptr, 0});

    opterr = 0;  // the one line below instead of getopt's own
    optind = 1;
    for (int code;
         (code = getopt_long(argc, argv, shortOptions.c_str(), options.data(), nullptr)) != -1;) {
        if (code == 'h') {
            std::cout << tool.usage << "\n"
                      << tool.description << "\n"
                      << tool.optionHelp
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
        if (code == ':') {
            std::cerr << tool.name << ": option " << RefusedOption(argv) << " needs a value; see "
                      << tool.name << " --help\n";
            return kExitTrouble;
        }
        // '?' is not among the codes, so a refused option falls through to the message below. The
        // position found leads back to the description, so an abbreviated long option is still
        // recorded under its full name.
        if (const auto own = std::find(codes.begin(), codes.end(), code); own != codes.end()) {
            const ToolOption& o = tool.options[static_cast<size_t>(own - codes.begin())];
            // optarg is null for an option without a value, and a string must not be built from
            // null.
            commandLine.options.emplace_back(o.name, o.takesValue ? optarg : "");
            continue;
        }
        std::cerr << tool.name << ": unknown option " << RefusedOption(argv) << "; see "
                  << tool.name << " --help\n";
        return kExitTrouble;
    }
    // optind now stands at the first operand. With options among operands, getopt_long has by then
    // moved the operands to the end of argv.
    commandLine.operands.assign(argv + optind, argv + argc);
    return std::nullopt;
}

int RunCompiler(int argc, char** argv, const ToolDescription& tool, const Translation& compile,
                const Translation& decompile) {
    ToolCommandLine commandLine;
    if (const std::optional<int> exitCode = ReadCommandLine(argc, argv, tool, commandLine))
        return *exitCode;
    const std::vector<std::string>& args = commandLine.operands;
    if (args.size() != 3 || (args[0] != "compile" && args[0] != "decompile"))
        return UsageError(tool);
    const std::string from = InputName(args[1]);
    std::string input, output;
    int error = 0;
    if (!ReadInput(args[1], input, error)) return CannotRead(tool, from, error);
    // The output is not opened until the translation has succeeded, so a refused input leaves an
    // existing output file as it was.
    try {
        output = (args[0] == "compile" ? compile : decompile)(input, from);
    } catch (const Refusal& refusal) {
        std::cerr << tool.name << ": " << refusal.what << "\n";
        return kExitRefused;
    }
    if (!WriteOutput(args[2], output, error)) return CannotWrite(tool, OutputName(args[2]), error);
    return kExitDone;
}

int UsageError(const ToolDescription& tool) {
    std::cerr << tool.usage << "See " << tool.name << " --help.\n";
    return kExitTrouble;
}

std::string InputName(const std::string& operand) { return operand == "-" ? "<stdin>" : operand; }
std::string OutputName(const std::string& operand) { return operand == "-" ? "<stdout>" : operand; }

namespace {

bool ReadAll(int fd, std::string& bytes, int& error) {
    // A directory opens for reading; it is refused here with the reason its read would give.
    struct stat st {};
    // When fstat itself fails, the read below is left to find and report the error.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        error = EISDIR;
        return false;
    }
    std::array<char, 64 * 1024> buffer;
    bytes.clear();
    for (;;) {
        // A read may return less than the buffer holds, as from a pipe; the end is a count of 0,
        // not a short read.
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        bytes.append(buffer.data(), static_cast<size_t>(n));
    }
}

bool WriteAll(int fd, const std::string& bytes, int& error) {
    // A write may take part of the bytes: if 4,096 of 10,000 go out, the next starts at offset
    // 4,096. Empty output writes nothing and succeeds.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool ReadInput(const std::string& operand, std::string& bytes, int& error) {
    if (operand == "-") return ReadAll(STDIN_FILENO, bytes, error);
    const int fd = ::open(operand.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    // ReadAll has already stored its errno in error, so the close can't overwrite the reason.
    const bool read = ReadAll(fd, bytes, error);
    ::close(fd);
    return read;
}

bool WriteOutput(const std::string& operand, const std::string& bytes, int& error) {
    if (operand == "-") return WriteAll(STDOUT_FILENO, bytes, error);
    // The umask narrows 0666. Since the file is emptied here, a write that fails later leaves it
    // incomplete.
    const int fd = ::open(operand.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const bool written = WriteAll(fd, bytes, error);
    // Some file systems report a failed write as late as close, so its result counts too. After a
    // failed write the earlier error is kept.
    if (::close(fd) != 0 && written) {
        error = errno;
        return false;
    }
    return written;
}

int CannotRead(const ToolDescription& tool, const std::string& name, int error) {
    std::cerr << tool.name << ": cannot read " << name << ": " << platform::ErrorText(error)
              << "\n";
    return kExitTrouble;
}

int CannotWrite(const ToolDescription& tool, const std::string& name, int error) {
    std::cerr << tool.name << ": cannot write " << name << ": " << platform::ErrorText(error)
              << "\n";
    return kExitTrouble;
}

}  // namespace tools
