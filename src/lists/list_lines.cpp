/*
 * Cleans a text for display, cutting it to 255 characters, and stores it as a list's next line.
 */
#include "lists/list_lines.h"

namespace lists {

namespace {

constexpr std::size_t kMaxLineLength = 255;

std::string ExpandTabs(std::string text, int tabWidth) {
    for (std::size_t p0 = text.find('\t'); p0 != std::string::npos; p0 = text.find('\t')) {
        const int p = static_cast<int>(p0) + 1;  // 1-based position of the tab
        // With width 8, a tab at position 3 gives k = 8: six blanks fill positions 3 to 8.
        const int k = tabWidth * (p / tabWidth + 1);
        text.replace(p0, 1, static_cast<std::size_t>(k - p + 1), ' ');
        if (text.size() > kMaxLineLength) text.resize(kMaxLineLength);
    }
    return text;
}

}  // namespace

void LineList::add(const std::string& text, int tabWidth) {
    std::string line = ExpandTabs(text.substr(0, kMaxLineLength), tabWidth);
    // Without the cast, bytes above 127 could count as negative and be blanked.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    line.shrink_to_fit();
    lines_.push_back(std::move(line));
}

}  // namespace lists
