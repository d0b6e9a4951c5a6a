// Reading and rewriting the key file through the host file services.
#include <cerrno>
#include <optional>
#include <string>

#include "model/key_file.h"
#include "platform/dos_files.h"

namespace keyfile {
namespace {

// The transform's writes go straight into the replacement file.
class ReplacementWriter final : public LineWriter {
public:
    explicit ReplacementWriter(platform::FileReplacement& replacement) : replacement_(replacement) {}
    void writeLine(const std::string& line) override {
        if (!abandoned_) replacement_.writeLine(line);
    }
    void abandon() override { abandoned_ = true; }
    bool abandoned() const { return abandoned_; }

private:
    platform::FileReplacement& replacement_;
    bool abandoned_ = false;
};

RewriteOutcome NotDone(int error) { return {RewriteOutcome::Kind::NotDone, error}; }

}  // namespace

std::string KeyFilePath(const ProgramValues& values) {
    const std::string& name = values.currentKeyFileName;
    const size_t end = name.find_last_not_of(' ');
    return values.languageDirectory + (end == std::string::npos ? "" : name.substr(0, end + 1)) +
           kKeyExtension;
}

std::string TempFilePath(const ProgramValues& values) {
    return values.languageDirectory + kTempFileName;
}

void ScanKeyFile(const ProgramValues& values, const std::function<bool(std::string_view)>& visit) {
    std::optional<platform::TextReader> reader = platform::TextReader::open(KeyFilePath(values));
    if (!reader) return;
    std::string_view line;
    while (reader->readLine(line))
        if (!visit(line)) return;
}

RewriteOutcome RewriteKeyFile(const ProgramValues& values,
                              const std::function<void(const std::string&, LineWriter&)>& eachLine,
                              const std::function<void(LineWriter&)>& atEnd, int lockWaitMs,
                              const platform::FileCalls& calls) {
    const std::string keyFilePath = KeyFilePath(values);
    // A missing key file is left alone: no lock is taken and no temporary file made.
    if (!platform::FileExists(keyFilePath)) return NotDone(ENOENT);
    int error = 0;
    std::optional<platform::FileReplacement> replacement =
        platform::FileReplacement::begin(keyFilePath, TempFilePath(values), error, lockWaitMs,
                                         platform::SystemLock, calls);
    // Refused also for a read-only key file, which the rename would otherwise replace.
    if (!replacement) return NotDone(error);
    // Opened only in this rewrite's turn: a file opened before it may since have been replaced by
    // another process's rewrite, whose lines would then be lost. Should the open fail now, the
    // replacement is abandoned as it goes out of scope (temporary file removed, turn ended).
    std::optional<platform::TextReader> reader = platform::TextReader::open(keyFilePath);
    if (!reader) return NotDone(errno);

    ReplacementWriter writer(*replacement);
    std::string line;
    // Read to the end even when the transform has abandoned the rewrite: that the file cannot be
    // kept is the first thing to tell.
    while (reader->readLine(line))
        if (!writer.abandoned()) eachLine(line, writer);
    if (!reader->readWhole()) return {RewriteOutcome::Kind::LinesNotKept};
    // Other programs of the suite write key files without taking turns: what one of them adds
    // after this point must not be lost by the rename.
    const std::optional<platform::FileState> read = reader->stateReadToEnd();
    const bool endMark = reader->endMarkOffset().has_value();
    reader.reset();
    if (atEnd && !writer.abandoned()) atEnd(writer);
    if (writer.abandoned()) return {RewriteOutcome::Kind::Abandoned};
    if (!read) return {RewriteOutcome::Kind::ChangedMeanwhile};
    if (endMark) replacement->writeEndOfFileMark();  // a byte the user never touched
    if (!replacement->commit(error, read))
        return error == ESTALE ? RewriteOutcome{RewriteOutcome::Kind::ChangedMeanwhile} : NotDone(error);
    return {RewriteOutcome::Kind::Done};
}

bool DeleteKeyFileIfEmpty(const ProgramValues& values, int lockWaitMs) {
    return platform::DeleteFileIfEmpty(KeyFilePath(values), TempFilePath(values), lockWaitMs);
}

}  // namespace keyfile
