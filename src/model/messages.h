#pragma once
// Numbered texts from the program message file (UTILS.MSG) and the standard one (STANDARD.MSG),
// and the record layout of both, which the message compiler writes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_snapshot.h"

namespace model {

// A message file is a sequence of 62-byte records, message k in record k: byte 0 of record 1 is
// the file's terminator character; bytes 1 to 60 hold the text up to the first terminator.
inline constexpr int kMessageRecordSize = 62;
inline constexpr int kMessageTextArea = 60;
inline constexpr int kLongestMessage = kMessageTextArea - 1;  // the terminator must fit too

struct MessageFiles {
    std::string programMessageFile;        // full DOS path of UTILS.MSG
    std::string standardMessageDirectory;  // ends with "\"
    // The files as the lookups last read them, by DOS path: not a setting, only what saves
    // reading a file that has not changed since.
    mutable std::map<std::string, platform::FileSnapshot> read;
};

void SetMessageFile(MessageFiles& files, const std::string& name);
void SetStandardMessageDirectory(MessageFiles& files, const std::string& directory);
std::string GetMessage(const MessageFiles& files, int16_t n);
std::string GetStandardMessage(const MessageFiles& files, int16_t n);
// Message n of the program message file where it is there; nullopt where GetMessage answers
// with a marker text (the file cannot be opened, the record cannot be read).
std::optional<std::string> FindMessage(const MessageFiles& files, int16_t n);
// The same for message n of the standard message file.
std::optional<std::string> FindStandardMessage(const MessageFiles& files, int16_t n);
// The full names of the two message files that cannot be opened now (none before start-up has
// set them): the lookups in them answer with the not-found marker.
std::vector<std::string> MessageFilesNotFound(const MessageFiles& files);

// The text a record holds: up to the first terminator in its text area; empty without one.
std::string MessageRecordText(const uint8_t* record, uint8_t terminator);
// The record that holds text (at most kLongestMessage characters, no terminator among them):
// the terminator, the text, then the terminator up to the end of the record.
std::string MessageRecord(std::string_view text, char terminator);

}  // namespace model
