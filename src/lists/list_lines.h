#pragma once
// The lines of a list, shared by the pick list and the help list, and the rule for adding one.
#include <string>
#include <vector>

namespace lists {

class LineList {
public:
    // Expands tabs (tab width tabWidth), turns characters below 32 into blanks and appends the
    // line.
    void add(const std::string& text, int tabWidth);
    void clear() { lines_.clear(); }
    // Holds the lines of any file (a 16-bit count would wrap).
    int count() const { return static_cast<int>(lines_.size()); }
    // Line n, counted from 1.
    const std::string& at(int n) const { return lines_.at(static_cast<size_t>(n - 1)); }

private:
    std::vector<std::string> lines_;
};

}  // namespace lists
