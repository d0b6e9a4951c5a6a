#pragma once
// What the key file benchmarks share: where their generated key files go ($KEYEDIT_BENCH_DIR, or
// a fresh temporary directory when it is not set, removed by the benchmark's main at the end),
// and the scan they are held to.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/key_file.h"

namespace bench {

// The lines ScanKeyFile hands out, counted: the scan that the other measurements are held to.
inline int64_t ScannedLines(const std::string& keyFilePath) {
    int64_t seen = 0;
    model::ScanKeyFile(keyFilePath, [&](std::string_view line) {
        seen += !line.empty();
        return true;
    });
    return seen;
}

inline std::filesystem::path BenchDirectory() {
    namespace fs = std::filesystem;
    static const fs::path directory = [] {
        if (const char* given = std::getenv("KEYEDIT_BENCH_DIR");
            given != nullptr && *given != '\0') {
            fs::create_directories(given);
            return fs::path(given);
        }
        std::string pattern = (fs::temp_directory_path() / "keyfile_bench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    return directory;
}

}  // namespace bench
