#pragma once
// What keycheck and keycat share: where a key file's companions are (the language directory with
// its message files, the logo directory) and the visible form of a text.
#include <optional>
#include <string>
#include <string_view>

#include "model/messages.h"

namespace keytools {

// The tools' exit code for a file that cannot be read and for a refused command line.
inline constexpr int kExitTrouble = 2;

struct Places {
    std::string languageDirectory;  // ends with "\" or "/"
    std::string logoDirectory;      // empty: not known, logo fields are not checked
    model::MessageFiles messages;
    bool withMessages = false;  // whether UTILS.MSG is there
};

// The places of an installation (its MORV.CFG's language and logo directories); nullopt, with
// the reason in problem, when its configuration does not name them.
std::optional<Places> InstallationPlaces(const std::string& installationDirectory, std::string& problem);
// Without an installation: a key file's language directory is the one it lies in.
Places PlacesBeside(const std::string& keyFile);
// The directory part of a path, with its trailing "/"; empty for a bare name.
std::string DirectoryOf(const std::string& path);

// Printable ASCII as it stands, except "\" as "\\" (and, for a field among others, "|" as "\|");
// every other byte as "\xHH".
std::string Visible(std::string_view text, bool escapeBar = false);
// The same without the trailing blanks of text.
std::string VisibleTrimmed(std::string_view text, bool escapeBar = false);

}  // namespace keytools
