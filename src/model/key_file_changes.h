#pragma once
// Every change of a key file, as one rewrite each: the flag line, groups, entries and code lines.
// Each checks, in the rewrite's turn, that the file still holds what the change was made for, and
// otherwise abandons the rewrite (RewriteOutcome::Kind::Abandoned) and writes nothing. The
// screens, the tools and the tests all change key files through these.
#include <optional>
#include <string>
#include <vector>

#include "model/key_file.h"

namespace model {

// The flag line on (written first) or off (every flag line dropped). Abandoned when the file's
// flag state already is newState.
RewriteOutcome SwitchFlagLine(const KeyFilePaths& paths, bool newState,
                              const RewriteSettings& settings = {});

// A separator line and the group line of the number after the last line. Abandoned when the file
// holds a group line of that number.
RewriteOutcome AppendGroup(const KeyFilePaths& paths, int number,
                           const RewriteSettings& settings = {});

// Removes the group: its separator line, its group line and its region; a file left without any
// line is deleted then (fileDeleted).
struct GroupDeletion {
    RewriteOutcome outcome;
    std::optional<platform::DeletedFile> fileDeleted;  // what was deleted, to bring it back
};
GroupDeletion DeleteGroup(const KeyFilePaths& paths, int number,
                          const RewriteSettings& settings = {});

// Writes newLine at the entry number of the group: in place of the entry there (replace), or
// before it (insert); where the group has fewer entries, as its last entry. listedLine is the
// line that stood at the entry number when the entries were listed (empty: there was none): the
// store is abandoned unless the file still holds that line there, or the group is gone.
// landedAt: the new line's entry number afterwards.
enum class EntryStore { Insert, Replace };
struct EntryStoring {
    RewriteOutcome outcome;
    int landedAt = 0;
};
EntryStoring StoreEntry(const KeyFilePaths& paths, int group, int entryNumber, EntryStore how,
                        const std::string& newLine, const std::string& listedLine,
                        const RewriteSettings& settings = {});

// Removes the entry at the entry number of the group; abandoned unless it is listedLine.
RewriteOutcome DeleteEntry(const KeyFilePaths& paths, int group, int entryNumber,
                           const std::string& listedLine, const RewriteSettings& settings = {});

// A code line as a list showed it: the n-th code line of the file (counted from 0), and its text.
struct ListedCodeLine {
    size_t position = 0;
    std::string line;
};

// Writes the code line (newLine, of the code) in place of every line with the code, or else
// directly before the first group line, or at the end of a file without one. With listed, the
// store is abandoned unless that code line still stands where it was listed; without (a typed
// code), it is abandoned when the file holds a line of the code, which another user made.
// landedAt: where the new line stands among the file's code lines afterwards (the first place
// it took).
struct CodeLineStoring {
    RewriteOutcome outcome;
    size_t landedAt = 0;
};
CodeLineStoring StoreCodeLine(const KeyFilePaths& paths, const std::string& code,
                              const std::string& newLine,
                              const std::optional<ListedCodeLine>& listed,
                              const RewriteSettings& settings = {});

// Removes every code line with the code; with listed, as for a store.
RewriteOutcome DeleteCodeLine(const KeyFilePaths& paths, const std::string& code,
                              const std::optional<ListedCodeLine>& listed,
                              const RewriteSettings& settings = {});

// Takes a rewrite's changes back: the lines each change added give way to the lines it removed.
// Abandoned unless the file holds, at each change's line number, the line before it, the lines
// it added and the line after them as the change left them; unless its removed lines go back to
// the place they had (under the same group line, after as many entry lines of it); when an
// entry line that stays would come to stand under another group line; and when a flag line, or
// a group or code line, would go back beside a line that stays of the same kind, group number
// or code.
RewriteOutcome UndoChanges(const KeyFilePaths& paths, const std::vector<LineChange>& changes,
                           const RewriteSettings& settings = {});

// Brings back a key file that a change deleted: a new file of the lines (with the same crash-safe
// replacement as every rewrite) under the names it had (a link again a link to it) and with the
// owner, group, mode and attributes it had, or refused as a rewrite that cannot keep them; made
// only if no file of those names exists, otherwise not done with EEXIST.
RewriteOutcome RestoreKeyFile(const KeyFilePaths& paths, const std::vector<std::string>& lines,
                              const platform::DeletedFile& deleted,
                              const RewriteSettings& settings = {});

}  // namespace model
