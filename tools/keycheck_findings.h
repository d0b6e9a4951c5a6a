#pragma once
// The checks of keycheck: every finding in a key file, in the form compilers use.
#include <set>
#include <string>
#include <vector>

#include "keycheck_places.h"

namespace keytools {

struct Finding {
    std::string file;
    long line = 0;
    int column = 0;
    bool error = true;  // false: a warning
    std::string code;   // stable short code, documented in keycheck(1)
    std::string text;   // printable ASCII only
};

// "FILE:LINE:COLUMN: error|warning: text [code]"
std::string CompilerForm(const Finding& finding);
// {"findings": [{"file", "line", "column", "severity", "code", "text"}, ...]}
std::string JsonDocument(const std::vector<Finding>& findings);

// Checks one key file as keyedit reads it; false when it cannot be read. Findings come in the
// order of their lines and columns.
bool CheckKeyFile(const std::string& file, const Places& places, std::vector<Finding>& findings);

// What the reader hides and a rewrite would change, from the bytes as they stand: lines over 255
// characters, character 26, carriage returns and line feeds on their own, a last line without CR
// LF; false when the file cannot be read.
bool ScanLineEnds(const std::string& file, std::vector<Finding>& findings);

// A "$TMP$.KEY" left in the key file's directory, noted once per directory (seen keeps them).
void CheckLeftover(const std::string& file, std::set<std::string>& seen, std::vector<Finding>& findings);

}  // namespace keytools
