#pragma once
// Key files as the end-to-end tests read them from the disk.
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/test_support.h"

namespace e2e {

// The lines of a DOS text file, without their CR LF.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The text of a DOS file holding the lines.
inline std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The index of the first line that begins with the prefix; the test fails without one.
inline size_t IndexOf(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return i;
    ADD_FAILURE() << "no line begins with " << prefix;
    return lines.size();
}

// Polls a file until it holds the bytes.
inline bool FileBecomes(const std::filesystem::path& file, const std::string& bytes) {
    return Eventually(
        [&] { return std::filesystem::exists(file) && testsupport::ReadFile(file) == bytes; });
}

// Polls until the file is gone.
inline bool FileIsGone(const std::filesystem::path& file) {
    return Eventually([&] { return !std::filesystem::exists(file); });
}

}  // namespace e2e
