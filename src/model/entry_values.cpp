/*
 * Converts entry text between its stored bytes and the forms that screens and tools show or parse.
 * DecodeEscapeForm undoes EscapeForm for every byte. DecimalValue is the strict number parser;
 * NumberOf turns its refusals into 0, and LListText matches list numbers through that.
 */
#include "model/entry_values.h"

#include "model/key_file.h"

namespace model {
namespace {

constexpr int16_t kLastMessageNumber = 32767;
constexpr int kEscapeOffset = 96;
constexpr char kEscape = '#';
constexpr int kLastEscapedCode = 26;

}  // namespace

std::string WholeMainText(std::string_view line) {
    return Columns(line, kMainTextField.first, kMainTextField.last());
}
std::string WholeSecondText(std::string_view line) {
    return Columns(line, kSecondTextField.first, kSecondTextField.last());
}

// Character 1 becomes "#a" (1 + 96 = 97). "#" (35) becomes "#" and byte 131, so that a stored "#"
// is not decoded as the start of a pair.
std::string EscapeForm(const std::string& stored) {
    std::string edited;
    for (const char c : stored) {
        const auto code = static_cast<unsigned char>(c);
        if (code <= kLastEscapedCode || c == kEscape) {
            edited += kEscape;
            edited += static_cast<char>(code + kEscapeOffset);
        } else {
            edited += c;
        }
    }
    return edited;
}

std::string DecodeEscapeForm(const std::string& edited) {
    std::string stored;
    for (size_t i = 0; i < edited.size(); ++i) {
        if (edited[i] == kEscape && i + 1 < edited.size()) {
            const auto code = static_cast<unsigned char>(edited[++i]);
            // The subtraction wraps within a byte: a typed "#A" gives 65 - 96, stored as 225.
            stored += static_cast<char>(static_cast<unsigned char>(code - kEscapeOffset));
        } else {
            stored += edited[i];
        }
    }
    return stored;
}

std::string LListText(const model::MessageFiles& files, int n) {
    // The upper bound keeps 550 + n inside int16_t for the casts below. 0 is refused because
    // NumberOf also gives 0 for text without a number, which would match.
    if (n <= 0 || n > kLastMessageNumber - kLListTitle)
        return model::GetMessage(files, kLListTitle);
    const int own = kLListTitle + n;
    const std::string text = model::GetMessage(files, static_cast<int16_t>(own));
    if (NumberOf(text.substr(0, 3)) == n) return text;
    // An int, not a message number: the loop must end at the last message number 32767.
    for (int m = kLListFirst; m <= own; ++m) {
        std::string other = model::GetMessage(files, static_cast<int16_t>(m));
        if (NumberOf(other.substr(0, 3)) == n) return other;
    }
    return text;
}

std::optional<int> DecimalValue(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return std::nullopt;
    const size_t end = text.find_last_not_of(' ') + 1;
    int number = 0;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // Tested before multiplying, so 999999 is the largest value returned and the int cannot
        // overflow.
        if (number > 99999) return std::nullopt;  // far beyond every range asked for
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

int NumberOf(const std::string& text) { return DecimalValue(text).value_or(0); }

std::string WithoutTrailingBlanks(const std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

}  // namespace model
