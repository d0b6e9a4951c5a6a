#include "model/entry_rules.h"

#include "model/entry_values.h"

namespace model {
namespace {

constexpr char kCarriageReturn = 13, kEndOfFile = 26;
constexpr size_t kStoredLength = kMainTextField.width;

}  // namespace

bool IsGroupNumber(int number) { return number >= 1 && number <= kLastGroupNumber; }
bool IsEntryNumber(int number) { return number >= 1 && number <= kLastEntryNumber; }

char MarkerOf(bool firstMark, bool secondMark) {
    if (firstMark) return kFirstMark;
    return secondMark ? kSecondMark : kSeparator;
}

std::pair<std::string, std::string> MainTextParts(const std::string& mainText) {
    const size_t comma = mainText.find(kPartSeparator);
    if (comma == std::string::npos) return {std::string(), mainText};
    return {mainText.substr(0, comma), mainText.substr(comma + 1)};
}

std::string JoinedParts(const std::string& firstPart, const std::string& secondPart) {
    return firstPart + kPartSeparator + secondPart;
}

bool FirstPartIsKept(const std::string& firstPart) {
    return firstPart.find(kPartSeparator) == std::string::npos;
}

bool KeepsTheFileReadable(const std::string& stored) {
    return stored.find(kCarriageReturn) == std::string::npos &&
           stored.find(kEndOfFile) == std::string::npos;
}

std::string StoredEscapedText(const std::string& edited) {
    std::string stored = DecodeEscapeForm(edited);
    stored.resize(kStoredLength, ' ');
    return stored;
}

std::string NewCode(char typed) {
    if (typed >= 'a' && typed <= 'z') typed = static_cast<char>(typed - 'a' + 'A');
    return std::string(" ") + typed;
}

}  // namespace model
