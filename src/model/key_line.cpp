// The layout of a key file line: builders, field reads by column, line kinds.
#include <string>

#include "model/key_file.h"

namespace model {
namespace {

// Cuts a longer value to the field's width and fills a shorter one with blanks, so exactly width
// characters are added. field.first is not consulted: the columns come out right only because the
// caller appends the fields in their order.
void AppendField(std::string& line, const std::string& value, FieldPosition field) {
    const size_t width = static_cast<size_t>(field.width);
    line.append(value, 0, width);
    if (value.size() < width) line.append(width - value.size(), ' ');
}

// Every line the system builds: kind, marker, code field, then the fields each closed by "|".
std::string BuildKeyLine(char kind, char marker, const std::string& code,
                         const std::string& freeField, const std::string& logoField,
                         const std::string& mainText, const std::string& secondText) {
    std::string line;
    line.reserve(kKeyLineLength);
    line += kind;
    line += marker;
    AppendField(line, code, kCodeField);
    line += kSeparator;
    AppendField(line, freeField, kFreeField);
    line += kSeparator;
    AppendField(line, logoField, kLogoField);
    line += kSeparator;
    AppendField(line, mainText, kMainTextField);
    line += kSeparator;
    AppendField(line, secondText, kSecondTextField);
    line += kSeparator;
    return line;
}

// The length is passed apart from field.width because both text fields are read over
// kTextReadLength columns.
std::string Read(std::string_view line, FieldPosition field, int length) {
    return Columns(line, field.first, field.first + length - 1);
}

}  // namespace

std::string FlagLine() { return BuildKeyLine(kFlagLine, kSeparator, "", "", "", "", ""); }

std::string SeparatorLine() { return BuildKeyLine(kSeparatorLine, kSeparator, "", "", "", "", ""); }

// Columns 3 and 4 take the digits, where GroupNumberOf reads them back; "07" and " 7" both give 7.
std::string GroupLine(const std::string& twoDigits) {
    return BuildKeyLine(kGroupLine, kSeparator, twoDigits, "", "", "", "");
}

std::string CodeLine(const std::string& code, const std::string& text) {
    return BuildKeyLine(kCodeLine, kSeparator, code, "", "", text, "");
}

std::string EntryLine(char kind, char marker, const std::string& entryCode,
                      const std::string& freeField, const std::string& logoField,
                      const std::string& mainText, const std::string& secondText) {
    return BuildKeyLine(kind, marker, entryCode, freeField, logoField, mainText, secondText);
}

// Columns count from 1 and last is included: 3 to 4 starts at index 2 and takes two characters.
std::string Columns(std::string_view line, int first, int last) {
    const size_t start = static_cast<size_t>(first - 1);
    const size_t width = static_cast<size_t>(last - first + 1);
    // substr throws when the start lies beyond the end, so a line too short for the field gives an
    // empty string first.
    std::string field =
        start < line.size() ? std::string(line.substr(start, width)) : std::string();
    // The result has the full width even for a short line: columns 3 to 4 of a three-character
    // line are its third character and a blank.
    field.resize(width, ' ');
    return field;
}

std::string CodeField(std::string_view line) { return Read(line, kCodeField, kCodeField.width); }
std::string FreeField(std::string_view line) { return Read(line, kFreeField, kFreeField.width); }
std::string LogoField(std::string_view line) { return Read(line, kLogoField, kLogoField.width); }
std::string MainText(std::string_view line) { return Read(line, kMainTextField, kTextReadLength); }
std::string SecondText(std::string_view line) {
    return Read(line, kSecondTextField, kTextReadLength);
}

char LineKind(std::string_view line) { return line.empty() ? ' ' : line[0]; }

// 0 means no group number, and "00" gives it too.
int GroupNumberOf(std::string_view line) {
    // The two characters as they stand (a short line has fewer): blanks, then at least one digit.
    const std::string_view code = line.size() > 2 ? line.substr(2, 2) : std::string_view();
    size_t i = 0;
    while (i < code.size() && code[i] == ' ') ++i;
    if (i == code.size()) return 0;
    int number = 0;
    for (; i < code.size(); ++i) {
        // A blank after a digit also ends here, so "7 " gives 0 while " 7" gives 7.
        if (code[i] < '0' || code[i] > '9') return 0;
        number = number * 10 + (code[i] - '0');
    }
    return number;
}

// Decides by exclusion, so an unknown kind counts as an entry; an empty line does not, since
// LineKind answers a blank for it.
bool IsEntryLine(std::string_view line) {
    const char kind = LineKind(line);
    return kind != kGroupLine && kind != kSeparatorLine && kind != ' ';
}

}  // namespace model
