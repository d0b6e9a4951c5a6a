#include "keyfile/key_file_record.h"

#include <algorithm>

#include "lists/pick_list.h"
#include "screen/messages.h"

namespace keyfile {
namespace {

constexpr size_t kNameWidth = 8;
constexpr size_t kSizeWidth = 7;
constexpr uint8_t kAllEntries = 63;
constexpr size_t kPatternLength = 80;
constexpr int kListLeft = 30, kListTop = 3, kListWidth = 40, kListHeight = 12;
constexpr int16_t kNameLineMessage = 453;

// Right-aligned in width characters (longer when the number has more digits).
std::string RightAligned(long long number, size_t width, char fill) {
    std::string digits = std::to_string(number);
    return digits.size() < width ? std::string(width - digits.size(), fill) + digits : digits;
}

}  // namespace

const KeyFileRecord* RecordAt(const FileList& files, int n) {
    return n >= 1 && static_cast<size_t>(n) <= files.size() ? &files[static_cast<size_t>(n - 1)]
                                                            : nullptr;
}

KeyFileRecord MakeKeyFileRecord(const platform::DirectoryEntry& entry) {
    KeyFileRecord record;
    // Up to the extension: a host file may hold more dots than a DOS name, and its name must
    // still lead back to that file.
    record.name = entry.name.substr(0, entry.name.rfind('.'));
    if (record.name.size() < kNameWidth) record.name.resize(kNameWidth, ' ');
    record.date = RightAligned(entry.day, 2, ' ') + "." + RightAligned(entry.month, 2, '0') + "." +
                  RightAligned(entry.year - 1900, 2, ' ');
    record.time = RightAligned(entry.hour, 2, ' ') + ":" + RightAligned(entry.minute, 2, '0');
    record.size = entry.size;
    return record;
}

std::string FileListLine(const KeyFileRecord& record) {
    return record.name + "  " + record.date + " " + record.time + "  " +
           RightAligned(record.size, kSizeWidth, ' ');
}

void SearchFileList(App& app, const std::string& directory, int16_t patternMessage,
                    std::optional<int32_t> size, FileList& files, size_t longestName,
                    const FileFilter& offered) {
    const std::string pattern =
        screen::GetMessage(app.screen, patternMessage).substr(0, kPatternLength);
    const std::vector<platform::DirectoryEntry> found =
        platform::FindFiles(directory, pattern, kAllEntries);
    for (const platform::DirectoryEntry& entry : found) {
        // Only files: a read-only or hidden directory is no more a file than a plain one.
        if ((entry.attribute & platform::kDirectory) != 0) continue;
        if (size && entry.size != *size) continue;
        // A backslash would make the name a path into a subdirectory.
        if (entry.name.find('\\') != std::string::npos) continue;
        if (std::min(entry.name.rfind('.'), entry.name.size()) > longestName) continue;
        if (offered && !offered(entry, found)) continue;
        files.push_back(MakeKeyFileRecord(entry));
    }
}

void ShowFileList(App& app, int slot, int16_t titleMessage, const FileList& files) {
    lists::Titles titles;
    titles[0] = screen::GetMessage(app.screen, titleMessage);
    lists::PickListOpen(app.screen, app.pickList, slot, kListLeft, kListTop, kListWidth,
                        kListHeight, 1, titles);
    lists::PickListAdd(app.pickList, screen::GetMessage(app.screen, kNameLineMessage));
    for (const KeyFileRecord& record : files)
        lists::PickListAdd(app.pickList, FileListLine(record));
}

}  // namespace keyfile
