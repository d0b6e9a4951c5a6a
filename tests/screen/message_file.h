#pragma once
// A message file for the screen tests: record 1 begins with the terminator, each text ends with it.
#include <filesystem>
#include <map>
#include <string>

#include "support/test_support.h"

namespace screentest {

inline void WriteMessageFile(const std::filesystem::path& file,
                             const std::map<int, std::string>& texts) {
    testsupport::WriteFile(file, testsupport::MessageFile(texts, '~'));
}

}  // namespace screentest
