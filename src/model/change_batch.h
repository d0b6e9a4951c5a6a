#pragma once
// Several changes of a key file in one rewrite: all of them land together, or none does.
#include <cstddef>
#include <vector>

#include "model/key_file.h"
#include "model/key_file_transforms.h"

namespace model {

struct BatchOutcome {
    RewriteOutcome outcome;
    // Abandoned: the first of the transforms (by its place in the list) that abandoned it.
    size_t abandonedBy = 0;
};

// Runs the transforms in one rewrite, in order: each sees the lines the one before it wrote (the
// first sees the file's), so that each checks, in the rewrite's turn, the file as the changes
// before it leave it. When any abandons, nothing is written; the one named is the first in the
// list that did, since those after it saw what it no longer wrote in full.
BatchOutcome RewriteWithAll(const KeyFilePaths& paths,
                            const std::vector<LineTransform*>& transforms,
                            const RewriteSettings& settings = {});

}  // namespace model
