// Taking a change back: the lines it replaced put back where it wrote.
#include <cerrno>

#include "model/key_file_changes.h"
#include "platform/dos_files.h"

namespace model {

RewriteOutcome UndoChanges(const KeyFilePaths& paths, const std::vector<LineChange>& changes,
                           const RewriteSettings& settings) {
    size_t index = 0;    // of the file's line at hand
    size_t next = 0;     // the change to take back next
    size_t matched = 0;  // of its added lines, those found where it wrote them
    const auto putBack = [&](LineWriter& out) {
        for (const std::string& line : changes[next].removed) out.writeLine(line);
        ++next;
        matched = 0;
    };
    // Changes that added nothing stand between two lines: before the line at their place.
    const auto putBackRemovals = [&](LineWriter& out) {
        while (next < changes.size() && changes[next].at == index && changes[next].added.empty())
            putBack(out);
    };
    const auto eachLine = [&](const std::string& line, LineWriter& out) {
        putBackRemovals(out);
        const bool added = next < changes.size() && index >= changes[next].at;
        ++index;
        if (!added) return out.writeLine(line);
        const LineChange& change = changes[next];
        if (line != change.added[matched]) return out.abandon();
        if (++matched == change.added.size()) putBack(out);
    };
    const auto atEnd = [&](LineWriter& out) {
        putBackRemovals(out);
        if (next < changes.size()) out.abandon();  // the file ends before what a change wrote
    };
    return RewriteKeyFile(paths, eachLine, atEnd, settings);
}

}  // namespace model
