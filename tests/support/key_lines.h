#pragma once
// Key file lines as the tests expect them, written out from the line layout itself and not from
// the program's builders: kind, marker, code (2 characters), free and logo fields (8 each), main
// and second text (80 each), every field padded with blanks and followed by "|"; 185 characters.
#include <string>
#include <vector>

namespace testsupport {

inline std::string PaddedField(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

inline std::string KeyLine(char kind, char marker, const std::string& code,
                           const std::string& free = "", const std::string& logo = "",
                           const std::string& mainText = "", const std::string& second = "") {
    return std::string(1, kind) + marker + PaddedField(code, 2) + "|" + PaddedField(free, 8) + "|" +
           PaddedField(logo, 8) + "|" + PaddedField(mainText, 80) + "|" + PaddedField(second, 80) +
           "|";
}

// The bytes of a DOS text file holding the lines, each ended by CR LF.
inline std::string Dos(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace testsupport
