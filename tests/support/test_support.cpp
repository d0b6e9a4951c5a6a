#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "keyedit-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::dos() const { return path_.string() + "\\"; }

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string MessageFile(const std::map<int, std::string>& texts, char terminator) {
    const int count = texts.empty() ? 1 : texts.rbegin()->first;
    std::string bytes(static_cast<size_t>(count) * 62, ' ');
    bytes[0] = terminator;
    for (const auto& [number, text] : texts) {
        const size_t at = static_cast<size_t>(number - 1) * 62 + 1;
        bytes.replace(at, text.size(), text);
        bytes[at + text.size()] = terminator;
    }
    return bytes;
}

}  // namespace testsupport
