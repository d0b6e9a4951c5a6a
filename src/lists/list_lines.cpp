#include "lists/list_lines.h"

namespace lists {

namespace {

constexpr std::size_t kMaxLineLength = 255;

std::string ExpandTabs(std::string text, int tabWidth) {
    for (std::size_t p0 = text.find('\t'); p0 != std::string::npos; p0 = text.find('\t')) {
        const int p = static_cast<int>(p0) + 1;  // 1-based position of the tab
        const int k = tabWidth * (p / tabWidth + 1);
        text.replace(p0, 1, static_cast<std::size_t>(k - p + 1), ' ');
        if (text.size() > kMaxLineLength) text.resize(kMaxLineLength);
    }
    return text;
}

}  // namespace

ListNode* LineList::add(const std::string& text, int tabWidth) {
    std::string line = ExpandTabs(text.substr(0, kMaxLineLength), tabWidth);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    auto node = std::make_unique<ListNode>();
    node->text = std::move(line);
    node->text.shrink_to_fit();
    node->previous = last;
    ListNode* added = node.get();
    if (last)
        last->next = std::move(node);
    else
        first = std::move(node);
    last = added;
    ++count;
    return added;
}

void LineList::clear() {
    // Iteratively, so that a long list does not unwind recursively.
    while (first) first = std::move(first->next);
    last = nullptr;
    count = 0;
}

}  // namespace lists
