/*
 * Loads the settings file into memory as cut lines, finds a setting by scanning those lines from
 * the top, and builds directory paths from the values found. A failed read is not reported at
 * once: it stays in the ConfigFile and comes back as the result code of each lookup.
 * ReadNetAndProjectPaths has to run before ResolvePath, which takes the directories for "^" and
 * "~" from the same ProgramValues.
 */
#include "config/config.h"

#include "platform/files/dos_files.h"

namespace startup {
namespace {

constexpr size_t kConfigLineLength = 120;
constexpr size_t kNameLength = 80, kValueLength = 80;
constexpr char kConfigFileName[] = "MORV.CFG";

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCased(std::string text) {
    for (char& c : text) c = Upper(c);
    return text;
}

std::string WithoutTrailingBlanks(std::string text) {
    // For an empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string WithTrailingBackslash(std::string text) {
    if (text.empty() || text.back() != '\\') text += '\\';
    return text;
}

std::string CutAt(std::string text, size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

// A line that is no setting: a comment, an "[EOF]" line, a line without "=".
bool IsIgnored(const std::string& line) {
    // An "[EOF]" line is merely skipped; settings below it still count.
    return (!line.empty() && line[0] == '!') || BeginsWithIgnoringCase(line, "[EOF]") ||
           line.find('=') == std::string::npos;
}

std::string SettingNameOf(const std::string& line) {
    // Only blanks before the "=" are dropped; a line indented with blanks keeps them in its name
    // and matches no setting.
    return UpperCased(WithoutTrailingBlanks(CutAt(line.substr(0, line.find('=')), kNameLength)));
}

std::string ValueOf(const std::string& line) {
    size_t start = line.find('=') + 1;
    while (start + 1 < line.size() && line[start] == ' ') ++start;  // never past the last character
    const std::string value = start < line.size() ? line.substr(start, kValueLength) : "";
    // Blanks go before quotes do, so a value written as "AB " in quotes keeps its last blank.
    return RemoveQuotes(WithoutTrailingBlanks(value));
}

// A Unix path in the configuration ("/...") is absolute as well as a DOS one ("\...", "X:...").
bool IsAbsolute(const std::string& path) {
    return (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
           (path.size() >= 2 && path[1] == ':');
}

}  // namespace

// An empty pattern matches every text.
bool BeginsWithIgnoringCase(const std::string& text, const std::string& pattern) {
    if (text.size() < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (Upper(text[i]) != Upper(pattern[i])) return false;
    return true;
}

std::string RemoveQuotes(const std::string& text) {
    std::string result;
    for (const char c : text)
        if (c != '"') result += c;
    return result;
}

ConfigFile ReadConfigFile(const ProgramValues& values) {
    ConfigFile config;
    if (values.installationDirectory.empty()) {
        config.readResult = kNoInstallationDirectory;
        return config;
    }
    // The name is appended without a separator, so the installation directory must bring its own
    // trailing backslash.
    auto file = platform::TextReader::open(values.installationDirectory + kConfigFileName,
                                           platform::TextReader::LineEnds::DosOrUnix);
    if (!file) {
        config.readResult = kNoConfigFile;
        return config;
    }
    std::string line;
    while (file->readLine(line)) config.lines.push_back(CutAt(line, kConfigLineLength));
    config.readResult = kSettingFound;
    return config;
}

std::string ReadConfigValue(const ConfigFile& config, const std::string& name,
                            int16_t& resultCode) {
    const std::string wanted = UpperCased(name);
    resultCode = config.readResult;
    if (resultCode != kSettingFound) return {};
    for (const std::string& line : config.lines) {
        if (IsIgnored(line) || SettingNameOf(line) != wanted) continue;
        // The first matching line wins, and a setting with nothing after "=" is found, with an
        // empty value.
        return ValueOf(line);
    }
    resultCode = kSettingMissing;
    return {};
}

std::string ResolvePath(const ProgramValues& values, const ConfigFile& config,
                        const std::string& name, int16_t& resultCode) {
    std::string value = ReadConfigValue(config, "PATH" + UpperCased(name), resultCode);
    std::string prefix;
    // "^" is tested before "~", so "^~X" takes both prefixes while "~^X" keeps its "^" as part of
    // the path.
    if (!value.empty() && value[0] == '^') {
        prefix += values.networkDirectory;
        value.erase(0, 1);
    }
    if (!value.empty() && value[0] == '~') {
        prefix += values.projectDirectory;
        value.erase(0, 1);
    }
    std::string path = prefix + value;
    if (!IsAbsolute(path)) path = values.installationDirectory + path;
    // Never cut: a cut directory would name another place.
    return WithTrailingBackslash(path);
}

// The network directory is set first because a project path may start with "^".
void ReadNetAndProjectPaths(ProgramValues& values, const ConfigFile& config) {
    int16_t ignored = 0;  // a missing setting reads as an empty value
    values.networkDirectory.clear();
    if (BeginsWithIgnoringCase(ReadConfigValue(config, "DoNet", ignored), "TRUE"))
        values.networkDirectory =
            WithTrailingBackslash(ReadConfigValue(config, "PATHNET", ignored));

    values.projectDirectory.clear();
    if (BeginsWithIgnoringCase(ReadConfigValue(config, "DoProject", ignored), "TRUE")) {
        const std::string currentProject = ReadConfigValue(config, "CURRENTPROJECT", ignored);
        std::string project =
            WithTrailingBackslash(ReadConfigValue(config, "PATHPROJECT", ignored));
        project += currentProject + "\\";
        if (project[0] == '^') project = values.networkDirectory + project.substr(1);
        values.projectDirectory = project;
    }
}

}  // namespace startup
