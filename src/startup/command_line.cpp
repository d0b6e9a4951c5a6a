/*
 * Sorts the parameters into help, version or a normal run and supplies the texts for the first
 * two. Nothing is printed here; the functions return values and the caller does the output.
 */
#include "startup/command_line.h"

namespace startup {

CommandLineRequest RequestOf(const std::vector<std::string>& parameters) {
    // The first match decides, so "--version --help" gives Version; "--HELP" matches nothing and
    // gives Run.
    for (const std::string& parameter : parameters) {
        if (parameter == "--help") return CommandLineRequest::Help;
        if (parameter == "--version") return CommandLineRequest::Version;
    }
    return CommandLineRequest::Run;
}

std::string UsageText() {
    // The switches and exit statuses are implemented in other files; a change there must be
    // repeated here.
    return "usage: keyedit [-m | -M] [PARAMETER...]\n"
           "       keyedit --help | --version\n"
           "\n"
           "Full-screen editor for the key files (*.KEY) in the language directory of the\n"
           "installation that the environment variable KELVOR names; its MORV.CFG says where\n"
           "the language, macros and logo directories are.\n"
           "\n"
           "  -m, -M     do not use the mouse (under GNU screen it is off unless\n"
           "             KEYEDIT_MOUSE=1)\n"
           "  --help     show this text and end\n"
           "  --version  show the version and end\n"
           "Other parameters are ignored (the suite's programs may pass their own).\n"
           "\n"
           "Exit status: 0 after a normal end; 1 when KELVOR or a directory setting of\n"
           "MORV.CFG is missing; 2 after a fatal error (a file operation that failed, no\n"
           "usable terminal); 128 + its number after a signal (130: Ctrl+C).\n"
           "See keyedit(1) for the keys and their Alt alternatives.\n";
}

// KEYEDIT_VERSION must expand to a string literal, because it is joined to its neighbours at
// compile time.
std::string VersionLine() { return "keyedit " KEYEDIT_VERSION "\n"; }

}  // namespace startup
