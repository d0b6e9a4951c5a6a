// Taking a change back: the lines it replaced put back where it wrote.
#include <cerrno>
#include <set>

#include "model/key_file_changes.h"
#include "platform/files/dos_files.h"

namespace model {
namespace {

// What a file holds one line of: the flag line, a group's line (by its number), a code's line.
std::optional<std::string> OneOfAKind(const std::string& line) {
    switch (LineKind(line)) {
        case kFlagLine: return std::string(1, kFlagLine);
        case kCodeLine: return kCodeLine + CodeField(line);
        case kGroupLine:
            if (GroupNumberOf(line) == 0) return std::nullopt;
            return kGroupLine + std::to_string(GroupNumberOf(line));
        default: return std::nullopt;
    }
}

// The undo as a rewrite. The file must hold, at each change's line number, what the change left
// there: the line before it, the lines it added and the line after them. Its removed lines go
// back only to the place they had (the same group line, the same number of entries before them),
// every entry line that stays keeps its group, and no line that goes back is a flag, group or
// code line of a kind, number or code that a line that stays already has.
class Undoing {
public:
    explicit Undoing(const std::vector<LineChange>& changes) : changes_(changes) {}

    void eachLine(const std::string& line, LineWriter& out) {
        if (!afterMatches(&line) || !startChanges(&line, out)) return out.abandon();
        if (takingAway_) {
            const LineChange& change = changes_[next_];
            if (line != change.added[matched_]) return out.abandon();
            passed(line);
            if (++matched_ == change.added.size()) finishChange();
            return;
        }
        // An entry line that stays must stay in its group.
        if (IsEntryLine(line) && in_.next().groupLine != out_.next().groupLine)
            return out.abandon();
        if (const std::optional<std::string> kind = OneOfAKind(line)) kept_.insert(*kind);
        write(line, out);
        passed(line);
    }

    void atEnd(LineWriter& out) {
        if (!afterMatches(nullptr) || !startChanges(nullptr, out)) return out.abandon();
        if (takingAway_ || next_ < changes_.size()) return out.abandon();  // the file ends early
        for (const std::string& kind : putBack_)
            if (kept_.contains(kind)) return out.abandon();
    }

private:
    // Puts back the lines of every change that starts at the line at hand (nullptr: the end).
    bool startChanges(const std::string* line, LineWriter& out) {
        while (!takingAway_ && next_ < changes_.size() && changes_[next_].at == index_) {
            const LineChange& change = changes_[next_];
            if (change.before != previous_) return false;
            if (!change.removed.empty() && change.place != out_.next()) return false;
            for (const std::string& removed : change.removed) {
                if (const std::optional<std::string> kind = OneOfAKind(removed))
                    putBack_.insert(*kind);
                write(removed, out);
            }
            if (!change.added.empty()) {
                takingAway_ = true;
                matched_ = 0;
                continue;
            }
            finishChange();
            if (!afterMatches(line)) return false;
        }
        return true;
    }
    void finishChange() {
        awaitingAfter_ = &changes_[next_++];
        takingAway_ = false;
    }
    // The line after the change just taken back is the one it had after it.
    bool afterMatches(const std::string* line) {
        if (awaitingAfter_ == nullptr) return true;
        const std::optional<std::string>& after = awaitingAfter_->after;
        awaitingAfter_ = nullptr;
        return line == nullptr ? !after : after == *line;
    }
    void write(const std::string& line, LineWriter& out) {
        out.writeLine(line);
        out_.pass(line);
    }
    void passed(const std::string& line) {
        in_.pass(line);
        previous_ = line;
        ++index_;
    }

    const std::vector<LineChange>& changes_;
    size_t index_ = 0;                           // of the file's line at hand
    std::optional<std::string> previous_;        // the file's line before it
    size_t next_ = 0;                            // the change to take back next
    bool takingAway_ = false;                    // among the lines it added
    size_t matched_ = 0;                         // of those, the ones found
    const LineChange* awaitingAfter_ = nullptr;  // taken back: the next line must be its after
    PlaceWalk in_, out_;                         // the file as it is, and as the undo writes it
    std::set<std::string> kept_, putBack_;       // one-of-a-kind lines that stay, and that go back
};

}  // namespace

RewriteOutcome UndoChanges(const KeyFilePaths& paths, const std::vector<LineChange>& changes,
                           const RewriteSettings& settings) {
    Undoing undoing(changes);
    return RewriteKeyFile(
        paths, [&](const std::string& line, LineWriter& out) { undoing.eachLine(line, out); },
        [&](LineWriter& out) { undoing.atEnd(out); }, settings);
}

}  // namespace model
