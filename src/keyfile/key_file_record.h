#pragma once
// The records of a file list (the key file list, and the file choices of the entry kinds): one
// per file found by a directory search, kept in search order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app.h"
#include "keyfile/model_names.h"
#include "platform/files/dos_files.h"

namespace keyfile {

struct KeyFileRecord {
    std::string name;  // up to the first ".", padded with blanks to 8 characters
    std::string date;  // " 5.03.94": day, month, year less 1900
    std::string time;  // " 9:05"
    int32_t size = 0;
};

// The records of one directory search, in the order it found them: the key file list and the
// lists of the entry kinds' file choices.
using FileList = std::vector<KeyFileRecord>;
// Record n, counted from 1 as the list's lines after its first; nullptr past the end.
const KeyFileRecord* RecordAt(const FileList& files, int n);

KeyFileRecord MakeKeyFileRecord(const platform::DirectoryEntry& entry);
// name, two blanks, date, one blank, time, two blanks, size right-aligned in 7 characters.
std::string FileListLine(const KeyFileRecord& record);

// Whether a file found by the search is offered; found is the whole search result.
using FileFilter = std::function<bool(const platform::DirectoryEntry& entry,
                                      const std::vector<platform::DirectoryEntry>& found)>;

// Appends a record for every entry that the search of directory (attribute mask 63) with the
// pattern of the message, cut at 80 characters, finds, except directories, files of another size
// when size is given, files whose name before its extension is longer than longestName, and
// files that the filter, when given, does not offer.
void SearchFileList(App& app, const std::string& directory, int16_t patternMessage,
                    std::optional<int32_t> size, FileList& files,
                    size_t longestName = std::string::npos, const FileFilter& offered = {});
// Opens the pick list of a file list in the window slot: the line for a new or typed name
// (message 453), then one line per record.
void ShowFileList(App& app, int slot, int16_t titleMessage, const FileList& files);

}  // namespace keyfile
