#include "keycheck_findings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

#include "model/entry_kind_table.h"
#include "model/entry_values.h"
#include "model/key_file.h"
#include "platform/files/fatal.h"
#include "platform/files/shown_text.h"
#include "tool_options.h"

namespace keytools {
namespace {

using namespace model;
using Shape = platform::TextReader::LineShape;

// The text handed to the checker stops here while shape.length goes on counting, so tests for an
// overlong line have to use the shape.
constexpr int kLongestReadLine = 255;
constexpr int kReachableEntries = 40;
constexpr int kLastGroup = 99, kLastEntryCode = 20;
constexpr int kLogoFileSize = 3076;
constexpr int16_t kLogoPatternMessage = 452;
constexpr int kMarkerColumn = 2;

constexpr std::string_view kBlanks =
    "                                                                                ";
// blankFields compares a field with the start of kBlanks. A field wider than kBlanks could not
// compare equal even when blank, so these two widths are tied to its size.
static_assert(kBlanks.size() == kMainTextField.width && kBlanks.size() == kSecondTextField.width);

std::string Quoted(std::string_view text) { return "\"" + VisibleTrimmed(text) + "\""; }
// A directory as this machine writes it, not as the file's text is shown.
std::string QuotedDirectory(const std::string& dosPath) {
    return "\"" + platform::ShownDosPath(dosPath) + "\"";
}

bool IsMarker(char c) { return c == kSeparator || c == kFirstMark || c == kSecondMark; }

// The column of a character of a line, as far as the reader delivers the line: at most one past
// its 255 characters.
int ReadColumn(int64_t index) {
    // An index counts from 0 and a column from 1: index 185 gives column 186, and any index from
    // 255 on gives 256.
    return static_cast<int>(std::min<int64_t>(index, kLongestReadLine)) + 1;
}

std::string Count(int64_t n) { return std::to_string(n); }

// "eleven (C D E G K L M P U I A)": how many kinds there are, and their letters.
std::string KindLetters() {
    static constexpr const char* kCounts[] = {
        "no",       "one",     "two",     "three",     "four",     "five",     "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
    // The words stand at the index they name, from 0 to 20. A table of 21 kinds would read past
    // them, so it stops the build until a word is added.
    static_assert(kEntryKindCount < static_cast<int>(std::size(kCounts)), "a word for the count");
    std::string letters;
    for (const EntryKind& kind : kEntryKinds) {
        if (!letters.empty()) letters += ' ';
        letters += kind.letter;
    }
    return std::string(kCounts[kEntryKindCount]) + " (" + letters + ")";
}

class FileChecker {
public:
    FileChecker(const std::string& file, const Places& places, std::vector<Finding>& findings)
            : file_(file), places_(places), findings_(findings) {}

    void line(long number, std::string_view text, const Shape& shape);
    // After the last line: where a character 26 ended the file, and the file's size.
    void end(std::optional<int64_t> endMark, int64_t size);

private:
    void add(long line, int column, bool error, const char* code, std::string text) {
        findings_.push_back({file_, line, column, error, code, std::move(text)});
    }
    int departure(std::string_view text, const Shape& shape, bool entry) const;
    void lineLength(long number, const Shape& shape, bool blankStart);
    void layout(long number, std::string_view text, bool entry);
    void blankFields(long number, std::string_view text, std::initializer_list<Field> fields);
    void order(long number, std::string_view text);
    void groupLine(long number, std::string_view text);
    void entry(long number, std::string_view text);
    void mainText(long number, std::string_view text);
    void logoField(long number, std::string_view text);
    const std::set<std::string>& logoNames();
    // Whether a field of the line being checked stands in its place: the separator that closes it
    // comes before the column where the line's layout departs.
    bool intact(const Field& field) const { return departure_ == 0 || field.last + 1 < departure_; }
    void oneFindingForTheFile();

    const std::string& file_;
    const Places& places_;
    std::vector<Finding>& findings_;

    // The line being checked: whether it has the length of a key file line, and the column from
    // which its fields no longer stand in their places (0: all do).
    bool whole_ = true;
    int departure_ = 0;

    bool groupSeen_ = false;
    std::optional<long> separatorWaiting_;  // a separator line that no group line has followed yet
    // The editor's own walk of each group met, which says which lines are a group's entries and
    // their numbers (the entries under a repeated group line count on); the group whose line was
    // met last, and the number its walk gave the line being checked (0: none).
    std::map<int, GroupWalk> walks_;
    int group_ = 0;
    int entryNumber_ = 0;
    void walk(std::string_view text);
    std::map<int, long> groups_;  // group number -> its line
    struct GroupReference {
        long line;
        std::string kind;  // "kind G"
        int number;
        std::string text;
    };
    std::vector<GroupReference> groupReferences_;
    std::optional<std::set<std::string>> logoNames_;

    // lineEnds_ counts lines ended by CR LF or by CR alone, not an open last line. It equals
    // loneCarriageReturns_ exactly when no line ended with CR LF.
    long lines_ = 0, lineEnds_ = 0, loneCarriageReturns_ = 0;
    Shape last_;
};

// Every line goes to the walk: a group line to each group's, for it starts or ends their
// regions; any other line only to the walk of the group met last, the one walk it can be inside.
void FileChecker::walk(std::string_view text) {
    entryNumber_ = 0;
    if (LineKind(text) == kGroupLine) {
        group_ = GroupNumberOf(text);
        walks_.try_emplace(group_, group_);
        for (auto& [group, groupWalk] : walks_) groupWalk.visit(text);
        return;
    }
    const auto current = walks_.find(group_);
    if (current != walks_.end() && current->second.visit(text) == GroupWalk::Step::Entry)
        entryNumber_ = current->second.entryCounter();
}

void FileChecker::line(long number, std::string_view text, const Shape& shape) {
    walk(text);
    lines_ = number;
    last_ = shape;
    if (shape.end != Shape::End::None) ++lineEnds_;
    if (shape.end == Shape::End::Cr) {
        ++loneCarriageReturns_;
        add(number, ReadColumn(shape.length), false, "lone-cr",
            "a carriage return without a line feed ends the line; a rewrite writes CR LF");
    }
    const char kind = LineKind(text);
    const bool blankStart = text.empty() || kind == ' ';  // copied as they stand
    const bool entry = !blankStart && IsEntryLine(text) && kind != kFlagLine && kind != kCodeLine;
    whole_ = shape.length == kKeyLineLength;
    departure_ = whole_ || blankStart ? 0 : departure(text, shape, entry);
    lineLength(number, shape, blankStart);
    if (blankStart) return;
    layout(number, text, entry);
    order(number, text);
}

// On a line of the wrong length: the first separator (on an entry, the marker) that is not in its
// column, or the line feed that runs the line into the next one, whichever comes first.
int FileChecker::departure(std::string_view text, const Shape& shape, bool entry) const {
    int first = 0;
    for (const int column : SeparatorColumns()) {
        // A line that merely stops short has not departed: the fields before its end still stand
        // in their places and can be checked.
        if (column > static_cast<int>(text.size())) break;
        const char c = text[static_cast<size_t>(column - 1)];
        // The condition reads as (marker column of an entry) ? not a marker : not a separator, so
        // "*" and "$" pass in column 2 of an entry and nowhere else.
        if (column == kMarkerColumn && entry ? !IsMarker(c) : c != kSeparator) {
            first = column;
            break;
        }
    }
    if (shape.firstLineFeed >= 0) {
        const int lineFeed = ReadColumn(shape.firstLineFeed);
        // 0 means that no separator is out of place, so it must not win as the smaller column.
        if (first == 0 || lineFeed < first) first = lineFeed;
    }
    return first;
}

// The line's length, its cut at 255 characters and a line feed that runs it on: one finding for
// what one of them caused.
void FileChecker::lineLength(long number, const Shape& shape, bool blankStart) {
    const std::string cut = shape.length > kLongestReadLine
                                ? "; keyedit reads its first 255 and changes nothing in this file"
                                : "";
    if (shape.firstLineFeed >= 0) {
        const int column = ReadColumn(shape.firstLineFeed);
        // A line feed is only a warning where the line is otherwise sound: uncut, and either of
        // the right length or starting blank. On other lines it is the likely cause of the wrong
        // length, so it becomes the error and the return below keeps the length from being
        // reported too.
        if (cut.empty() && (blankStart || whole_))
            add(number, column, false, "lone-lf",
                "a line feed without a carriage return is an ordinary character of the line");
        else
            add(number, column, true, "lone-lf",
                "a line feed without a carriage return does not end the line: it runs on to the "
                "next "
                "carriage return, " +
                    Count(shape.length) + " characters in all" + cut);
        return;
    }
    const std::string outOfPlace = departure_ != 0 ? "; its fields are out of place from column " +
                                                         std::to_string(departure_) + " on"
                                                   : "";
    if (!cut.empty()) {
        add(number, kLongestReadLine + 1, true, "line-cut",
            "the line has " + Count(shape.length) + " characters" +
                (blankStart ? "" : " where a key file line has 185") + cut + outOfPlace);
    } else if (!blankStart && !whole_) {
        // Without a departure the finding points just past the last character, at most at column
        // 186. A line of 180 characters with its separators in place is reported at 181, one of
        // 200 at 186.
        const int column = departure_ != 0 ? departure_ : static_cast<int>(shape.length) + 1;
        add(number, std::min(column, kKeyLineLength + 1), true, "layout-length",
            "the line has " + Count(shape.length) + " characters where a key file line has 185" +
                outOfPlace);
    }
}

// Whether a flag, separator, group or code line stands exactly as the system builds it, apart
// from the columns that hold its values (group number, code, code text): one comparison for the
// common case, before the column by column checks that say what is wrong.
bool AsBuilt(std::string_view text) {
    // "01" and " A" are only samples to build from: the columns that hold them are left out of the
    // comparison below.
    static const std::string flag = FlagLine(), separator = SeparatorLine(),
                             group = GroupLine("01"), code = CodeLine(" A", "");
    const Field& main = Fields().main;
    // The index of the separator that closes the code field: where a group line's fixed part resumes.
    const auto afterCode = static_cast<size_t>(Fields().code.last);
    // The comparisons for group and code lines start after the code field, so the separator in
    // column 2 has to be tested here.
    if (text.size() != static_cast<size_t>(kKeyLineLength) || text[1] != kSeparator) return false;
    const auto same = [&](const std::string& built, size_t from, size_t to) {
        return text.substr(from, to - from) == std::string_view(built).substr(from, to - from);
    };
    switch (LineKind(text)) {
        case kFlagLine: return text == flag;
        case kSeparatorLine: return text == separator;
        case kGroupLine: return same(group, afterCode, kKeyLineLength);
        case kCodeLine:
            // The two ranges leave out the code text between them. first and last are columns
            // counted from 1, so first - 1 is the index where the text starts, and last the index
            // of the separator that closes it.
            return same(code, afterCode, static_cast<size_t>(main.first - 1)) &&
                   same(code, static_cast<size_t>(main.last), kKeyLineLength);
        default: return false;
    }
}

void FileChecker::layout(long number, std::string_view text, bool entry) {
    // A false result from AsBuilt is not a finding yet; it only leads to the checks that name the
    // column. Entries skip the shortcut because their marker must be tested in any case.
    if (!entry && whole_ && AsBuilt(text)) return;
    // On a line of the wrong length the length's finding tells where the layout departs; the
    // columns are checked one by one on lines of the right length.
    if (whole_)
        for (const int column : SeparatorColumns())
            if (column != kMarkerColumn && text[static_cast<size_t>(column - 1)] != kSeparator)
                add(number, column, true, "layout-separator",
                    "column " + std::to_string(column) + " holds " +
                        Quoted(text.substr(static_cast<size_t>(column - 1), 1)) +
                        " where the separator \"|\" belongs");
    const char marker = text.size() > 1 ? text[1] : kSeparator;
    if (entry) {
        if (whole_ && !IsMarker(marker))
            add(number, kMarkerColumn, true, "entry-marker",
                "the marker " + Quoted(text.substr(1, 1)) +
                    " is none of \"*\" (first mark), \"$\" (second mark) and \"|\" (neither)");
        return;
    }
    // The loop above passes over column 2 because an entry may hold a mark there. Other lines need
    // the separator, and it is tested here.
    if (whole_ && marker != kSeparator)
        add(number, kMarkerColumn, true, "layout-separator",
            "column 2 holds " + Quoted(text.substr(1, 1)) + " where the separator \"|\" belongs");
    // The lists name the fields that carry no value in each kind: a group line keeps its code
    // field out of them, a code line its code and main fields.
    const LineFields& f = Fields();
    switch (LineKind(text)) {
        case kFlagLine:
        case kSeparatorLine:
            blankFields(number, text, {f.code, f.free, f.logo, f.main, f.second});
            break;
        case kGroupLine: blankFields(number, text, {f.free, f.logo, f.main, f.second}); break;
        case kCodeLine: blankFields(number, text, {f.free, f.logo, f.second}); break;
        default: break;
    }
}

void FileChecker::blankFields(long number, std::string_view text,
                              std::initializer_list<Field> fields) {
    for (const Field& field : fields) {
        // Past the departure a field would show characters that belong to its neighbours, and the
        // length finding already covers that.
        if (!intact(field)) continue;
        // A view, not a copy: this runs for every fixed line of the file.
        const size_t start = std::min(text.size(), static_cast<size_t>(field.first - 1));
        // start is held to the size of the text because substr throws beyond it. A short line then
        // gives a shorter or empty value, which equals as many blanks and is passed over.
        const std::string_view value =
            text.substr(start, static_cast<size_t>(field.last - field.first + 1));
        if (value == kBlanks.substr(0, value.size()))
            continue;  // compared as memory, not by character
        const size_t used = value.find_first_not_of(' ');
        // The finding points at the first character that is not blank: in a field that starts at
        // column 10, three blanks and then an X give column 13.
        add(number, field.first + static_cast<int>(used), false, "layout-blank-field",
            std::string("the ") + field.name + " of this line kind is blank, here it holds " +
                Quoted(value));
    }
}

void FileChecker::order(long number, std::string_view text) {
    const char kind = LineKind(text);
    if (kind == kFlagLine && number != 1)
        add(number, 1, true, "order-flag-line",
            "a flag line stands only as the first line of the file");
    if (kind == kCodeLine && groupSeen_)
        add(number, 1, true, "order-code-line",
            "a code line after the first group line is taken for an entry of its group; code lines "
            "stand before the first group line");
    if (kind == kSeparatorLine) {
        // Two separator lines in a row: the earlier one is reported at its own line, and the later
        // one takes over the wait.
        if (separatorWaiting_)
            add(*separatorWaiting_, 1, false, "order-separator-alone",
                "no group line follows this separator line");
        separatorWaiting_ = number;
        return;
    }
    if (kind == kGroupLine) {
        groupLine(number, text);
        return;
    }
    // Code lines may stand between the separator line and the group line that follows it.
    if (kind == kCodeLine && !groupSeen_) return;
    if (separatorWaiting_ && kind != kCodeLine) {
        add(*separatorWaiting_, 1, false, "order-separator-alone",
            "no group line follows this separator line");
        separatorWaiting_.reset();
    }
    // Both kinds have had their findings by now, so neither is counted or checked as an entry.
    if (kind == kFlagLine || kind == kCodeLine) return;
    entry(number, text);
}

void FileChecker::groupLine(long number, std::string_view text) {
    const int group = GroupNumberOf(text);
    if (!separatorWaiting_)
        add(number, 1, true, "order-separator-missing",
            "the group line has no separator line before it");
    separatorWaiting_.reset();
    if (group < 1 || group > kLastGroup) {
        // A number out of its place is the layout's finding.
        if (intact(Fields().code))
            add(number, Fields().code.first, true, "group-number",
                "the group number " + Quoted(CodeField(text)) + " is outside 1 to 99");
    } else if (const auto earlier = groups_.find(group); earlier != groups_.end()) {
        add(number, Fields().code.first, true, "group-duplicate",
            "group " + TwoDigits(group) + " is already the group of line " +
                std::to_string(earlier->second) +
                "; the editor lists the entries under both as that group's, in the order of the "
                "file");
    } else {
        groups_[group] = number;
    }
    groupSeen_ = true;
}

void FileChecker::entry(long number, std::string_view text) {
    if (!groupSeen_) {
        add(number, 1, true, "order-entry-outside-group",
            "an entry line before the first group line belongs to no group");
    } else if (entryNumber_ > kReachableEntries) {
        add(number, 1, false, "group-over-40",
            "entry " + std::to_string(entryNumber_) + " of group " + TwoDigits(group_) +
                " lies beyond the 40 entries that the editor reaches");
    }
    if (!IsEntryKind(LineKind(text)))
        add(number, 1, true, "entry-kind",
            "the kind " + Quoted(text.substr(0, 1)) + " is none of the " + KindLetters());
    const std::string code = CodeField(text);
    const std::optional<int> entryCode = DecimalValue(code);
    const bool twoDigits = code[0] >= '0' && code[0] <= '9' && code[1] >= '0' && code[1] <= '9';
    if (intact(Fields().code) && code != "  " &&
        (!twoDigits || !entryCode || *entryCode < 1 || *entryCode > kLastEntryCode))
        add(number, Fields().code.first, true, "entry-code",
            "the entry code " + Quoted(code) + " is neither 01 to 20 nor two blanks");
    if (intact(Fields().main)) mainText(number, text);
    if (intact(Fields().logo)) logoField(number, text);
}

void FileChecker::mainText(long number, std::string_view text) {
    const std::string main = WithoutTrailingBlanks(MainText(text));
    const Field& field = Fields().main;
    const std::string kind = "kind " + std::string(1, LineKind(text));
    switch (EntryKindOf(LineKind(text)).check) {
        case MainTextCheck::NamesKeyFile:
            if (main.empty())
                add(number, field.first, true, "kind-c-file", kind + " names no key file");
            else if (!platform::FileExists(KeyFilePath(places_.languageDirectory, main)))
                add(number, field.first, true, "kind-c-file",
                    kind + " names the key file " + Quoted(main) + ", which is not in " +
                        (places_.languageDirectory.empty()
                             ? std::string("this directory")
                             : QuotedDirectory(places_.languageDirectory)));
            break;
        case MainTextCheck::NamesGroup:
            groupReferences_.push_back({number, kind, DecimalValue(main).value_or(0), main});
            break;
        case MainTextCheck::OneCharacter:
            if (main.size() > 1)
                add(number, field.first + 1, true, "kind-k-length",
                    kind + " holds " + Quoted(main) + "; a hot key is one character");
            break;
        case MainTextCheck::NamesListLine: {
            const std::optional<int> list = DecimalValue(main);
            if (!list) {
                add(number, field.first, true, "kind-l-number",
                    kind + " holds " + Quoted(main) + ", which is no list number");
            } else if (places_.withMessages &&
                       NumberOf(LListText(places_.messages, *list).substr(0, 3)) != *list) {
                add(number, field.first, true, "kind-l-list",
                    "the list number " + std::to_string(*list) + " has no line in the L list");
            }
            break;
        }
        case MainTextCheck::HasComma:
            if (FieldText(text, field).find(',') == std::string::npos)
                add(number, field.first, true, "kind-p-comma",
                    kind + " holds " + Quoted(main) + " without the \",\" between its two parts");
            break;
        case MainTextCheck::NoCheck: break;
    }
}

const std::set<std::string>& FileChecker::logoNames() {
    if (logoNames_) return *logoNames_;
    // Filled before the search so that a directory without logo files is remembered as well, and
    // not searched again for each entry.
    logoNames_.emplace();
    // The search the logo file choice makes: its pattern, only files of the logo size.
    const std::string pattern =
        model::GetMessage(places_.messages, kLogoPatternMessage).substr(0, 80);
    for (const platform::DirectoryEntry& found :
         platform::FindFiles(places_.logoDirectory, pattern, 63))
        if (found.attribute != platform::kDirectory && found.size == kLogoFileSize)
            logoNames_->insert(found.name.substr(0, found.name.find('.')));
    return *logoNames_;
}

void FileChecker::logoField(long number, std::string_view text) {
    if (places_.logoDirectory.empty()) return;
    const std::string logo = WithoutTrailingBlanks(LogoField(text));
    if (logo.empty() || logoNames().count(logo) != 0) return;
    add(number, Fields().logo.first, true, "logo-file",
        "the logo field names " + Quoted(logo) + ", which is no logo file of 3076 bytes in " +
            QuotedDirectory(places_.logoDirectory));
}

void FileChecker::end(std::optional<int64_t> endMark, int64_t size) {
    const Field& main = Fields().main;
    if (separatorWaiting_)
        add(*separatorWaiting_, 1, false, "order-separator-alone",
            "no group line follows this separator line");
    for (const GroupReference& reference : groupReferences_) {
        if (reference.number < 1 || reference.number > kLastGroup)
            add(reference.line, main.first, true, "kind-g-group",
                reference.kind + " holds " + Quoted(reference.text) +
                    ", which is no group number 1 to 99");
        else if (groups_.count(reference.number) == 0)
            add(reference.line, main.first, true, "kind-g-group",
                reference.kind + " names group " + TwoDigits(reference.number) +
                    ", which this file does not have");
    }
    const bool lastLineOpen = lines_ > 0 && last_.end == Shape::End::None;
    if (endMark) {
        const int64_t after = size - *endMark - 1;
        const long line = lastLineOpen ? lines_ : lines_ + 1;
        const int column = lastLineOpen ? ReadColumn(last_.length) : 1;
        // A character 26 at the very end is the DOS end of a text file, which a rewrite keeps.
        // One inside a line cuts it short: that is this finding, not one of the line's length.
        if (after > 0 && lastLineOpen)
            std::erase_if(findings_, [&](const Finding& f) {
                return f.line == line && f.code == "layout-length";
            });
        if (after > 0)
            add(line, column, true, "eof-character",
                "character 26 ends the file here for every reader; the " + Bytes(after) +
                    " after it " + (after == 1 ? "is" : "are") +
                    " never read, so keyedit changes nothing in this file");
    } else if (lastLineOpen) {
        add(lines_, ReadColumn(last_.length), false, "no-final-crlf",
            "the last line has no CR LF; a rewrite adds it");
    }
    oneFindingForTheFile();
}

// Line ends of one kind throughout the file have one cause, the file's, and get one finding.
void FileChecker::oneFindingForTheFile() {
    // Unix line ends: no carriage return anywhere, so the reader takes the whole file for one line.
    if (lines_ == 1 && last_.end == Shape::End::None && last_.firstLineFeed >= 0 && !whole_) {
        std::erase_if(findings_, [](const Finding& f) { return f.code != "eof-character"; });
        add(1, ReadColumn(last_.firstLineFeed), true, "unix-line-ends",
            "the file has Unix line ends (LF without CR): keyedit reads all of it as one line; it "
            "needs DOS line ends (CR LF), which keyset --unix-line-ends writes");
    } else if (loneCarriageReturns_ > 1 && loneCarriageReturns_ == lineEnds_) {
        std::erase_if(findings_, [](const Finding& f) { return f.code == "lone-cr"; });
        add(1, 1, false, "lone-cr",
            "every line ends with a carriage return alone; keyedit reads the lines, and a rewrite "
            "ends each with CR LF");
    }
}

}  // namespace

std::string CompilerForm(const Finding& f) {
    return platform::ShownText(f.file) + ":" + std::to_string(f.line) + ":" +
           std::to_string(f.column) + ": " + (f.error ? "error" : "warning") + ": " + f.text +
           " [" + f.code + "]";
}

// Name and text pass through JsonString, but code is written as it stands, so a new code must not
// hold a quote, a backslash or a control character.
std::string JsonDocument(const std::vector<Finding>& findings) {
    std::string json = "{\"findings\": [";
    for (size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        json += std::string(i == 0 ? "\n" : ",\n") + "  {\"file\": " + JsonString(f.file) +
                ", \"line\": " + std::to_string(f.line) +
                ", \"column\": " + std::to_string(f.column) + ", \"severity\": \"" +
                (f.error ? "error" : "warning") + "\", \"code\": \"" + f.code +
                "\", \"text\": " + JsonString(f.text) + "}";
    }
    return json + (findings.empty() ? "]}\n" : "\n]}\n");
}

void CheckKeyLines(const std::string& name, platform::TextReader& reader, int64_t size,
                   const Places& places, std::vector<Finding>& findings) {
    // The checker gets a list of its own because its last step erases findings by their code; on
    // the caller's list that would remove those of files checked before.
    std::vector<Finding> found;
    FileChecker checker(name, places, found);
    std::string_view text;
    for (long number = 1; reader.readLine(text); ++number)
        checker.line(number, text, reader.lastLineShape());
    checker.end(reader.endMarkOffset(), size);
    // The sort is stable, so findings at the same line and column stay in the order in which the
    // checks added them.
    std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    findings.insert(findings.end(), found.begin(), found.end());
}

namespace {

bool Unreadable(const std::string& name, int error, std::vector<Finding>& findings,
                int* readError) {
    findings.push_back(
        {name, 1, 1, true, "unreadable", "the file cannot be read: " + tools::ReasonText(error)});
    if (readError != nullptr) *readError = error;
    return false;
}

// The standard input, read whole: it may be a pipe.
bool CheckStandardInput(const Places& places, std::vector<Finding>& findings, int* readError) {
    const std::string name = tools::InputName("-");
    int error = 0;
    const std::optional<tools::Input> input = tools::ReadInput("-", kLargestKeyFile, error);
    std::optional<platform::TextReader> reader;
    if (input) reader = platform::TextReader::ofBytes(input->bytes, error);
    if (!reader) return Unreadable(name, error, findings, readError);
    CheckKeyLines(name, *reader, static_cast<int64_t>(input->bytes.size()), places, findings);
    return true;
}

}  // namespace

bool CheckKeyFile(const std::string& operand, const Places& places, std::vector<Finding>& findings,
                  int* readError) {
    if (operand == "-") return CheckStandardInput(places, findings, readError);
    int error = 0;
    const std::optional<platform::OpenedInput> opened =
        platform::OpenBoundedInput(operand, kLargestCheckedKeyFile, error);
    if (!opened) return Unreadable(operand, error, findings, readError);
    // The reader reads the file line by line, in bounded memory, through the descriptor opened
    // here: the file that was checked, whatever happens to its name meanwhile.
    std::optional<platform::TextReader> reader = platform::TextReader::ofDescriptor(
        opened->fd.get(), platform::TextReader::LineEnds::Dos, platform::TextReader::Digest::None);
    if (!reader) error = errno;
    bool checked = reader.has_value();
    try {
        if (checked) CheckKeyLines(operand, *reader, opened->size, places, findings);
    } catch (const platform::FatalError& failure) {  // a read that failed (EIO)
        error = failure.errorNumber();
        checked = false;
    }
    return checked || Unreadable(operand, error, findings, readError);
}

void CheckLeftover(const std::string& file, std::set<std::string>& seen,
                   std::vector<Finding>& findings) {
    const std::string directory = platform::DirectoryPrefixOf(file);
    if (!seen.insert(directory).second) return;
    const std::string temp = directory + kTempFileName;
    if (platform::FileExists(platform::DosPathOfHostPath(temp)))
        findings.push_back(
            {temp, 1, 1, false, "leftover-temp",
             "a temporary key file is left in this directory: a rewrite did not finish, "
             "or one is running now"});
}

}  // namespace keytools
