#include "keyfile/undo.h"

#include <optional>

#include "keyfile/screen_support.h"
#include "model/key_file_changes.h"
#include "screen/message_line.h"
#include "screen/messages.h"

namespace keyfile {
namespace {

// The newest entry that the undo key takes back now, if any.
std::optional<size_t> NewestUndoable(const App& app) {
    const UndoHistory& history = app.undoHistory;
    const bool fileChosen = !app.values.currentKeyFileName.empty();
    const std::string keyFile = KeyFilePathsOf(app).keyFile;
    // The test comes before the decrement, so i runs from size - 1 down to 0 and an empty history
    // skips the loop.
    for (size_t i = history.size(); i-- > 0;) {
        const UndoEntry& entry = history[i];
        if (fileChosen ? entry.paths.keyFile == keyFile
                       : entry.kind == UndoEntry::Kind::FileDeleted)
            return i;
    }
    return std::nullopt;
}

// The lines of a file that a change emptied: all it removed.
std::vector<std::string> RemovedLines(const UndoEntry& entry) {
    std::vector<std::string> lines;
    for (const LineChange& change : entry.changes)
        lines.insert(lines.end(), change.removed.begin(), change.removed.end());
    return lines;
}

RewriteOutcome TakeBack(const App& app, const UndoEntry& entry) {
    const RewriteSettings settings = RewriteSettingsOf(app);
    switch (entry.kind) {
        case UndoEntry::Kind::Lines: return UndoChanges(entry.paths, entry.changes, settings);
        case UndoEntry::Kind::FileDeleted:
            return RestoreKeyFile(entry.paths, RemovedLines(entry), entry.deletedFile, settings);
        case UndoEntry::Kind::FileCreated:
            return DeleteKeyFileIfEmpty(entry.paths, settings.lockWaitMs).has_value()
                       ? RewriteOutcome{RewriteOutcome::Kind::Done}
                       : RewriteOutcome{RewriteOutcome::Kind::Abandoned};
    }
    return {};
}

}  // namespace

void Remember(App& app, UndoEntry::Kind kind, int16_t undoneMessage,
              std::vector<LineChange> changes) {
    app.undoHistory.push_back({kind,
                               KeyFilePathsOf(app),
                               app.values.currentKeyFileName,
                               undoneMessage,
                               std::move(changes),
                               {}});
}

bool UndoLastChange(App& app) {
    const std::optional<size_t> newest = NewestUndoable(app);
    if (!newest) {
        Refuse(app, kNothingToUndoMessage);
        return false;
    }
    // A copy, because the erase below destroys the history's own element while its kind, name and
    // message are still needed.
    const UndoEntry entry = app.undoHistory[*newest];
    if (!Changed(app, TakeBack(app, entry))) return false;  // kept: the file may come back to it
    app.undoHistory.erase(app.undoHistory.begin() + static_cast<long>(*newest));
    // The restored file becomes current again, so the next undo can match its older entries by
    // path.
    if (entry.kind == UndoEntry::Kind::FileDeleted)
        app.values.currentKeyFileName = entry.keyFileName;
    // With no file chosen, the next undo considers only FileDeleted entries.
    if (entry.kind == UndoEntry::Kind::FileCreated) app.values.currentKeyFileName.clear();
    screen::ShowMessageLine(app.screen, screen::GetMessage(app.screen, entry.undoneMessage));
    return true;
}

}  // namespace keyfile
