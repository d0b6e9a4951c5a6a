#pragma once
// keyset's run: the steps of a script in one rewrite of the key file (or of a copy of it, for a
// dry run), and what it changed, as keycat's listing lines.
#include <optional>
#include <string>
#include <vector>

#include "keycheck_places.h"
#include "keyset_changes.h"
#include "model/key_file.h"

namespace keyset {

// What a run changed: for each place, the listing lines it removed and those it added.
struct ListedChange {
    size_t at = 0;  // the first added line's number in the new contents, from 1
    std::vector<std::string> removed, added;
};

struct RunResult {
    model::RewriteOutcome outcome;
    const Step* refusedBy = nullptr;  // Abandoned: the step whose check failed
    std::string refusal;              // and why
    std::vector<ListedChange> changes;
    bool fileDeleted = false;           // a group deletion left the file without a line
    std::vector<std::string> newLines;  // the new contents (Done)
};

// Runs the steps in one rewrite. places: for the listing's message texts (nullptr: none).
RunResult RunSteps(const model::KeyFilePaths& paths, std::vector<Step>& steps,
                   const keytools::Places* places, bool deleteEmptyFile,
                   const model::RewriteSettings& settings = {});

}  // namespace keyset
