#include "keyfile/key_file_record.h"

namespace keyfile {
namespace {

constexpr size_t kNameWidth = 8;
constexpr size_t kSizeWidth = 7;

// Right-aligned in width characters (longer when the number has more digits).
std::string RightAligned(long long number, size_t width, char fill) {
    std::string digits = std::to_string(number);
    return digits.size() < width ? std::string(width - digits.size(), fill) + digits : digits;
}

}  // namespace

void KeyFileList::append(std::unique_ptr<KeyFileRecord> record) {
    KeyFileRecord* added = record.get();
    if (last_ == nullptr)
        first_ = std::move(record);
    else
        last_->next = std::move(record);
    last_ = added;
}

void KeyFileList::clear() {
    while (first_) first_ = std::move(first_->next);
    last_ = nullptr;
}

const KeyFileRecord* KeyFileList::at(int n) const {
    const KeyFileRecord* record = first_.get();
    for (int i = 1; i < n && record != nullptr; ++i) record = record->next.get();
    return n >= 1 ? record : nullptr;
}

std::unique_ptr<KeyFileRecord> MakeKeyFileRecord(const platform::DirectoryEntry& entry) {
    auto record = std::make_unique<KeyFileRecord>();
    record->name = entry.name.substr(0, entry.name.find('.'));
    if (record->name.size() < kNameWidth) record->name.resize(kNameWidth, ' ');
    record->date = RightAligned(entry.day, 2, ' ') + "." + RightAligned(entry.month, 2, '0') + "." +
                   RightAligned(entry.year - 1900, 2, ' ');
    record->time = RightAligned(entry.hour, 2, ' ') + ":" + RightAligned(entry.minute, 2, '0');
    record->size = entry.size;
    return record;
}

std::string FileListLine(const KeyFileRecord& record) {
    return record.name + "  " + record.date + " " + record.time + "  " +
           RightAligned(record.size, kSizeWidth, ' ');
}

}  // namespace keyfile
