#include "lists/type_ahead.h"

#include <algorithm>

#include "platform/files/cp437.h"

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

std::optional<int> TopLineFor(int n, int topLine, int barRow, int count, int visibleRows) {
    if (n >= topLine && n < topLine + visibleRows) return std::nullopt;
    // Keeps the bar's row if possible: n = 30, barRow = 4, 35 lines and 10 rows ask for top 27,
    // clamped to 26.
    return std::clamp(n - barRow + 1, 1, std::max(1, count - visibleRows + 1));
}

std::optional<int> TypeAheadLine(TypeAhead& t, uint8_t character, int64_t nowMs,
                                 const LineList& lines, int currentLine) {
    const bool newSearch = t.sought.empty() || nowMs - t.lastKeyMs > kTypeAheadPauseMs;
    if (newSearch) t.sought.clear();
    t.lastKeyMs = nowMs;
    // BeginsWith skips leading blanks, so a search cannot start with one.
    if (t.sought.empty() && character == ' ') return std::nullopt;
    t.sought += static_cast<char>(platform::Cp437Lower(character));
    const int count = lines.count();
    if (count <= 0) return std::nullopt;

    // A new search starts below the current line, wrapping from the last to the first; a continued
    // one may stay where it is.
    const int first = newSearch ? currentLine % count + 1 : currentLine;
    for (int i = 0, n = first; i < count; ++i, n = n % count + 1)
        if (BeginsWith(lines.at(n), t.sought)) return n;
    return std::nullopt;
}

}  // namespace lists
