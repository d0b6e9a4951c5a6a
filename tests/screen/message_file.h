#pragma once
// A message file for the screen tests: record 1 begins with the terminator, each text ends with it.
#include <filesystem>
#include <map>
#include <string>

#include "support/test_support.h"

namespace screentest {

inline void WriteMessageFile(const std::filesystem::path& file,
                             const std::map<int, std::string>& texts) {
    const char terminator = '~';
    const int last = texts.rbegin()->first;
    std::string bytes;
    for (int n = 1; n <= last; ++n) {
        std::string record(62, ' ');
        record[0] = terminator;
        const auto it = texts.find(n);
        const std::string text = (it == texts.end() ? "" : it->second) + terminator;
        record.replace(1, text.size(), text);
        bytes += record;
    }
    testsupport::WriteFile(file, bytes);
}

}  // namespace screentest
