// The walk over a group region.
#include "model/key_file.h"

namespace model {

GroupWalk::Step GroupWalk::visit(std::string_view line) {
    const char kind = LineKind(line);
    if (kind == kGroupLine) {
        inside_ = GroupNumberOf(line) == wanted_;
        return inside_ ? Step::GroupLine : Step::Outside;
    }
    if (!inside_) return Step::Outside;
    // inside_ stays true here, so entry lines after the separator still count until another
    // group's line or leave() ends the region.
    if (kind == kSeparatorLine) return Step::EndOfEntries;
    if (!IsEntryLine(line)) return Step::Other;
    ++counter_;
    return Step::Entry;
}

}  // namespace model
