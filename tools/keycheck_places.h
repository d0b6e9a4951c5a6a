#pragma once
// What keycheck, keycat and keyset share: where a key file's companions are (the language directory with
// its message files, the logo directory) and the visible form of a text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/messages.h"

namespace keytools {

// A field of a key file line: its name and columns (1-based, inclusive); the separator that
// closes it stands at last + 1.
struct Field {
    const char* name;
    int first, last;
};
// The fields in their order, whole (the screens read only 70 characters of the two texts), as the
// model lays a line out.
struct LineFields {
    Field code, free, logo, main, second;
};
const LineFields& Fields();
// The columns that hold the separator on every line, the marker column 2 among them.
const std::vector<int>& SeparatorColumns();
// The field's characters of a line (blanks past the line's end).
std::string FieldText(std::string_view line, const Field& field);

// The largest key file that a tool holds in memory (keycat, and keycheck the standard input):
// over 350,000 lines of 185 characters; a larger one is refused, not read.
inline constexpr size_t kLargestKeyFile = 64 * 1024 * 1024;
// The largest key file that keycheck reads line by line: millions of lines. A larger one (a
// sparse file of gigabytes, say) is refused unread.
inline constexpr size_t kLargestCheckedKeyFile = 1024 * 1024 * 1024;

// "1 byte", "3 bytes".
std::string Bytes(int64_t count);

struct Places {
    std::string languageDirectory;  // ends with "\" or "/"
    std::string logoDirectory;      // empty: not known, logo fields are not checked
    model::MessageFiles messages;
    bool withMessages = false;  // whether UTILS.MSG is there
};

// The places of an installation (its MORV.CFG's language and logo directories); nullopt, with
// the reason in problem, when its configuration does not name them.
std::optional<Places> InstallationPlaces(const std::string& installationDirectory,
                                         std::string& problem);
// Without an installation: a key file's language directory is the one it lies in.
Places PlacesBeside(const std::string& keyFile);

// Printable ASCII as it stands, except "\" as "\\" (and, for a field among others, "|" as "\|");
// every other byte as "\xHH".
std::string Visible(std::string_view text, bool escapeBar = false);
// The same without the trailing blanks of text.
std::string VisibleTrimmed(std::string_view text, bool escapeBar = false);

// A JSON string: quotes, "\" and control characters escaped, other bytes as they stand.
std::string JsonString(std::string_view text);

}  // namespace keytools
