// keycat: a key file as readable, stable text, for review and as a textconv driver of git. One
// line of the listing stands for one line of the file: the flag line, the code lines, an empty
// line for each separator line, the group lines and, indented, the entries, each field decoded by
// its kind. A line that is not as keyedit builds it (keyedit ends every line with CR LF) is shown
// whole with its length, and what the reader never delivers is shown too (the rest of a line past
// 255 characters, whatever follows a character 26), so that two files that differ never list
// alike. Nothing in the listing counts lines or entries, so that one inserted entry is one added
// line of it.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "key_listing.h"
#include "keycheck_places.h"
#include "tool_options.h"

namespace {

using keytools::KeyFileBytes;

const tools::ToolDescription kTool = {
    "keycat",
    "usage: keycat [--installation DIR] FILE\n",
    "Prints a key file as readable, stable text, one line for each of its lines: the flag\n"
    "line, the code lines, and each group with its entries, decoded by kind; every byte of\n"
    "the file shows. \"-\" reads the standard input. For git: '*.KEY diff=keyfile' in\n"
    ".gitattributes and 'git config diff.keyfile.textconv keycat'.\n",
    "  -i, --installation DIR  take the kind descriptions, code labels and L list texts from\n"
    "                          the language directory that DIR/MORV.CFG names\n",
    "Exit status: 0 done, 2 the file could not be read, the installation's MORV.CFG could\n"
    "not be used, or wrong usage.\n",
    {{"installation", 'i', true}},
    true};

int Run(int argc, char** argv) {
    tools::ToolCommandLine commandLine;
    if (const std::optional<int> exitCode = tools::ReadCommandLine(argc, argv, kTool, commandLine))
        return *exitCode;
    if (commandLine.operands.size() != 1) return tools::UsageError(kTool);
    const std::string operand = commandLine.operands[0];
    const std::string installation = commandLine.last("installation").value_or("");

    std::optional<keytools::Places> places;
    if (!installation.empty()) {
        std::string problem;
        places = keytools::InstallationPlaces(installation, problem);
        if (!places) {
            tools::Say(kTool, problem);
            return tools::kExitTrouble;
        }
    }
    int error = 0;
    const std::optional<tools::Input> input =
        tools::ReadInput(operand, keytools::kLargestKeyFile, error);
    std::optional<KeyFileBytes> file;
    if (input) file = keytools::KeyFileLinesOf(input->bytes, error);
    if (!file) return tools::CannotRead(kTool, tools::InputName(operand), error);

    keytools::Listing listing(places ? &*places : nullptr, keytools::GroupsOf(*file));
    std::string out;
    for (size_t i = 0; i < file->lines.size(); ++i)
        out += listing.line(static_cast<long>(i) + 1, file->lines[i]) + "\n";
    if (file->afterEndMark)
        out += file->afterEndMark->empty()
                   ? "character 26 ends the file\n"
                   : "character 26 ends the file; " + keytools::Bytes(file->afterEndMark->size()) +
                         " after it, never read: " + keytools::Shown(*file->afterEndMark, "") +
                         "\n";
    return tools::WriteStandardOutput(kTool, out);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunTool(kTool, [&] { return Run(argc, argv); });
}
