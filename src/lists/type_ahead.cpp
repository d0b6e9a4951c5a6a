#include "lists/type_ahead.h"

#include <algorithm>

#include "platform/cp437.h"

namespace lists {
namespace {

bool BeginsWith(const std::string& text, const std::string& sought) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos || text.size() - start < sought.size()) return false;
    for (const char c : sought)
        if (platform::Cp437Lower(static_cast<uint8_t>(text[start++])) != static_cast<uint8_t>(c))
            return false;
    return true;
}

}  // namespace

ListNode* NodeAt(const LineList& lines, int n) {
    ListNode* node = lines.first.get();
    for (int i = 1; i < n && node != nullptr; ++i) node = node->next.get();
    return node;
}

std::optional<int> TopLineFor(int n, int topLine, int barRow, int count, int visibleRows) {
    if (n >= topLine && n < topLine + visibleRows) return std::nullopt;
    return std::clamp(n - barRow + 1, 1, std::max(1, count - visibleRows + 1));
}

std::optional<int> TypeAheadLine(TypeAhead& t, uint8_t character, int64_t nowMs,
                                 const LineList& lines, int currentLine) {
    const bool newSearch = t.sought.empty() || nowMs - t.lastKeyMs > kTypeAheadPauseMs;
    if (newSearch) t.sought.clear();
    t.lastKeyMs = nowMs;
    if (t.sought.empty() && character == ' ') return std::nullopt;
    t.sought += static_cast<char>(platform::Cp437Lower(character));
    if (lines.count <= 0) return std::nullopt;

    const int first = newSearch ? currentLine % lines.count + 1 : currentLine;
    const ListNode* node = NodeAt(lines, first);
    for (int i = 0, n = first; i < lines.count; ++i) {
        if (BeginsWith(node->text, t.sought)) return n;
        if (node->next) {
            node = node->next.get();
            ++n;
        } else {
            node = lines.first.get();
            n = 1;
        }
    }
    return std::nullopt;
}

}  // namespace lists
