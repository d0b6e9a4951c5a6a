#pragma once
// The line list shared by the pick list and the help list: ListNode and the adding rule.
#include <cstdint>
#include <memory>
#include <string>

namespace lists {

struct ListNode {
    ListNode* previous = nullptr;
    std::string text;  // exactly the line's length
    std::unique_ptr<ListNode> next;
};

struct LineList {
    std::unique_ptr<ListNode> first;
    ListNode* last = nullptr;
    int count = 0;  // holds the lines of any file (a 16-bit count would wrap)

    LineList() = default;
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;
    ~LineList() { clear(); }

    // Expands tabs (tab width tabWidth), turns characters below 32 into blanks, appends the
    // line and returns its node.
    ListNode* add(const std::string& text, int tabWidth);
    void clear();
};

}  // namespace lists
