#pragma once
// Shared test helpers: temporary directories and small file utilities.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

struct ProcessOutcome {
    int exitCode = -1;  // -1: the process did not exit by itself
    std::string out, err;
};

// Runs binary with the parameters and exactly the given environment ("NAME=value"), the
// standard input from /dev/null, the standard output and error caught; killed (and the test
// failed) if it has not ended within ten seconds.
ProcessOutcome RunProcess(const std::string& binary, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment);

}  // namespace testsupport
