// The walk over a group region, the groups of a file with their entry counts, and the place of a
// line among the groups.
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

std::vector<GroupEntries> GroupsWithEntryCounts(const std::string& keyFilePath) {
    std::vector<GroupEntries> groups;
    ScanKeyFile(keyFilePath, [&](std::string_view line) {
        if (LineKind(line) == kGroupLine)
            groups.push_back({CodeField(line), GroupNumberOf(line), 0});
        else if (!groups.empty() && IsEntryLine(line))
            ++groups.back().entries;
        return true;
    });
    return groups;
}

void PlaceWalk::pass(std::string_view line) {
    if (LineKind(line) == kGroupLine) {
        next_ = {std::string(line), 0};
    } else if (IsEntryLine(line)) {
        ++next_.entriesBefore;
    }
}

}  // namespace model
