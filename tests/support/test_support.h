#pragma once
// Shared test helpers: temporary directories and small file utilities.
#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

// A fresh directory under the system's temporary directory, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // The directory as a DOS path text with a trailing "\" (as KELVOR gives it).
    std::string dos() const;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& file);

// The bytes of a message file: 62-byte records, the terminator in byte 0 of record 1, message k
// in record k ended by the terminator; numbers left out read as empty texts.
std::string MessageFile(const std::map<int, std::string>& texts, char terminator = '\x01');

}  // namespace testsupport
