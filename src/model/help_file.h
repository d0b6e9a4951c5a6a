#pragma once
// The help file: 53-byte records, a length byte and 52 characters. An index comes first, up to
// and including the first record that holds the index marker; each index record holds topic keys
// and, between its first and second blank, the number (counted from 1) of the topic's first text
// record. A topic runs from that record s to e - 2, e being the next index record's number; each
// text record shows 50 characters whatever its length byte says. The viewer reads it, the help
// compiler writes it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_files.h"

namespace model {

inline constexpr int kHelpRecordSize = 53;
inline constexpr int kHelpRecordText = 52;
inline constexpr int kHelpLineWidth = 50;  // characters a text record contributes to its topic
inline constexpr char kIndexMarker[] = "@#@";

// The record's text: the first n characters, n being its length byte (at most 52).
std::string HelpRecordText(const uint8_t* record);
// The 50 characters a text record shows.
std::string HelpRecordLine(const uint8_t* record);
// The number between the text's first and second blank; 0 when missing or not a number.
int HelpRecordNumber(const std::string& text);
// The record holding text (at most 52 characters), padded with blanks.
std::string HelpRecord(std::string_view text);

struct TopicRange {
    int s = 0, e = 0;  // records s to e - 2, counted from 1
};
enum class TopicLookup { found, notInFile, damaged };

// Searches the index from record 0 on for the first record whose text holds key; the marker
// record is tested for the key before it ends the search. An index that runs out before its
// marker is a damaged file.
TopicLookup FindTopic(platform::RecordFile& file, const std::string& key, TopicRange& range);
// The topic's lines; nullopt when the range runs past the end of the file.
std::optional<std::vector<std::string>> ReadTopic(platform::RecordFile& file,
                                                  const TopicRange& range);

}  // namespace model
