// Reading and rewriting the key file through the host file services.
#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "model/key_file.h"
#include "platform/files/dos_files.h"

namespace model {
namespace {

// The transform's writes go straight into the replacement file. Each line of the key file that
// the transform writes unchanged is a copy; whatever else it writes, and every line it does not
// copy, is a change, kept as the lines it replaced and the lines that replace them, with the
// lines next to it and its place (what an undo checks).
class ReplacementWriter final : public LineWriter {
public:
    explicit ReplacementWriter(platform::FileReplacement& replacement)
            : replacement_(replacement) {}
    void writeLine(const std::string& line) override {
        if (abandoned_) return;
        replacement_.writeLine(line);
        if (current_ != nullptr && !copied_ && line == *current_) {
            copied_ = true;
            endChange(&line);
        } else {
            change().added.push_back(line);
        }
        lastWritten_ = line;
        ++written_;
    }
    void abandon() override { abandoned_ = true; }
    bool abandoned() const { return abandoned_; }

    // Around the transform's work on one line of the key file (nullptr: after the last one).
    void begin(const std::string* line) {
        current_ = line;
        copied_ = false;
    }
    void end() {
        if (current_ != nullptr) {
            if (!copied_) change().removed.push_back(*current_);
            oldPlace_.pass(*current_);
        }
        current_ = nullptr;
    }
    std::vector<LineChange> changes() {
        endChange(nullptr);
        return std::move(changes_);
    }

private:
    LineChange& change() {
        if (!open_) {
            changes_.push_back({written_, {}, {}, lastWritten_, std::nullopt, oldPlace_.next()});
            open_ = true;
        }
        return changes_.back();
    }
    // The line after the last change, nullptr: the end of the file.
    void endChange(const std::string* next) {
        if (open_ && next != nullptr) changes_.back().after = *next;
        open_ = false;
    }

    platform::FileReplacement& replacement_;
    bool abandoned_ = false;
    const std::string* current_ = nullptr;
    bool copied_ = false;
    size_t written_ = 0;  // lines of the new contents so far
    std::optional<std::string> lastWritten_;
    PlaceWalk oldPlace_;  // of the key file's next line
    std::vector<LineChange> changes_;
    bool open_ = false;  // the last change goes on
};

RewriteOutcome NotDone(int error) { return {RewriteOutcome::Kind::NotDone, error}; }

}  // namespace

std::string KeyFilePath(const std::string& languageDirectory, const std::string& keyFileName) {
    const size_t end = keyFileName.find_last_not_of(' ');
    return languageDirectory + (end == std::string::npos ? "" : keyFileName.substr(0, end + 1)) +
           kKeyExtension;
}

std::string TempFilePath(const std::string& languageDirectory) {
    return languageDirectory + kTempFileName;
}

KeyFilePaths PathsOf(const std::string& languageDirectory, const std::string& keyFileName) {
    return {KeyFilePath(languageDirectory, keyFileName), TempFilePath(languageDirectory)};
}

KeyFilePaths PathsOfHostFile(const std::string& hostPath) {
    return {platform::DosPathOfHostPath(hostPath),
            platform::DosPathOfHostPath(platform::DirectoryPrefixOf(hostPath) + kTempFileName)};
}

void ScanKeyFile(const std::string& keyFilePath,
                 const std::function<bool(std::string_view)>& visit) {
    std::optional<platform::TextReader> reader = platform::TextReader::open(keyFilePath);
    if (!reader) return;
    std::string_view line;
    while (reader->readLine(line))
        if (!visit(line)) return;
}

RewriteOutcome RewriteKeyFile(const KeyFilePaths& paths,
                              const std::function<void(const std::string&, LineWriter&)>& eachLine,
                              const std::function<void(LineWriter&)>& atEnd,
                              const RewriteSettings& settings) {
    const std::string& keyFilePath = paths.keyFile;
    // A missing key file is left alone: no lock is taken and no temporary file made.
    if (!platform::FileExists(keyFilePath)) return NotDone(ENOENT);
    int error = 0;
    std::optional<platform::FileReplacement> replacement =
        platform::FileReplacement::begin(keyFilePath, paths.tempFile, error, settings.lockWaitMs,
                                         platform::SystemLock, *settings.calls);
    // Refused also for a read-only key file, which the rename would otherwise replace.
    if (!replacement) return NotDone(error);
    // Read from the file the replacement opened in this rewrite's turn and took the access of: a
    // file opened before it may since have been replaced by another process's rewrite, whose
    // lines would then be lost, and a file opened again by its name may be another one swapped
    // in meanwhile. Gone before the turn began: the replacement is abandoned as it goes out of
    // scope (temporary file removed, turn ended).
    std::optional<platform::TextReader> reader = replacement->readTarget(settings.lineEnds);
    if (!reader) return NotDone(ENOENT);

    ReplacementWriter writer(*replacement);
    std::string line;
    bool endedAsWritten = true;  // every line read ended with CR LF, as the rewrite ends them
    // Read to the end even when the transform has abandoned the rewrite: that the file cannot be
    // kept is the first thing to tell.
    while (reader->readLine(line)) {
        endedAsWritten = endedAsWritten &&
                         reader->lastLineShape().end == platform::TextReader::LineShape::End::CrLf;
        if (writer.abandoned()) continue;
        writer.begin(&line);
        eachLine(line, writer);
        writer.end();
    }
    if (!reader->readWhole()) return {RewriteOutcome::Kind::LinesNotKept};
    // Other programs of the suite write key files without taking turns: what one of them adds
    // after this point must not be lost by the rename.
    const std::optional<platform::ReadState> read = reader->stateReadToEnd();
    const bool endMark = reader->endMarkOffset().has_value();
    reader.reset();
    if (atEnd && !writer.abandoned()) atEnd(writer);
    if (writer.abandoned()) return {RewriteOutcome::Kind::Abandoned};
    if (!read) return {RewriteOutcome::Kind::ChangedMeanwhile};
    RewriteOutcome done{RewriteOutcome::Kind::Done, 0, writer.changes()};
    // The same bytes again (a line held back and written again at its place is no change):
    // nothing to put in place, and the file keeps its inode and times.
    if (settings.leavesUnchangedFile && endedAsWritten &&
        std::ranges::all_of(done.changes, [](const LineChange& c) { return c.removed == c.added; }))
        return {RewriteOutcome::Kind::Done};
    if (endMark) replacement->writeEndOfFileMark();  // a byte the user never touched
    if (!replacement->commit(error, read))
        return error == ESTALE ? RewriteOutcome{RewriteOutcome::Kind::ChangedMeanwhile}
                               : NotDone(error);
    done.replaced = true;
    return done;
}

std::optional<platform::DeletedFile> DeleteKeyFileIfEmpty(const KeyFilePaths& paths,
                                                          int lockWaitMs) {
    return platform::DeleteFileIfEmpty(paths.keyFile, paths.tempFile, lockWaitMs);
}

}  // namespace model
