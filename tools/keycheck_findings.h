#pragma once
// The checks of keycheck: every finding in a key file, in the form compilers use. One cause gives
// one finding: what follows from it (the columns a missing character moves, the length a lone
// line feed adds, a whole file of Unix line ends) is told in that finding, not in more.
#include <set>
#include <string>
#include <vector>

#include "keycheck_places.h"
#include "platform/files/dos_files.h"

namespace keytools {

struct Finding {
    std::string file;
    long line = 0;
    int column = 0;
    bool error = true;  // false: a warning
    std::string code;   // stable short code, documented in keycheck(1)
    std::string text;   // printable ASCII only
    // file: the operand as given; CompilerForm escapes its control characters, the JSON document
    // writes it in JSON's escapes.
};

// "FILE:LINE:COLUMN: error|warning: text [code]"
std::string CompilerForm(const Finding& finding);
// {"findings": [{"file", "line", "column", "severity", "code", "text"}, ...]}
std::string JsonDocument(const std::vector<Finding>& findings);

// Checks one key file as keyedit reads it: the operand is a host path, "-" the standard input.
// When it cannot be read, the finding "unreadable" says why, the result is false and readError
// (where given) holds the reason (as tools::ReasonText takes it). Findings come in the order of
// their lines and columns.
bool CheckKeyFile(const std::string& operand, const Places& places, std::vector<Finding>& findings,
                  int* readError = nullptr);
// The same for a key file already read (the standard input): its lines from the reader, its size
// in bytes; name stands for it in the findings.
void CheckKeyLines(const std::string& name, platform::TextReader& reader, int64_t size,
                   const Places& places, std::vector<Finding>& findings);

// A "$TMP$.KEY" left in the key file's directory, noted once per directory (seen keeps them).
void CheckLeftover(const std::string& file, std::set<std::string>& seen,
                   std::vector<Finding>& findings);

}  // namespace keytools
