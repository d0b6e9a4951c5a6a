#pragma once
// The records of a file list (the key file list, and the file choices of the entry kinds): one
// per file found by a directory search, kept in search order.
#include <cstdint>
#include <memory>
#include <string>

#include <optional>

#include "app.h"
#include "platform/dos_files.h"

namespace keyfile {

struct KeyFileRecord {
    std::string name;  // up to the first ".", padded with blanks to 8 characters
    std::string date;  // " 5.03.94": day, month, year less 1900
    std::string time;  // " 9:05"
    int32_t size = 0;
    std::unique_ptr<KeyFileRecord> next;
};

// A singly linked list of records in the order they were appended.
class KeyFileList {
public:
    KeyFileList() = default;
    KeyFileList(const KeyFileList&) = delete;
    KeyFileList& operator=(const KeyFileList&) = delete;
    ~KeyFileList() { clear(); }

    void append(std::unique_ptr<KeyFileRecord> record);
    void clear();  // released one by one, so that a long list does not recurse
    bool empty() const { return first_ == nullptr; }
    const KeyFileRecord* first() const { return first_.get(); }
    // Record n, counted from 1; nullptr past the end.
    const KeyFileRecord* at(int n) const;

private:
    std::unique_ptr<KeyFileRecord> first_;
    KeyFileRecord* last_ = nullptr;
};

std::unique_ptr<KeyFileRecord> MakeKeyFileRecord(const platform::DirectoryEntry& entry);
// name, two blanks, date, one blank, time, two blanks, size right-aligned in 7 characters.
std::string FileListLine(const KeyFileRecord& record);

// Appends a record for every entry that the search of directory (attribute mask 63) with the
// pattern of the message, cut at 80 characters, finds, except plain directories, files of another
// size when size is given, and files whose name before its extension is longer than longestName.
void SearchFileList(App& app, const std::string& directory, int16_t patternMessage,
                    std::optional<int32_t> size, KeyFileList& files,
                    size_t longestName = std::string::npos);
// Opens the pick list of a file list in the window slot: the line for a new or typed name
// (message 453), then one line per record.
void ShowFileList(App& app, int slot, int16_t titleMessage, const KeyFileList& files);

}  // namespace keyfile
