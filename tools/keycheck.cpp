// keycheck: checks key files as keyedit reads them and reports every finding in the form
// compilers use, FILE:LINE:COLUMN: error|warning: text [code].
#include <getopt.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "keycheck_findings.h"
#include "keycheck_places.h"

namespace {

constexpr const char* kTool = "keycheck";
constexpr int kExitClean = 0, kExitFound = 1;

constexpr const char* kUsage =
    "usage: keycheck [--installation DIR] [--json] FILE...\n"
    "Checks key files as keyedit reads them: the layout of every line, what a rewrite would\n"
    "change, the order of the lines, the entries and the values of their kinds.\n"
    "\n"
    "  -i, --installation DIR  take the language and logo directories from DIR/MORV.CFG, and\n"
    "                          check logo fields and the key files of kind C there\n"
    "  -j, --json              write the findings as one JSON document\n"
    "  -h, --help              show this help and exit\n"
    "  -V, --version           show the version and exit\n"
    "\n"
    "Exit status: 0 nothing found, 1 findings, 2 a file could not be read or the command line\n"
    "was refused. The findings' codes are listed in keycheck(1).\n";

struct Options {
    std::string installation;
    bool json = false;
    std::vector<std::string> files;
};

}  // namespace

int main(int argc, char** argv) {
    static const option kOptions[] = {{"installation", required_argument, nullptr, 'i'},
                                      {"json", no_argument, nullptr, 'j'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, 'V'},
                                      {nullptr, 0, nullptr, 0}};
    Options options;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":i:jhV", kOptions, nullptr)) != -1;) {
        switch (c) {
            case 'i': options.installation = optarg; break;
            case 'j': options.json = true; break;
            case 'h': std::cout << kUsage; return kExitClean;
            case 'V': std::cout << keytools::VersionLine(kTool) << "\n"; return kExitClean;
            case ':': return keytools::RefuseCommandLine(kTool, "option '" + keytools::OptionName(argv) + "' needs a value");
            default: return keytools::RefuseCommandLine(kTool, "unknown option '" + keytools::OptionName(argv) + "'");
        }
    }
    for (int i = optind; i < argc; ++i) options.files.emplace_back(argv[i]);
    if (options.files.empty()) return keytools::RefuseCommandLine(kTool, "no key file given");

    std::optional<keytools::Places> installation;
    if (!options.installation.empty()) {
        std::string problem;
        installation = keytools::InstallationPlaces(options.installation, problem);
        if (!installation) {
            std::cerr << kTool << ": " << problem << "\n";
            return keytools::kExitTrouble;
        }
    }
    std::vector<keytools::Finding> findings;
    std::set<std::string> directories;
    bool unreadable = false;
    for (const std::string& file : options.files) {
        const keytools::Places places = installation ? *installation : keytools::PlacesBeside(file);
        if (!keytools::CheckKeyFile(file, places, findings)) {
            std::cerr << file << ": error: cannot be read\n";
            unreadable = true;
            continue;
        }
        keytools::CheckLeftover(file, directories, findings);
    }
    if (options.json) {
        std::cout << keytools::JsonDocument(findings);
    } else {
        for (const keytools::Finding& finding : findings) std::cout << keytools::CompilerForm(finding) << "\n";
    }
    if (unreadable) return keytools::kExitTrouble;
    return findings.empty() ? kExitClean : kExitFound;
}
