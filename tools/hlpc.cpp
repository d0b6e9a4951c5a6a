// hlpc: help source text <-> help file (".hlp").
//
//   hlpc compile SOURCE OUT.hlp
//   hlpc decompile IN.hlp SOURCE
//
// The help file is a sequence of 53-byte records: a length byte and 52 characters. It starts
// with the index, one record per topic holding its keys and the number (counted from 1) of the
// topic's first text record, and ends the index with a marker record "@#@ <number> " whose number
// closes the last topic. Each topic's text records are followed by one blank record; the viewer
// shows records s to e - 2 of a topic whose index record says s and whose successor says e, and
// takes 50 characters of every text record.
//
// Source format (one item per line, LF or CR LF line ends):
//
//   # a comment; comments and empty lines are allowed between topics
//   topic ANWENDER1.1 ANWENDER1.0
//   |Choose a key file.                                |
//   |Trailing blanks stand inside the bars.  |
//   |Code page 437 as the screen shows it: ─ √ ä ☺|
//   ||
//   end
//
// - "topic" is followed by one or more keys separated by blanks. The help viewer finds a topic
//   whose index record contains the key it looks for anywhere, so a key must not occur inside an
//   earlier topic's index record (hlpc refuses it: the viewer would show the earlier topic). The
//   index record holds "KEY1 <number> KEY2 ...", at most 52 characters. Keys are printable
//   characters without blanks, "|" or "@#@".
// - Every line of a topic stands between two "|", at most 50 characters between them; a topic
//   has at least one line. The text is UTF-8 (strict: overlong forms and surrogates are refused),
//   each character the code page 437 glyph it shows. Inside the bars "\\" is a backslash and
//   "\xHH" the byte HH (two hex digits). Bytes below 32 show as blanks in the viewer.
// - "end" closes the topic.
//
// decompile writes this format back (a canonical form: one empty line between topics, every
// byte below 32 and the backslash escaped, the others as their glyphs, trailing blanks up to the record's length
// byte kept), so that compile(decompile(f)) shows the same topics as f.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/help_file.h"
#include "platform/files/cp437.h"
#include "platform/files/utf8.h"
#include "tool_options.h"

namespace {

constexpr std::size_t kRecordSize = model::kHelpRecordSize;
constexpr std::size_t kRecordText = model::kHelpRecordText;
constexpr std::size_t kShownWidth = model::kHelpLineWidth;
constexpr const char* kMarker = model::kIndexMarker;

struct Topic {
    std::vector<std::string> keys;
    std::vector<std::string> lines;
    int sourceLine = 0;
};

using tools::Refusal;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a line's text: UTF-8, each character the code page 437 glyph it shows, with
// "\\" for a backslash and "\xHH" for any byte.
std::string Unescape(const std::string& text, const std::string& where) {
    const platform::Utf8Decoding decoded = platform::DecodeUtf8(text);
    if (!decoded.valid()) throw Refusal{where + "the text is not valid UTF-8: " + decoded.fault};
    const std::u32string& characters = decoded.characters;
    const auto hex = [&](std::size_t i) {
        return i < characters.size() && characters[i] < 0x80
                   ? HexDigit(static_cast<char>(characters[i]))
                   : -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (c != U'\\') {
            const std::optional<uint8_t> byte = platform::UnicodeToCp437(c);
            if (!byte) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                throw Refusal{where + "character " + code + " has no place in code page 437"};
            }
            bytes += static_cast<char>(*byte);
        } else if (i + 1 < characters.size() && characters[i + 1] == U'\\') {
            bytes += '\\';
            ++i;
        } else if (i + 1 < characters.size() && characters[i + 1] == U'x' && hex(i + 2) >= 0 &&
                   hex(i + 3) >= 0) {
            bytes += static_cast<char>(hex(i + 2) * 16 + hex(i + 3));
            i += 3;
        } else {
            throw Refusal{where + "a backslash must be followed by \\ or xHH"};
        }
    }
    return bytes;
}

// Bytes below 32, which the viewer shows as blanks, stay escaped; the others are written as
// the glyphs they show.
std::string Escape(const std::string& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (b >= 32) {
            platform::AppendUtf8(text, platform::Cp437ToUnicode(b));
        } else {
            text += "\\x";
            text += hex[b >> 4];
            text += hex[b & 15];
        }
    }
    return text;
}

bool ValidKey(const std::string& key) {
    for (const char c : key) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 32 || b >= 127 || c == '|') return false;
    }
    return key.find(kMarker) == std::string::npos;
}

std::vector<Topic> ParseSource(const std::string& text, const std::string& name) {
    std::vector<Topic> topics;
    bool inTopic = false;
    int number = 0;
    for (const std::string& line : SplitLines(text)) {
        ++number;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        const std::vector<std::string> words = Words(line);
        if (!inTopic) {
            if (words.empty() || line[0] == '#') continue;
            if (words[0] != "topic") throw Refusal{where + "\"topic\" expected"};
            if (words.size() < 2) throw Refusal{where + "a topic needs a key"};
            Topic topic;
            topic.keys.assign(words.begin() + 1, words.end());
            topic.sourceLine = number;
            for (const std::string& key : topic.keys)
                if (!ValidKey(key)) throw Refusal{where + "key \"" + key + "\" is not valid"};
            topics.push_back(topic);
            inTopic = true;
        } else if (line.size() >= 2 && line.front() == '|' && line.back() == '|') {
            std::string bytes = Unescape(line.substr(1, line.size() - 2), where);
            if (bytes.size() > kShownWidth)
                throw Refusal{where + "a line holds at most 50 characters, this one " +
                              std::to_string(bytes.size())};
            topics.back().lines.push_back(bytes);
        } else if (line == "end") {
            if (topics.back().lines.empty()) throw Refusal{where + "the topic has no lines"};
            inTopic = false;
        } else {
            throw Refusal{where + "a line between two \"|\" or \"end\" expected"};
        }
    }
    if (inTopic) throw Refusal{name + ": the last topic has no \"end\""};
    return topics;
}

std::string Compile(const std::vector<Topic>& topics, const std::string& name) {
    // The index comes first: one record per topic and the marker; text starts after it.
    std::vector<std::string> index;
    int start = static_cast<int>(topics.size()) + 2;
    for (const Topic& topic : topics) {
        // "KEY1 <start> KEY2 KEY3": the viewer reads the number between the first two blanks.
        std::string text = topic.keys[0] + " " + std::to_string(start) + " ";
        for (std::size_t k = 1; k < topic.keys.size(); ++k)
            text += (k > 1 ? " " : "") + topic.keys[k];
        const std::string where = name + ":" + std::to_string(topic.sourceLine) + ": ";
        if (text.size() > kRecordText)
            throw Refusal{where + "the keys take more than 52 characters in the index"};
        for (const std::string& key : topic.keys)
            for (const std::string& earlier : index)
                if (earlier.find(key) != std::string::npos)
                    throw Refusal{where + "key \"" + key +
                                  "\" occurs in the earlier index record \"" + earlier + "\""};
        index.push_back(text);
        start += static_cast<int>(topic.lines.size()) + 1;
    }
    index.push_back(std::string(kMarker) + " " + std::to_string(start) + " ");

    std::string bytes;
    for (const std::string& text : index) bytes += model::HelpRecord(text);
    for (const Topic& topic : topics) {
        for (const std::string& line : topic.lines) bytes += model::HelpRecord(line);
        bytes += model::HelpRecord("");
    }
    return bytes;
}

std::string Decompile(const std::string& bytes, const std::string& name) {
    const std::size_t count = bytes.size() / kRecordSize;
    const auto recordAt = [&](std::size_t k) { return bytes.substr(k * kRecordSize, kRecordSize); };
    const auto textOf = [](const std::string& record) {
        return model::HelpRecordText(reinterpret_cast<const uint8_t*>(record.data()));
    };
    std::vector<std::string> index;
    for (std::size_t k = 0;; ++k) {
        if (k >= count) throw Refusal{name + ": the index has no marker record"};
        index.push_back(textOf(recordAt(k)));
        if (index.back().find(kMarker) != std::string::npos) break;
    }
    std::string source;
    for (std::size_t k = 0; k + 1 < index.size(); ++k) {
        std::vector<std::string> words = Words(index[k]);
        if (words.size() >= 2) words.erase(words.begin() + 1);
        std::string keys;
        for (const std::string& word : words) keys += " " + word;
        const int s = model::HelpRecordNumber(index[k]);
        const int e = model::HelpRecordNumber(index[k + 1]);
        if (e - 3 < s - 1) {
            source += "# an empty topic left out:" + keys + "\n\n";
            continue;
        }
        if (s < 1 || static_cast<std::size_t>(e - 2) > count)
            throw Refusal{name + ": the topic" + keys + " runs past the end of the file"};
        source += "topic" + keys + "\n";
        for (int r = s - 1; r <= e - 3; ++r) {
            const std::string record = recordAt(static_cast<std::size_t>(r));
            std::string shown =
                model::HelpRecordLine(reinterpret_cast<const uint8_t*>(record.data()));
            // Trailing blanks are kept up to the length byte; beyond it they are padding.
            const std::size_t length =
                std::min<std::size_t>(static_cast<unsigned char>(record[0]), kShownWidth);
            const std::size_t used = shown.find_last_not_of(' ');
            shown.resize(std::max(length, used == std::string::npos ? 0 : used + 1));
            source += "|" + Escape(shown) + "|\n";
        }
        source += "end\n\n";
    }
    if (!source.empty()) source.pop_back();
    // Keys that no source can hold (a blank, a byte outside 33 to 126, one inside an earlier
    // topic's record) would give a source that compile refuses: the file is refused instead.
    try {
        Compile(ParseSource(source, name), name);
    } catch (const Refusal& refusal) {
        throw Refusal{name + ": no source can show this file (" + refusal.what + ")"};
    }
    return source;
}

// The source text as the compiled file.
std::string CompileSource(const std::string& input, const std::string& from) {
    return Compile(ParseSource(input, from), from);
}

const tools::ToolDescription kTool = tools::CompilerDescription(
    "hlpc",
    "usage: hlpc compile SOURCE OUT.hlp\n"
    "       hlpc decompile IN.hlp SOURCE\n",
    "Compiles a help source text (UTF-8) into a help file of 53-byte records with its\n"
    "index, or writes a help file back as its source. \"-\" as a file is the standard\n"
    "input or output.\n");

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, kTool, CompileSource, Decompile);
}
