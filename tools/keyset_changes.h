#pragma once
// keyset's changes: each line of a script as the transforms that one rewrite runs for it (the
// checks it makes first, then the change itself), its values checked by the entry editor's and
// the code line screen's own rules and its line built as they build it.
#include <memory>
#include <string>
#include <vector>

#include "keyset_script.h"
#include "model/key_file_transforms.h"

namespace keyset {

// One transform of a change, and why the change cannot be made when it abandons the rewrite (a
// transform that learns why only in the rewrite's turn writes it there).
struct Check {
    std::unique_ptr<model::LineTransform> transform;
    std::shared_ptr<std::string> refusal;
};

struct Step {
    std::string origin;
    std::vector<Check> checks;  // in the order they run
    bool deletesGroup = false;  // a file left without any line is deleted then
};

// The step of a line; false with the reason when its words are no change or a value is refused.
bool CompileChange(const ScriptLine& line, Step& step, std::string& reason);

}  // namespace keyset
