#include "keyset_script.h"

#include <optional>

#include "platform/files/cp437.h"
#include "platform/files/utf8.h"

namespace keyset {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string CodePoint(char32_t c) {
    static const char hex[] = "0123456789ABCDEF";
    std::string digits = "U+";
    for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) digits += hex[(c >> shift) & 15];
    return digits;
}

// A word's UTF-8 as code page 437 bytes.
std::optional<std::string> Cp437Of(const std::string& word, std::string& reason) {
    const platform::Utf8Decoding decoding = platform::DecodeUtf8(word);
    if (!decoding.valid()) {
        reason = "not UTF-8: " + decoding.fault;
        return std::nullopt;
    }
    std::string bytes;
    for (const char32_t c : decoding.characters) {
        const std::optional<uint8_t> byte = c < 0x80
                                                ? std::optional<uint8_t>(static_cast<uint8_t>(c))
                                                : platform::UnicodeToCp437(c);
        if (!byte) {
            reason = "the character " + CodePoint(c) + " is not in code page 437";
            return std::nullopt;
        }
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

}  // namespace

bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& reason) {
    words.clear();
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) return true;
        std::string word;
        while (i < line.size() && !IsBlank(line[i])) {
            const char quote = line[i];
            if (quote != '"' && quote != '\'') {
                word += line[i++];
                continue;
            }
            ++i;
            for (;; ++i) {
                if (i == line.size()) {
                    reason = std::string("the quote ") + quote + " is not closed";
                    return false;
                }
                if (line[i] == quote) break;
                if (quote == '"' && line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                word += line[i];
            }
            ++i;
        }
        words.push_back(word);
    }
}

bool ReadScript(const std::string& bytes, const std::string& origin, std::vector<ScriptLine>& lines,
                ScriptFault& fault, size_t firstNumber) {
    size_t number = firstNumber - 1;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string text = bytes.substr(at, end - at);
        at = end + 1;
        if (!text.empty() && text.back() == '\r') text.pop_back();  // a script written on DOS
        ScriptLine line{origin + ":" + std::to_string(++number), {}};
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#') continue;  // blank, or a comment
        std::string reason;
        // Split first: a character of code page 437 below 32 (a tab among them) is no blank.
        bool read = SplitWords(text, line.words, reason);
        for (size_t w = 0; read && w < line.words.size(); ++w) {
            std::optional<std::string> cp437 = Cp437Of(line.words[w], reason);
            read = cp437.has_value();
            if (read) line.words[w] = std::move(*cp437);
        }
        if (!read) {
            fault = {line.origin, reason};
            return false;
        }
        lines.push_back(std::move(line));
    }
    return true;
}

}  // namespace keyset
