/*
 * Decodes and builds the fixed-size help records and looks up topics in them. FindTopic scans the
 * index and fills a TopicRange from two neighbouring index records; ReadTopic then turns that
 * range into display lines. FindTopic must return found before its range is used.
 */
#include "model/help_file.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace model {

using Record = std::array<uint8_t, kHelpRecordSize>;

std::string HelpRecordText(const uint8_t* record) {
    const int n = std::min<int>(record[0], kHelpRecordText);
    return std::string(record + 1, record + 1 + n);
}

std::string HelpRecordLine(const uint8_t* record) {
    return std::string(record + 1, record + 1 + kHelpLineWidth);
}

// "ABC 12 X" gives 12. "ABC 12" gives 0 for want of a second blank, and "ABC 12x X" gives 0
// because the digits must fill the whole gap.
int HelpRecordNumber(const std::string& text) {
    const auto first = text.find(' ');
    if (first == std::string::npos) return 0;
    const auto second = text.find(' ', first + 1);
    if (second == std::string::npos) return 0;
    const char* begin = text.data() + first + 1;
    const char* end = text.data() + second;
    int number = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, number);
    return ec == std::errc() && ptr == end && begin != end ? number : 0;
}

std::string HelpRecord(std::string_view text) {
    // The length byte is taken before padding, so HelpRecordText gives back the text without the
    // added blanks.
    std::string record(1, static_cast<char>(text.size()));
    record += text;
    record.resize(kHelpRecordSize, ' ');
    return record;
}

TopicLookup FindTopic(platform::RecordFile& file, const std::string& key, TopicRange& range) {
    Record record{};
    for (int64_t k = 0;; ++k) {
        if (!file.read(k, record.data())) return TopicLookup::damaged;
        const std::string text = HelpRecordText(record.data());
        if (text.find(key) != std::string::npos) {
            range.s = HelpRecordNumber(text);
            // The record after the match supplies the end, even when it is the marker record.
            // Without a number there, e is 0 and ReadTopic returns no lines.
            if (!file.read(k + 1, record.data())) return TopicLookup::damaged;
            range.e = HelpRecordNumber(HelpRecordText(record.data()));
            return TopicLookup::found;
        }
        if (text.find(kIndexMarker) != std::string::npos) return TopicLookup::notInFile;
    }
}

std::optional<std::vector<std::string>> ReadTopic(platform::RecordFile& file,
                                                  const TopicRange& range) {
    std::vector<std::string> lines;
    Record record{};
    // Records count from 0 here but from 1 in the range: s = 5, e = 9 reads r = 4 to 6.
    for (int64_t r = int64_t{range.s} - 1; r <= int64_t{range.e} - 3; ++r) {
        if (!file.read(r, record.data())) return std::nullopt;
        lines.push_back(HelpRecordLine(record.data()));
    }
    return lines;
}

}  // namespace model
