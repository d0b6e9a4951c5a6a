// keycheck: checks key files as keyedit reads them and reports every finding in the form
// compilers use, FILE:LINE:COLUMN: error|warning: text [code]; a file it cannot read is one too.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "keycheck_findings.h"
#include "keycheck_places.h"
#include "tool_options.h"

namespace {

const tools::ToolDescription kTool = {
    "keycheck",
    "usage: keycheck [--installation DIR] [--json] FILE...\n",
    "Checks key files as keyedit reads them: the layout of every line, what a rewrite would\n"
    "change, the order of the lines, the entries and the values of their kinds. \"-\" as a\n"
    "file is the standard input.\n",
    "  -i, --installation DIR  take the language and logo directories from DIR/MORV.CFG, and\n"
    "                          check logo fields and the key files of kind C there\n"
    "  -j, --json              write the findings as one JSON document\n",
    "Exit status: 0 nothing found, 1 findings, 2 a file could not be read (the others are\n"
    "checked, and it is a finding too), the installation's MORV.CFG could not be used, or\n"
    "wrong usage. The findings' codes are listed in keycheck(1).\n",
    {{"installation", 'i', true}, {"json", 'j'}},
    true};

int Run(int argc, char** argv) {
    tools::ToolCommandLine commandLine;
    if (const std::optional<int> exitCode = tools::ReadCommandLine(argc, argv, kTool, commandLine))
        return *exitCode;
    if (commandLine.operands.empty()) return tools::UsageError(kTool);
    // An option that is absent and one given an empty DIR both end up as the empty string, so
    // `--installation ""` checks as if there were no installation.
    const std::string installationDirectory = commandLine.last("installation").value_or("");

    // Stays empty without an installation; the loop then works out places for each operand
    // separately.
    std::optional<keytools::Places> installation;
    if (!installationDirectory.empty()) {
        std::string problem;
        installation = keytools::InstallationPlaces(installationDirectory, problem);
        if (!installation) {
            tools::Say(kTool, problem);
            return tools::kExitTrouble;
        }
    }
    std::vector<keytools::Finding> findings;
    // Shared by all operands: A.KEY and B.KEY from one directory give one leftover warning, not
    // two.
    std::set<std::string> directories;
    // Kept apart from the findings because the loop goes on to the next operand after a failure
    // and the exit status is settled only at the end.
    bool unreadable = false;
    for (const std::string& operand : commandLine.operands) {
        const keytools::Places places =
            installation ? *installation : keytools::PlacesBeside(operand == "-" ? "" : operand);
        int error = 0;
        // On failure this has already added an "unreadable" finding, so the file shows up in the
        // report as well as in the message below.
        if (!keytools::CheckKeyFile(operand, places, findings, &error)) {
            tools::CannotRead(kTool, tools::InputName(operand), error);
            unreadable = true;
        } else if (operand != "-") {
            // Skipped for the standard input, which has no directory to search.
            keytools::CheckLeftover(operand, directories, findings);
        }
    }
    std::string out;
    if (commandLine.last("json")) {
        out = keytools::JsonDocument(findings);
    } else {
        for (const keytools::Finding& finding : findings)
            out += keytools::CompilerForm(finding) + "\n";
    }
    // Findings that cannot be written are findings lost: the run fails.
    if (tools::WriteStandardOutput(kTool, out) != tools::kExitDone) return tools::kExitTrouble;
    // Must come before the test of the findings: an unreadable file leaves a finding too, so one
    // missing file among three would otherwise exit 1 instead of 2.
    if (unreadable) return tools::kExitTrouble;
    // Warnings count like errors here: a file whose sole finding is a missing final CR LF still
    // exits 1.
    return findings.empty() ? tools::kExitDone : tools::kExitRefused;
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunTool(kTool, [&] { return Run(argc, argv); });
}
