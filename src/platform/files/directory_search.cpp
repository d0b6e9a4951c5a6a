// Directory search with DOS wildcard patterns and the attribute mask.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string_view>

#include "platform/files/dos_files.h"
#include "platform/files/dos_io.h"

namespace platform {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A name or extension part against its pattern part, as DOS matches the blank-padded fields:
// "?" matches any character or the padding after the end, "*" matches the rest of the part.
bool MatchesPart(std::string_view text, std::string_view pattern) {
    size_t i = 0;
    for (const char p : pattern) {
        if (p == '*') return true;
        if (i < text.size()) {
            if (p != '?' && Lower(p) != Lower(text[i])) return false;
            ++i;
        } else if (p != '?') {
            return false;
        }
    }
    return i == text.size();
}

// Name part and extension part, split at the last ".".
std::pair<std::string_view, std::string_view> SplitName(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// The entry's attribute; 0 for anything but a regular file or a directory. A symbolic link
// counts as what it points to, without opening it.
uint8_t AttributeOf(int dirFd, const char* name, const struct stat& st) {
    uint8_t attribute;
    if (S_ISDIR(st.st_mode))
        attribute = kDirectory;
    else if (S_ISREG(st.st_mode))
        attribute = kArchive;
    else
        return 0;
    if (name[0] == '.') attribute |= kHidden;
    if (io::IsReadOnly(dirFd, name, st)) attribute |= kReadOnly;
    return attribute;
}

DirectoryEntry EntryFor(const char* name, uint8_t attribute, const struct stat& st) {
    DirectoryEntry entry;
    entry.name = name;
    entry.attribute = attribute;
    struct tm local {};
    localtime_r(&st.st_mtime, &local);
    entry.year = local.tm_year + 1900;
    entry.month = local.tm_mon + 1;
    entry.day = local.tm_mday;
    entry.hour = local.tm_hour;
    entry.minute = local.tm_min;
    entry.second = local.tm_sec;
    if (S_ISREG(st.st_mode))
        entry.size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
    return entry;
}

}  // namespace

bool MatchesDosPattern(const std::string& name, const std::string& pattern) {
    const auto [namePart, extension] = SplitName(name);
    const auto [namePattern, extensionPattern] = SplitName(pattern);
    return MatchesPart(namePart, namePattern) && MatchesPart(extension, extensionPattern);
}

std::vector<DirectoryEntry> FindFiles(const std::string& dosDirectory, const std::string& pattern,
                                      uint8_t attributeMask) {
    std::vector<DirectoryEntry> entries;
    std::string host = HostPath(dosDirectory);
    if (host.empty()) host.push_back('.');
    DIR* dir = ::opendir(host.c_str());
    if (dir == nullptr) return entries;
    const int dirFd = ::dirfd(dir);
    constexpr uint8_t kMaskedAttributes = kHidden | kSystem | kVolumeLabel | kDirectory;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == ".." || !MatchesDosPattern(e->d_name, pattern)) continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, 0) != 0) continue;  // a broken link, or gone
        const uint8_t attribute = AttributeOf(dirFd, e->d_name, st);
        if (attribute == 0 || (attribute & kMaskedAttributes & ~attributeMask) != 0) continue;
        entries.push_back(EntryFor(e->d_name, attribute, st));
    }
    ::closedir(dir);
    return entries;
}

}  // namespace platform
