#include "key_listing.h"

#include "model/entry_kind_table.h"
#include "model/entry_values.h"
#include "model/key_file.h"

namespace keytools {

using namespace model;

namespace {

constexpr int kLongestReadLine = 255;
constexpr int16_t kFirstCodeMessage = 529;

// A line that is not as keyedit builds it: its length, what is unusual about how it stands, and
// every character (trailing blanks left out; the length counts them).
std::string Whole(const FileLine& line, const std::string& indent) {
    std::string head = indent + "line of " + std::to_string(line.shape.length) + " characters";
    if (line.shape.length > kLongestReadLine) head += ", read as its first 255";
    if (line.shape.end == Shape::End::Cr) head += ", ended by a carriage return alone";
    if (line.shape.end == Shape::End::None) head += ", without a line end";
    return head + ": " + Shown(line.whole, indent);
}

// " | NAME value" for a field that is not blank.
std::string FieldPart(const char* name, std::string_view value) {
    const std::string shown = keytools::VisibleTrimmed(value, true);
    return shown.empty() ? std::string() : std::string(" | ") + name + " " + shown;
}

}  // namespace

std::optional<KeyFileBytes> KeyFileLinesOf(const std::string& bytes, int& error) {
    std::optional<platform::TextReader> reader = platform::TextReader::ofBytes(bytes, error);
    if (!reader) return std::nullopt;
    KeyFileBytes file;
    size_t offset = 0;
    for (std::string text; reader->readLine(text);) {
        const Shape shape = reader->lastLineShape();
        const auto length = static_cast<size_t>(shape.length);
        file.lines.push_back({text, shape, std::string_view(bytes).substr(offset, length)});
        offset += length + (shape.end == Shape::End::CrLf ? 2
                            : shape.end == Shape::End::Cr ? 1
                                                          : 0);
    }
    if (const std::optional<int64_t> mark = reader->endMarkOffset())
        file.afterEndMark = std::string_view(bytes).substr(static_cast<size_t>(*mark) + 1);
    return file;
}

// Bytes shown as they stand, a line feed starting a line of its own: "\x0A" and what follows,
// indented like the first.
std::string Shown(std::string_view bytes, const std::string& indent) {
    std::string shown;
    for (size_t from = 0;;) {
        const size_t lineFeed = bytes.find('\n', from);
        if (lineFeed == std::string_view::npos)
            return shown + keytools::VisibleTrimmed(bytes.substr(from));
        shown += keytools::Visible(bytes.substr(from, lineFeed - from)) + "\n" + indent + "\\x0A";
        from = lineFeed + 1;
    }
}

std::string Listing::line(long number, const FileLine& line) {
    const std::string_view text = line.text;
    const char kind = LineKind(text);
    // Where keyedit takes the line for an entry: a flag line only stands first, code lines only
    // before the first group line.
    const bool entryLine = IsEntryLine(text) && !(kind == kFlagLine && number == 1) &&
                           !(kind == kCodeLine && !groupSeen_);
    if (kind == kGroupLine) groupSeen_ = true;
    if (line.shape.end == Shape::End::CrLf) {
        const std::string code = CodeField(text);
        const keytools::LineFields& f = keytools::Fields();
        const std::string main = keytools::FieldText(text, f.main);
        if (kind == kFlagLine && !entryLine && text == FlagLine()) return "flag line: on";
        if (kind == kCodeLine && !entryLine && text == CodeLine(code, main))
            return "code [" + keytools::Visible(code, true) + "] " +
                   keytools::VisibleTrimmed(main, true);
        if (kind == kSeparatorLine && text == SeparatorLine())
            return "";  // an empty line before its group
        if (kind == kGroupLine && text == GroupLine(code))
            return "group " + keytools::Visible(code, true);
        if (entryLine && text == EntryLine(text[0], text[1], code, FreeField(text), LogoField(text),
                                           main, keytools::FieldText(text, f.second)))
            return "  " + entry(text);
    }
    return Whole(line, entryLine ? "  " : "");
}

std::string Listing::entry(std::string_view text) const {
    const char kind = text[0];
    std::string out = keytools::Visible(text.substr(0, 1), true);
    // The description begins with its kind letter, which stands there already.
    if (const int16_t kindMessage = EntryKindOf(kind).message; kindMessage != 0 && places_) {
        const std::string description = message(kindMessage);
        out += !description.empty() && description[0] == kind ? description.substr(1)
                                                              : " " + description;
    }
    if (text[1] == kFirstMark)
        out += " | first mark *";
    else if (text[1] == kSecondMark)
        out += " | second mark $";
    else if (text[1] != kSeparator)
        out += " | marker " + keytools::Visible(text.substr(1, 1), true);
    const std::string code = CodeField(text);
    if (code != "  ") {
        out += " | code " + keytools::Visible(code, true);
        if (places_) out += " " + message(kFirstCodeMessage + NumberOf(code)).substr(0, 2);
    }
    out += FieldPart("free", FreeField(text)) + FieldPart("logo", LogoField(text)) +
           mainText(text) +
           FieldPart("second", keytools::FieldText(text, keytools::Fields().second));
    return out;
}

// " | main TEXT" as the kind lists it: as stored, or followed by what the value names (a group,
// an L list line) on a part of its own.
std::string Listing::mainText(std::string_view text) const {
    const std::string stored = keytools::FieldText(text, keytools::Fields().main);
    const std::string main = FieldPart("main", stored);
    const std::optional<int> number = DecimalValue(stored);
    switch (EntryKindOf(text[0]).listing) {
        case MainTextListing::WithGroup:
            if (!number) break;
            return main + (groups_.count(*number) ? " | names group " + TwoDigits(*number)
                                                  : std::string(" | names no group of this file"));
        case MainTextListing::WithListLine:
            if (!number || !places_) break;
            return main + " | list line " +
                   keytools::VisibleTrimmed(LListText(places_->messages, *number), true);
        case MainTextListing::AsStored: break;
    }
    return main;
}

std::set<int> GroupsOf(const KeyFileBytes& file) {
    std::set<int> groups;
    for (const FileLine& line : file.lines)
        if (LineKind(line.text) == kGroupLine) groups.insert(GroupNumberOf(line.text));
    return groups;
}

}  // namespace keytools
