/*
 * Looks up numbered texts in two files of fixed-size records and builds such records. The four
 * lookups share one path: a cached snapshot of the file is refreshed, the record number is
 * checked, and the text is cut at the terminator. The Get forms turn a miss into a visible marker,
 * while the Find forms report it as nullopt.
 */
#include "model/messages.h"

#include <optional>

#include "platform/files/dos_files.h"

namespace model {
namespace {

// One record by the file's own terminator; nullopt when the file (opened tells which) or the
// record is not there.
std::optional<std::string> ReadMessage(const MessageFiles& files, const std::string& fileName,
                                       int16_t n, bool& opened) {
    // The first lookup of a path inserts its snapshot here, even through a const MessageFiles,
    // because the map is mutable.
    platform::FileSnapshot& file = files.read[fileName];
    opened = platform::Refresh(file, fileName);
    const std::string_view contents = file.bytes();
    // The division drops an incomplete last record, so a file of 130 bytes has two messages.
    const auto records = static_cast<int64_t>(contents.size()) / kMessageRecordSize;
    // A file shorter than one record holds no terminator: answered like a missing record.
    if (!opened || records < 1 || n < 1 || n > records) return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*>(contents.data());
    // Record 1 starts at offset 0, so message 3 starts at byte 124; the terminator comes from the
    // file's first byte, whichever record is read.
    return MessageRecordText(bytes + static_cast<size_t>(n - 1) * kMessageRecordSize, bytes[0]);
}

// The text, or the marker that tells what is missing.
std::string LookUp(const MessageFiles& files, const std::string& fileName, int16_t n,
                   const char* notFoundMarker) {
    bool opened = false;
    // A record with an empty text counts as found and gives an empty string, not a marker.
    if (std::optional<std::string> text = ReadMessage(files, fileName, n, opened)) return *text;
    return opened ? "[" + std::to_string(n) + "]" : notFoundMarker;
}

}  // namespace

void SetMessageFile(MessageFiles& files, const std::string& name) {
    files.programMessageFile = name;  // never cut: a cut path names another file
}

void SetStandardMessageDirectory(MessageFiles& files, const std::string& directory) {
    files.standardMessageDirectory = directory;
}

std::vector<std::string> MessageFilesNotFound(const MessageFiles& files) {
    std::vector<std::string> missing;
    if (files.programMessageFile.empty()) return missing;
    for (const std::string& file :
         {files.programMessageFile, files.standardMessageDirectory + "STANDARD.MSG"})
        if (!platform::RecordFile::open(file, kMessageRecordSize)) missing.push_back(file);
    return missing;
}

std::string GetMessage(const MessageFiles& files, int16_t n) {
    return LookUp(files, files.programMessageFile, n, "*** PM - DATEI NICHT GEFUNDEN ***");
}

std::optional<std::string> FindMessage(const MessageFiles& files, int16_t n) {
    bool opened = false;
    return ReadMessage(files, files.programMessageFile, n, opened);
}

std::string GetStandardMessage(const MessageFiles& files, int16_t n) {
    return LookUp(files, files.standardMessageDirectory + "STANDARD.MSG", n,
                  "*** PMS - DATEI NICHT GEFUNDEN ***");
}

std::optional<std::string> FindStandardMessage(const MessageFiles& files, int16_t n) {
    bool opened = false;
    return ReadMessage(files, files.standardMessageDirectory + "STANDARD.MSG", n, opened);
}

std::string MessageRecordText(const uint8_t* record, uint8_t terminator) {
    // A terminator at p = 4 gives the three characters in bytes 1 to 3.
    for (int p = 1; p <= kMessageTextArea; ++p)
        if (record[p] == terminator)
            return std::string(reinterpret_cast<const char*>(record) + 1, p - 1);
    return "";
}

std::string MessageRecord(std::string_view text, char terminator) {
    std::string record(kMessageRecordSize, terminator);
    // Overwrites as many bytes as it inserts, so the size stays 62. A text of 60 characters would
    // leave no terminator in the text area and read back as empty.
    record.replace(1, text.size(), text);
    return record;
}

}  // namespace model
