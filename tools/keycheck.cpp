// keycheck: checks key files as keyedit reads them and reports every finding in the form
// compilers use, FILE:LINE:COLUMN: error|warning: text [code].
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "keycheck_findings.h"
#include "keycheck_places.h"
#include "tool_options.h"

namespace {

constexpr int kExitClean = 0, kExitFound = 1;

const tools::ToolDescription kTool = {
    "keycheck",
    "usage: keycheck [--installation DIR] [--json] FILE...\n",
    "Checks key files as keyedit reads them: the layout of every line, what a rewrite would\n"
    "change, the order of the lines, the entries and the values of their kinds.\n",
    "  -i, --installation DIR  take the language and logo directories from DIR/MORV.CFG, and\n"
    "                          check logo fields and the key files of kind C there\n"
    "  -j, --json              write the findings as one JSON document\n",
    "Exit status: 0 nothing found, 1 findings, 2 a file could not be read or the command line\n"
    "was refused. The findings' codes are listed in keycheck(1).\n",
    {{"installation", 'i', true}, {"json", 'j'}},
    true};

}  // namespace

int main(int argc, char** argv) {
    tools::ToolCommandLine commandLine;
    if (const std::optional<int> exitCode = tools::ReadCommandLine(argc, argv, kTool, commandLine))
        return *exitCode;
    if (commandLine.operands.empty()) return tools::UsageError(kTool);
    const std::string installationDirectory = commandLine.last("installation").value_or("");

    std::optional<keytools::Places> installation;
    if (!installationDirectory.empty()) {
        std::string problem;
        installation = keytools::InstallationPlaces(installationDirectory, problem);
        if (!installation) {
            std::cerr << kTool.name << ": " << problem << "\n";
            return keytools::kExitTrouble;
        }
    }
    std::vector<keytools::Finding> findings;
    std::set<std::string> directories;
    bool unreadable = false;
    for (const std::string& file : commandLine.operands) {
        const keytools::Places places = installation ? *installation : keytools::PlacesBeside(file);
        if (!keytools::CheckKeyFile(file, places, findings)) {
            std::cerr << file << ": error: cannot be read\n";
            unreadable = true;
            continue;
        }
        keytools::CheckLeftover(file, directories, findings);
    }
    if (commandLine.last("json")) {
        std::cout << keytools::JsonDocument(findings);
    } else {
        for (const keytools::Finding& finding : findings) std::cout << keytools::CompilerForm(finding) << "\n";
    }
    if (unreadable) return keytools::kExitTrouble;
    return findings.empty() ? kExitClean : kExitFound;
}
