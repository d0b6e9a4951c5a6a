#pragma once
// keycat's listing: one line of text for each line of a key file, the flag line, the code lines,
// an empty line for each separator line, the group lines and, indented, the entries, each field
// decoded by its kind; a line that is not as keyedit builds it shown whole. keyset shows what it
// changes as these lines.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keycheck_places.h"
#include "platform/files/dos_files.h"

namespace keytools {

using Shape = platform::TextReader::LineShape;

// A line as the reader delivers it (at most 255 characters), how it stood in the file, and all
// of its characters.
struct FileLine {
    std::string text;
    Shape shape;
    std::string_view whole;
};

// The lines of the file by the reader's rules, and what follows a character 26 that ended it.
struct KeyFileBytes {
    std::vector<FileLine> lines;
    std::optional<std::string_view> afterEndMark;
};

// The lines of the file's bytes; nullopt, with the errno, when they cannot be read.
std::optional<KeyFileBytes> KeyFileLinesOf(const std::string& bytes, int& error);

// Bytes shown as they stand, a line feed starting a line of its own: "\x0A" and what follows,
// indented like the first.
std::string Shown(std::string_view bytes, const std::string& indent);

// The listing of a file's lines, fed to line() in file order (number counts from 1): where a
// line stands decides how it reads (a flag line only stands first, code lines before the first
// group line). places: the messages of the kind descriptions, code labels and L list; nullptr
// for none.
class Listing {
public:
    Listing(const keytools::Places* places, std::set<int> groups)
            : places_(places), groups_(std::move(groups)) {}
    std::string line(long number, const FileLine& line);

private:
    std::string message(int n) const {
        return places_ ? keytools::VisibleTrimmed(
                             model::GetMessage(places_->messages, static_cast<int16_t>(n)), true)
                       : std::string();
    }
    std::string entry(std::string_view text) const;
    std::string mainText(std::string_view text) const;

    const keytools::Places* places_;  // nullptr: no message texts
    std::set<int> groups_;
    bool groupSeen_ = false;
};

// The group numbers of the file, for the entries of kind G.
std::set<int> GroupsOf(const KeyFileBytes& file);

}  // namespace keytools
