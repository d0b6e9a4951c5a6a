#include "screen/messages.h"

#include <array>
#include <optional>

#include "platform/dos_files.h"

namespace screen {
namespace {

// One record by the file's own terminator. A failed positioning cannot happen with
// positioned reads here: a number before the start reads as a record that is not there.
std::string LookUp(const std::string& fileName, int16_t n, const char* notFoundMarker) {
    std::optional<platform::RecordFile> file =
        platform::RecordFile::open(fileName, kMessageRecordSize);
    if (!file) return notFoundMarker;

    std::string bracketed = "[" + std::to_string(n) + "]";
    std::array<uint8_t, kMessageRecordSize> record{};
    // A file shorter than one record holds no terminator: answered like a missing record.
    if (!file->read(0, record.data())) return bracketed;
    const uint8_t terminator = record[0];
    if (n < 1 || !file->read(n - 1, record.data())) return bracketed;

    for (int p = 1; p <= 60; ++p)
        if (record[p] == terminator)
            return std::string(reinterpret_cast<const char*>(record.data()) + 1, p - 1);
    return "";
}

}  // namespace

void SetMessageFile(ScreenLib& s, const std::string& name) {
    s.messages.programMessageFile = name.substr(0, 255);
}

void SetStandardMessageDirectory(ScreenLib& s, const std::string& directory) {
    s.messages.standardMessageDirectory = directory.substr(0, 255);
}

std::vector<std::string> MessageFilesNotFound(ScreenLib& s) {
    std::vector<std::string> missing;
    if (s.messages.programMessageFile.empty()) return missing;
    for (const std::string& file : {s.messages.programMessageFile,
                                    s.messages.standardMessageDirectory + "STANDARD.MSG"})
        if (!platform::RecordFile::open(file, kMessageRecordSize)) missing.push_back(file);
    return missing;
}

std::string GetMessage(ScreenLib& s, int16_t n) {
    return LookUp(s.messages.programMessageFile, n, "*** PM - DATEI NICHT GEFUNDEN ***");
}

std::string GetStandardMessage(ScreenLib& s, int16_t n) {
    return LookUp(s.messages.standardMessageDirectory + "STANDARD.MSG", n,
                  "*** PMS - DATEI NICHT GEFUNDEN ***");
}

}  // namespace screen
