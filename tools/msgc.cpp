// msgc: message source text <-> message file (".MSG").
//
//   msgc compile SOURCE OUT.MSG
//   msgc decompile IN.MSG SOURCE
//
// Source format: UTF-8 text, one item a line (a CR before the line end is dropped).
//
//   # ...             a comment; so is an empty line
//   terminator N      the file's terminator byte, decimal 0 to 255; once, before the first message
//   0450 |text|       message 450: its number, one blank, and the text between the first and the
//                     last "|" of the line, so that trailing blanks stay visible and "|" may stand
//                     inside the text
//
// Numbers ascend strictly, 1 to 32767; a number left out becomes a record that reads as the empty
// text. A text has at most 59 characters of code page 437, written as the Unicode characters they
// show on the screen (√ for 251, ─ for 196, ☺ for 1), and never holds the terminator. Byte 0
// shows as a blank and so cannot be written; only a file whose terminator is not 0 could hold it.
//
// Message file: record k (62 bytes) holds message k: the terminator in byte 0 (read only in
// record 1), the text from byte 1, then the terminator up to the end of the record.
//
// decompile writes the canonical form: the header comment below, the terminator line and every
// message whose text is not empty, numbered with at least four digits. A canonical source
// therefore survives compile and decompile byte for byte.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/messages.h"
#include "platform/files/cp437.h"
#include "platform/files/utf8.h"
#include "tool_options.h"

namespace {

constexpr int kRecordSize = model::kMessageRecordSize;
constexpr int kMaxText = model::kLongestMessage;
constexpr long kMaxNumber = 32767;

constexpr const char* kHeader =
    "# Message file source (msgc). A message: its number, a blank and the text between bars,\n"
    "# as in 0450 |Title |. At most 59 characters; numbers left out read as empty texts.\n";

struct Message {
    long number;
    std::string bytes;  // code page 437
};

struct MessageSource {
    int terminator = 0;
    std::vector<Message> messages;
};

// A fault in the input; main reports it and exits non-zero.
using tools::Refusal;

std::string Where(const std::string& file, int line) {
    return file + ":" + std::to_string(line) + ": ";
}

std::string TextToCp437(const std::string& text, const std::string& where) {
    const platform::Utf8Decoding decoded = platform::DecodeUtf8(text);
    if (!decoded.valid()) throw Refusal{where + "the text is not valid UTF-8: " + decoded.fault};
    std::string bytes;
    for (char32_t c : decoded.characters) {
        // Raw control characters have no place: their bytes are written as the glyphs they show.
        const auto b = platform::UnicodeToCp437(c);
        if (!b) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            throw Refusal{where + "character " + code + " has no place in code page 437"};
        }
        bytes += static_cast<char>(*b);
    }
    return bytes;
}

std::optional<long> Decimal(const std::string& digits, long max) {
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    long value = 0;
    for (char d : digits) {
        if (d < '0' || d > '9') return std::nullopt;
        value = value * 10 + (d - '0');
    }
    return value <= max ? std::optional<long>(value) : std::nullopt;
}

// One message line: digits, one blank, "|", text, "|" at the end.
Message ParseMessageLine(const std::string& line, const std::string& where, int terminator) {
    const size_t blank = line.find(' ');
    const size_t firstBar = line.find('|');
    if (blank == std::string::npos || firstBar != blank + 1 || line.back() != '|' ||
        line.size() < blank + 3)
        throw Refusal{where + "expected a message line such as 0450 |text|"};
    const auto number = Decimal(line.substr(0, blank), kMaxNumber);
    if (!number || *number < 1)
        throw Refusal{where + "the message number must be 1 to " + std::to_string(kMaxNumber)};
    const std::string label = "message " + std::to_string(*number) + ": ";
    const std::string bytes =
        TextToCp437(line.substr(firstBar + 1, line.size() - firstBar - 2), where + label);
    if (bytes.size() > kMaxText)
        throw Refusal{where + label + "the text has " + std::to_string(bytes.size()) +
                      " characters; at most " + std::to_string(kMaxText) + " fit"};
    if (bytes.find(static_cast<char>(terminator)) != std::string::npos)
        throw Refusal{where + label + "the text holds the terminator character (" +
                      std::to_string(terminator) + ")"};
    return {*number, bytes};
}

MessageSource ParseSource(std::istream& in, const std::string& file) {
    MessageSource source;
    bool terminatorSeen = false;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = Where(file, lineNumber);
        if (line.rfind("terminator ", 0) == 0) {
            const auto value = Decimal(line.substr(11), 255);
            if (!value) throw Refusal{where + "the terminator must be a byte value, 0 to 255"};
            if (terminatorSeen || !source.messages.empty())
                throw Refusal{where + "one terminator line, before the first message"};
            source.terminator = static_cast<int>(*value);
            terminatorSeen = true;
            continue;
        }
        if (!terminatorSeen && lineNumber == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            throw Refusal{where +
                          "the file starts with a byte order mark (EF BB BF): save it as "
                          "UTF-8 without one"};
        if (!terminatorSeen) throw Refusal{where + "a terminator line must come first"};
        Message message = ParseMessageLine(line, where, source.terminator);
        if (!source.messages.empty() && message.number <= source.messages.back().number)
            throw Refusal{where + "message numbers must ascend; " + std::to_string(message.number) +
                          " follows " + std::to_string(source.messages.back().number)};
        source.messages.push_back(std::move(message));
    }
    if (!terminatorSeen) throw Refusal{file + ": no terminator line"};
    return source;
}

std::string BuildMessageFile(const MessageSource& source) {
    const long records = source.messages.empty() ? 1 : source.messages.back().number;
    const char terminator = static_cast<char>(source.terminator);
    std::string file;
    file.reserve(static_cast<size_t>(records) * kRecordSize);
    auto next = source.messages.begin();
    for (long k = 1; k <= records; ++k)
        file += model::MessageRecord(
            next != source.messages.end() && next->number == k ? (next++)->bytes : "", terminator);
    return file;
}

std::string BuildSource(const std::string& file, const std::string& name) {
    if (file.size() < kRecordSize) throw Refusal{name + ": shorter than one record of 62 bytes"};
    if (file.size() % kRecordSize != 0)
        throw Refusal{name + ": " + std::to_string(file.size()) +
                      " bytes are no whole number of records of 62 bytes: no message file"};
    const char terminator = file[0];
    std::string out = kHeader;
    out += "terminator " + std::to_string(static_cast<uint8_t>(terminator)) + "\n";
    const size_t records = file.size() / kRecordSize;  // a trailing piece is no record
    for (size_t k = 0; k < records; ++k) {
        const std::string text = model::MessageRecordText(
            reinterpret_cast<const uint8_t*>(file.data()) + k * kRecordSize,
            static_cast<uint8_t>(terminator));
        if (text.empty()) continue;
        const std::string number = std::to_string(k + 1);
        out += std::string(number.size() < 4 ? 4 - number.size() : 0, '0') + number + " |";
        for (char b : text) {
            // Byte 0 shows as a blank, so the source could not tell it from one.
            if (b == 0)
                throw Refusal{name + ": message " + std::to_string(k + 1) +
                              " holds byte 0, which a source cannot show"};
            platform::AppendUtf8(out, platform::Cp437ToUnicode(static_cast<uint8_t>(b)));
        }
        out += "|\n";
    }
    return out;
}

// The canonical source of a message file, which compiles to the same file byte for byte: a file
// that no source gives (bytes after a text's terminator, records left empty at its end) is
// refused, so that compiling the source back never makes another file of it.
std::string Decompile(const std::string& file, const std::string& name) {
    const std::string source = BuildSource(file, name);
    std::istringstream in(source);
    std::string again;
    try {
        again = BuildMessageFile(ParseSource(in, name));
    } catch (const Refusal& refusal) {
        throw Refusal{name + ": no source can show this file (" + refusal.what + ")"};
    }
    if (again != file) {
        const size_t differs = static_cast<size_t>(
            std::mismatch(file.begin(), file.end(), again.begin(), again.end()).first -
            file.begin());
        throw Refusal{name + ": no source gives this file of " + std::to_string(file.size()) +
                      " bytes: record " + std::to_string(differs / kRecordSize + 1) +
                      " holds what a message file of msgc never holds"};
    }
    return source;
}

// The source text as the compiled file.
std::string CompileSource(const std::string& input, const std::string& from) {
    std::istringstream in(input);
    return BuildMessageFile(ParseSource(in, from));
}

const tools::ToolDescription kTool = tools::CompilerDescription(
    "msgc",
    "usage: msgc compile SOURCE OUT.MSG\n"
    "       msgc decompile IN.MSG SOURCE\n",
    "Compiles a message source text (UTF-8) into a message file of 62-byte records, or\n"
    "writes a message file back as its canonical source. \"-\" as a file is the standard\n"
    "input or output.\n");

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, kTool, CompileSource, Decompile);
}
