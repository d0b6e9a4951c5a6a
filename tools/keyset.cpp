// keyset: makes keyedit's changes from the command line and from a script — the flag line,
// groups, entries and code lines — with the editor's own checks and lines, all of one run in one
// rewrite of the key file, or none.
#include <stdlib.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "keycheck_places.h"
#include "keyset_changes.h"
#include "keyset_run.h"
#include "keyset_script.h"
#include "platform/files/dos_files.h"
#include "platform/files/shown_text.h"
#include "tool_options.h"

namespace {

namespace fs = std::filesystem;

// The long names are the keys by which Run, ReadSteps and FindKeyFile look options up, so a name
// changed here must change there too. In the option list, true marks an option that takes a value.
const tools::ToolDescription kTool = {
    "keyset",
    "usage: keyset [OPTIONS] (-e CHANGE | -f SCRIPT)... FILE\n"
    "       keyset [OPTIONS] (-e CHANGE | -f SCRIPT)... -i DIR NAME\n"
    "       keyset [OPTIONS] --unix-line-ends FILE\n",
    "Makes keyedit's changes to a key file: the flag line, groups, entries and code lines,\n"
    "checked as keyedit checks them and written as keyedit writes them. All changes of one\n"
    "run land together in one rewrite of the file, or none does. FILE \"-\" reads a key file\n"
    "from the standard input and writes the changed file to the standard output. Prints what\n"
    "changed as keycat's listing lines, \"-\" for a line removed and \"+\" for a line added.\n"
    "The changes are described in keyset(1).\n",
    "  -e, --change CHANGE     one change, written as a line of a script\n"
    "  -f, --file SCRIPT       the changes of a script, one a line (\"-\": standard input)\n"
    "  -i, --installation DIR  change NAME.KEY in the language directory that DIR/MORV.CFG\n"
    "                          names, and list with its message texts\n"
    "  -n, --dry-run           write nothing: print what would change\n"
    "  -q, --quiet             print nothing when the changes are made\n"
    "  -j, --json              print what changed as one JSON document\n"
    "  -u, --unix-line-ends    read a key file saved with Unix line ends (LF) by its lines,\n"
    "                          and write it with DOS line ends (CR LF); without a change,\n"
    "                          only that\n",
    "Exit status: 0 done (or nothing to do), 1 a change was refused (a script that cannot\n"
    "be read, a value keyedit would not take, a check the file fails; nothing is written),\n"
    "2 the key file or a script could not be read or written, the installation's MORV.CFG\n"
    "could not be used, or wrong usage.\n",
    {{"change", 'e', true},
     {"file", 'f', true},
     {"installation", 'i', true},
     {"dry-run", 'n'},
     {"quiet", 'q'},
     {"json", 'j'},
     {"unix-line-ends", 'u'}},
    true};

// Prints the reason and hands back exit status 1, so that a caller can end with "return
// Refused(...)". Files that cannot be read or written go by kExitTrouble instead.
int Refused(const std::string& what, const std::string& reason) {
    tools::Say(kTool, "cannot " + what + ": " + reason);
    return tools::kExitRefused;
}

// A directory of the run's own for a copy of the key file, removed when it ends.
class Scratch {
public:
    // mkdtemp fills in the X's of pattern in place and creates the directory for its owner alone.
    // An empty TMPDIR counts as unset. On failure directory_ stays empty, which is what made()
    // reports.
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/keyset.XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) directory_ = pattern;
    }
    // The error_code form of remove_all is used because an exception leaving a destructor would
    // end the program; a directory that cannot be removed is left behind silently.
    ~Scratch() {
        std::error_code ignored;
        if (!directory_.empty()) fs::remove_all(directory_, ignored);
    }
    // A copy would be a second owner of the same directory, and the first of the two to end would
    // remove it from under the other.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    bool made() const { return !directory_.empty(); }
    // Call only when made() is true: with an empty directory_ these paths would lie in the root.
    // The temporary file stands beside the copy, so it goes with the directory.
    model::KeyFilePaths paths() const {
        return {directory_ + "/COPY.KEY", directory_ + "/" + model::kTempFileName};
    }

private:
    std::string directory_;
};

// The key file an operand names: a path, or with --installation a name in the installation's
// language directory (with or without ".KEY").
struct KeyFile {
    model::KeyFilePaths paths;
    std::string name;  // in messages
    std::optional<keytools::Places> places;
};

// An empty result means success here; a value is the exit code to end with. Run has already made
// sure that there is exactly one operand, so operands[0] exists.
std::optional<int> FindKeyFile(const tools::ToolCommandLine& commandLine, KeyFile& keyFile) {
    const std::string& operand = commandLine.operands[0];
    const std::optional<std::string> installation = commandLine.last("installation");
    if (!installation) {
        // places stays empty on this way, and Run then passes a null pointer for it to RunSteps.
        keyFile.paths = model::PathsOfHostFile(operand);
        keyFile.name = tools::InputName(operand);
        return std::nullopt;
    }
    std::string problem;
    keyFile.places = keytools::InstallationPlaces(*installation, problem);
    if (!keyFile.places) {
        tools::Say(kTool, problem);
        return tools::kExitTrouble;
    }
    std::string keyName = operand;
    const size_t extension = std::string(model::kKeyExtension).size();
    // The comparison ignores case, so "main.key" is cut to "main" before PathsOf is called. The
    // size must be greater than the extension's: a name that is nothing but the extension is kept
    // whole rather than cut to nothing.
    if (keyName.size() > extension &&
        ::strcasecmp(keyName.c_str() + keyName.size() - extension, model::kKeyExtension) == 0)
        keyName.resize(keyName.size() - extension);
    keyFile.paths = model::PathsOf(keyFile.places->languageDirectory, keyName);
    keyFile.name = platform::ShownText(platform::HostPath(keyFile.paths.keyFile));
    return std::nullopt;
}

// The steps of the -e and -f options, in their order; the exit code when one cannot be read.
std::optional<int> ReadSteps(const tools::ToolCommandLine& commandLine,
                             std::vector<keyset::Step>& steps) {
    // Works in two passes: the lines of all options are gathered first and compiled afterwards. An
    // unreadable second script is therefore reported before a wrong change in the first one.
    std::vector<keyset::ScriptLine> lines;
    size_t changes = 0;
    for (const auto& [option, value] : commandLine.options) {
        keyset::ScriptFault fault;
        bool read = true;
        if (option == "change") {
            read = keyset::ReadScript(value, "<command line>", lines, fault, changes + 1);
            // Counts the lines given by -e so far, so that numbering runs on from one -e to the
            // next. A value with one line feed adds 2, and the following -e is read with 3 as its
            // start.
            changes += 1 + static_cast<size_t>(std::count(value.begin(), value.end(), '\n'));
        } else if (option == "file") {
            int error = 0;
            // A script is held to the same size limit as a key file. Failing to read it ends
            // through CannotRead, while a fault in its lines is a refusal.
            const std::optional<tools::Input> script =
                tools::ReadInput(value, keytools::kLargestKeyFile, error);
            if (!script) return tools::CannotRead(kTool, tools::InputName(value), error);
            read = keyset::ReadScript(script->bytes, tools::InputName(value), lines, fault);
        }
        if (!read) return Refused("read " + fault.origin, fault.reason);
    }
    for (const keyset::ScriptLine& line : lines) {
        keyset::Step step;
        std::string reason;
        if (!keyset::CompileChange(line, step, reason))
            return Refused("read " + line.origin, reason);
        steps.push_back(std::move(step));
    }
    return std::nullopt;
}

std::string Summary(const keyset::RunResult& result) {
    std::string out;
    for (const keyset::ListedChange& change : result.changes) {
        for (const std::string& line : change.removed) out += "-" + line + "\n";
        for (const std::string& line : change.added) out += "+" + line + "\n";
    }
    // The order of the tests matters: a deleted file is told as such whatever replaced says, and
    // the last note is reached only by a rewrite that listed no changed line, such as a pure
    // change of line ends.
    if (result.fileDeleted)
        out += "(the key file holds no line: it is deleted)\n";
    else if (!result.outcome.replaced)
        out += "(no change: the key file stays as it is)\n";
    else if (result.changes.empty())
        out += "(no line changes; the line ends become CR LF)\n";
    return out;
}

// The file name and the listed lines go through JsonString, as they may hold quotes or control
// characters. A run without changes still gives a whole document, with "changes": [].
std::string Json(const std::string& file, bool dryRun, const keyset::RunResult& result) {
    const auto list = [](const std::vector<std::string>& lines) {
        std::string json = "[";
        for (size_t i = 0; i < lines.size(); ++i)
            json += (i == 0 ? "" : ", ") + keytools::JsonString(lines[i]);
        return json + "]";
    };
    std::string json = "{\"file\": " + keytools::JsonString(file) +
                       ", \"dryRun\": " + (dryRun ? "true" : "false") +
                       ", \"fileDeleted\": " + (result.fileDeleted ? "true" : "false") +
                       ", \"fileReplaced\": " + (result.outcome.replaced ? "true" : "false") +
                       ", \"changes\": [";
    for (size_t i = 0; i < result.changes.size(); ++i) {
        const keyset::ListedChange& change = result.changes[i];
        // The separator goes before each element, a line feed for the first and a comma with one
        // for the rest, so that no comma is left after the last.
        json += std::string(i == 0 ? "\n" : ",\n") + "  {\"line\": " + std::to_string(change.at) +
                ", \"removed\": " + list(change.removed) + ", \"added\": " + list(change.added) +
                "}";
    }
    return json + (result.changes.empty() ? "" : "\n") + "]}\n";
}

// Why the run changed nothing, and its exit code.
int NotChanged(const std::string& name, const keyset::RunResult& result) {
    using Kind = model::RewriteOutcome::Kind;
    const std::string what = "change " + name;
    // The kinds that return inside the switch are refusals with exit status 1. NotDone leaves it
    // for the message below, which gives the system's error and exit status 2.
    switch (result.outcome.kind) {
        case Kind::Abandoned:
            // refusedBy can be null, and the message then gives the refusal without saying where
            // in the script it arose.
            return Refused(what, (result.refusedBy ? result.refusedBy->origin + ": " : "") +
                                     result.refusal + "; nothing written");
        case Kind::LinesNotKept:
            return Refused(what,
                           "it holds lines that a rewrite would cut or drop (see keycheck); "
                           "nothing written");
        case Kind::ChangedMeanwhile:
            return Refused(what, "another program wrote to it while it was read; nothing written");
        case Kind::NotDone:
        case Kind::Done: break;
    }
    tools::Say(kTool, "cannot " + what + ": " + platform::ErrorText(result.outcome.error));
    return tools::kExitTrouble;
}

int Run(int argc, char** argv) {
    tools::ToolCommandLine commandLine;
    if (const std::optional<int> exitCode = tools::ReadCommandLine(argc, argv, kTool, commandLine))
        return *exitCode;
    model::RewriteSettings settings;
    settings.leavesUnchangedFile = true;  // a script of checks alone changes nothing
    if (commandLine.last("unix-line-ends"))
        settings.lineEnds = platform::TextReader::LineEnds::DosOrUnix;
    // A change of line ends is work in itself, so with -u the command needs neither -e nor -f, and
    // an empty list of steps does not end the run early.
    const bool converts = settings.lineEnds != platform::TextReader::LineEnds::Dos;
    if (commandLine.operands.size() != 1 ||
        (!commandLine.last("change") && !commandLine.last("file") && !converts))
        return tools::UsageError(kTool);
    const std::string operand = commandLine.operands[0];
    // With --installation a "-" is taken as a name in the language directory, not as the standard
    // input.
    const bool fromStandardInput = !commandLine.last("installation") && operand == "-";
    // Walks through all options because -f may be given several times, and last() would show only
    // one of them.
    for (const auto& [option, value] : commandLine.options)
        if (option == "file" && value == "-" && fromStandardInput) {
            tools::Say(kTool, "the key file and a script cannot both come from the standard input");
            return tools::kExitTrouble;
        }
    const bool dryRun = commandLine.last("dry-run").has_value();

    KeyFile keyFile;
    if (const std::optional<int> exitCode = FindKeyFile(commandLine, keyFile)) return *exitCode;
    const std::string& name = keyFile.name;
    model::KeyFilePaths paths = keyFile.paths;
    const std::optional<keytools::Places>& places = keyFile.places;

    std::vector<keyset::Step> steps;
    // Scripts are read and compiled before the key file is read, so a wrong change is refused
    // without touching the file.
    if (const std::optional<int> exitCode = ReadSteps(commandLine, steps)) return *exitCode;
    if (steps.empty() && !converts) return tools::kExitDone;  // nothing to do

    // A dry run, and a file from the standard input, change a copy.
    std::optional<Scratch> scratch;
    if (dryRun || fromStandardInput) {
        int error = 0;
        const std::optional<tools::Input> original =
            tools::ReadInput(fromStandardInput ? "-" : platform::HostPath(paths.keyFile),
                             keytools::kLargestKeyFile, error);
        if (!original) return tools::CannotRead(kTool, name, error);
        scratch.emplace();
        // If the directory was not made, WriteOutput is not called and error is still as ReadInput
        // left it; where that is 0, errno gives the reason.
        if (!scratch->made() ||
            !tools::WriteOutput(scratch->paths().keyFile, original->bytes, error))
            return tools::CannotWrite(kTool, "a copy of " + name, error == 0 ? errno : error);
        // From here on paths means the copy, while name keeps the original for messages and the
        // listing.
        paths = scratch->paths();
    }
    // The fourth argument is true only when the steps work on the key file itself and not on a
    // copy.
    const keyset::RunResult result =
        keyset::RunSteps(paths, steps, places ? &*places : nullptr, !scratch, settings);
    if (!result.outcome.done()) return NotChanged(name, result);

    std::string out;
    // The changed key file takes up the standard output here, so neither the listing nor JSON is
    // printed with it. A deleted file has nothing to read back and gives empty output. In the
    // other cases --json goes before --quiet, and a dry run prints its listing even with --quiet.
    if (fromStandardInput && !dryRun) {
        int error = 0;
        std::optional<tools::Input> changed;
        if (!result.fileDeleted &&
            !(changed = tools::ReadInput(paths.keyFile, keytools::kLargestKeyFile, error)))
            return tools::CannotRead(kTool, "the changed copy of " + name, error);
        if (changed) out = changed->bytes;
    } else if (commandLine.last("json")) {
        out = Json(name, dryRun, result);
    } else if (dryRun || !commandLine.last("quiet")) {
        out = Summary(result);
    }
    return tools::WriteStandardOutput(kTool, out);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunTool(kTool, [&] { return Run(argc, argv); });
}
