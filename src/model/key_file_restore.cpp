// Bringing back a key file that a change deleted.
#include <cerrno>

#include "model/key_file_changes.h"
#include "platform/files/dos_files.h"

namespace model {

RewriteOutcome RestoreKeyFile(const KeyFilePaths& paths, const std::vector<std::string>& lines,
                              const platform::DeletedFile& deleted,
                              const RewriteSettings& settings) {
    int error = 0;
    std::optional<platform::FileReplacement> replacement = platform::FileReplacement::beginRestore(
        paths.keyFile, paths.tempFile, deleted, error, settings.lockWaitMs, platform::SystemLock,
        *settings.calls);
    if (!replacement) return {RewriteOutcome::Kind::NotDone, error};
    for (const std::string& line : lines) replacement->writeLine(line);
    if (replacement->commit(error)) return {RewriteOutcome::Kind::Done};
    // A file of that name is there: said as the reason, never taken for a change meanwhile.
    return {RewriteOutcome::Kind::NotDone, error == ESTALE ? EEXIST : error};
}

}  // namespace model
