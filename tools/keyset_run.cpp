#include "keyset_run.h"

#include "key_listing.h"
#include "model/change_batch.h"
#include "model/key_file_changes.h"

namespace keyset {
namespace {

// Copies every line and keeps it: the file as the rewrite read it (first in the chain), or its
// new contents (last).
class LineRecorder final : public model::LineTransform {
public:
    void eachLine(const std::string& line, model::LineWriter& out) override {
        lines.push_back(line);
        out.writeLine(line);
    }
    std::vector<std::string> lines;
};

// keycat's listing of each line, in the context of the whole file.
std::vector<std::string> Listed(const std::vector<std::string>& lines,
                                const keytools::Places* places) {
    std::vector<keytools::FileLine> fileLines;
    for (const std::string& line : lines) {
        keytools::Shape shape;
        shape.length = static_cast<int64_t>(line.size());
        fileLines.push_back({line, shape, line});
    }
    keytools::KeyFileBytes file{fileLines, std::nullopt};
    keytools::Listing listing(places, keytools::GroupsOf(file));
    std::vector<std::string> listed;
    for (size_t i = 0; i < fileLines.size(); ++i)
        listed.push_back(listing.line(static_cast<long>(i) + 1, fileLines[i]));
    return listed;
}

std::vector<ListedChange> ListedChanges(const std::vector<model::LineChange>& changes,
                                        const std::vector<std::string>& oldLines,
                                        const std::vector<std::string>& newLines,
                                        const keytools::Places* places) {
    const std::vector<std::string> before = Listed(oldLines, places),
                                   after = Listed(newLines, places);
    std::vector<ListedChange> listed;
    long shift = 0;  // how many more lines the new contents hold before the change
    for (const model::LineChange& change : changes) {
        const size_t oldAt = static_cast<size_t>(static_cast<long>(change.at) - shift);
        shift += static_cast<long>(change.added.size()) - static_cast<long>(change.removed.size());
        // A line that a change removed and wrote again at its edge (a separator line a transform
        // held back, say) is no change to show.
        size_t first = 0, removedEnd = change.removed.size(), addedEnd = change.added.size();
        while (first < removedEnd && first < addedEnd &&
               change.removed[first] == change.added[first])
            ++first;
        while (removedEnd > first && addedEnd > first &&
               change.removed[removedEnd - 1] == change.added[addedEnd - 1])
            --removedEnd, --addedEnd;
        if (first == removedEnd && first == addedEnd) continue;
        ListedChange l{change.at + first + 1, {}, {}};
        for (size_t k = first; k < removedEnd; ++k) l.removed.push_back(before.at(oldAt + k));
        for (size_t k = first; k < addedEnd; ++k) l.added.push_back(after.at(change.at + k));
        listed.push_back(std::move(l));
    }
    return listed;
}

}  // namespace

RunResult RunSteps(const model::KeyFilePaths& paths, std::vector<Step>& steps,
                   const keytools::Places* places, bool deleteEmptyFile,
                   const model::RewriteSettings& settings) {
    LineRecorder before, after;
    std::vector<model::LineTransform*> transforms{&before};
    std::vector<std::pair<const Step*, const Check*>> owners{{nullptr, nullptr}};
    for (const Step& step : steps)
        for (const Check& check : step.checks) {
            transforms.push_back(check.transform.get());
            owners.emplace_back(&step, &check);
        }
    transforms.push_back(&after);
    owners.emplace_back(nullptr, nullptr);

    const model::BatchOutcome batch = model::RewriteWithAll(paths, transforms, settings);
    RunResult result{batch.outcome, nullptr, {}, {}, false, {}};
    if (batch.outcome.kind == model::RewriteOutcome::Kind::Abandoned &&
        batch.abandonedBy < owners.size() && owners[batch.abandonedBy].first) {
        result.refusedBy = owners[batch.abandonedBy].first;
        result.refusal = *owners[batch.abandonedBy].second->refusal;
        if (result.refusal.empty()) result.refusal = "the key file does not hold what it needs";
    }
    if (!batch.outcome.done()) return result;
    result.changes = ListedChanges(batch.outcome.changes, before.lines, after.lines, places);
    result.newLines = std::move(after.lines);
    bool deletesGroup = false;
    for (const Step& step : steps) deletesGroup = deletesGroup || step.deletesGroup;
    // As the group screen: a deletion that leaves the file without a line deletes the file.
    if (deletesGroup && result.newLines.empty())
        result.fileDeleted = !deleteEmptyFile || model::DeleteKeyFileIfEmpty(paths);
    return result;
}

}  // namespace keyset
