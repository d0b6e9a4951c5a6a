#include "keycheck_findings.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "model/entry_values.h"
#include "model/key_file.h"
#include "platform/dos_files.h"

namespace keytools {
namespace {

using namespace keyfile;

constexpr int kLongestReadLine = 255;
constexpr int kReachableEntries = 40;
constexpr int kLastGroup = 99, kLastEntryCode = 20;
constexpr int kLogoFileSize = 3076;
constexpr int16_t kLogoPatternMessage = 452;

// The columns that hold the separator on every line, and the blank fields of the fixed lines.
constexpr int kSeparatorColumns[] = {5, 14, 23, 104, 185};
struct Field {
    const char* name;
    int first, last;
};
constexpr Field kCode{"code field", 3, 4}, kFree{"free field", 6, 13}, kLogo{"logo field", 15, 22},
    kMain{"main text", 24, 103}, kSecond{"second text", 105, 184};

constexpr std::string_view kBlanks =
    "                                                                                ";
static_assert(kBlanks.size() == 80);  // the widest field

std::string Quoted(std::string_view text) { return "\"" + VisibleTrimmed(text) + "\""; }

class FileChecker {
public:
    FileChecker(const std::string& file, const Places& places, std::vector<Finding>& findings)
        : file_(file), places_(places), findings_(findings) {}

    void line(long number, std::string_view text);
    void end();

private:
    void add(long line, int column, bool error, const char* code, std::string text) {
        findings_.push_back({file_, line, column, error, code, std::move(text)});
    }
    void layout(long number, std::string_view text, bool entry);
    void blankFields(long number, std::string_view text, std::initializer_list<Field> fields);
    void order(long number, std::string_view text);
    void groupLine(long number, std::string_view text);
    void entry(long number, std::string_view text);
    void mainText(long number, std::string_view text);
    void logoField(long number, std::string_view text);
    const std::set<std::string>& logoNames();

    const std::string& file_;
    const Places& places_;
    std::vector<Finding>& findings_;

    bool groupSeen_ = false;
    std::optional<long> separatorWaiting_;  // a separator line that no group line has followed yet
    int region_ = 0;                        // the group number of the region we are in
    int regionEntries_ = 0;
    std::map<int, long> groups_;  // group number -> its line
    struct GroupReference {
        long line;
        int number;
        std::string text;
    };
    std::vector<GroupReference> groupReferences_;
    std::optional<std::set<std::string>> logoNames_;
};

void FileChecker::line(long number, std::string_view text) {
    const char kind = LineKind(text);
    if (text.empty() || kind == ' ') return;  // blank-start lines are copied as they stand
    layout(number, text, IsEntryLine(text) && kind != kFlagLine && kind != kCodeLine);
    order(number, text);
}

// Whether a flag, separator, group or code line stands exactly as the system builds it, apart
// from the columns that hold its values (group number, code, code text): one comparison for the
// common case, before the column by column checks that say what is wrong.
bool AsBuilt(std::string_view text) {
    static const std::string flag = FlagLine(), separator = SeparatorLine(), group = GroupLine("01"),
                             code = CodeLine(" A", "");
    if (text.size() != static_cast<size_t>(kKeyLineLength) || text[1] != kSeparator) return false;
    const auto same = [&](const std::string& built, size_t from, size_t to) {
        return text.substr(from, to - from) == std::string_view(built).substr(from, to - from);
    };
    switch (LineKind(text)) {
        case kFlagLine: return text == flag;
        case kSeparatorLine: return text == separator;
        case kGroupLine: return same(group, 4, kKeyLineLength);
        case kCodeLine: return same(code, 4, kMain.first - 1) && same(code, kMain.last, kKeyLineLength);
        default: return false;
    }
}

void FileChecker::layout(long number, std::string_view text, bool entry) {
    if (!entry && AsBuilt(text)) return;
    const int length = static_cast<int>(text.size());
    if (length != kKeyLineLength)
        add(number, std::min(length, kKeyLineLength) + 1, true, "layout-length",
            "the line has " + std::to_string(length) + " characters; every key file line has 185");
    for (const int column : kSeparatorColumns)
        if (column <= length && text[column - 1] != kSeparator)
            add(number, column, true, "layout-separator",
                "column " + std::to_string(column) + " holds " + Quoted(text.substr(column - 1, 1)) +
                    " where the separator \"|\" belongs");
    const char marker = length > 1 ? text[1] : kSeparator;
    if (entry) {
        if (marker != kSeparator && marker != kFirstMark && marker != kSecondMark)
            add(number, 2, true, "entry-marker",
                "the marker " + Quoted(text.substr(1, 1)) +
                    " is none of \"*\" (first mark), \"$\" (second mark) and \"|\" (neither)");
        return;
    }
    if (marker != kSeparator)
        add(number, 2, true, "layout-separator",
            "column 2 holds " + Quoted(text.substr(1, 1)) + " where the separator \"|\" belongs");
    switch (LineKind(text)) {
        case kFlagLine:
        case kSeparatorLine: blankFields(number, text, {kCode, kFree, kLogo, kMain, kSecond}); break;
        case kGroupLine: blankFields(number, text, {kFree, kLogo, kMain, kSecond}); break;
        case kCodeLine: blankFields(number, text, {kFree, kLogo, kSecond}); break;
        default: break;
    }
}

void FileChecker::blankFields(long number, std::string_view text, std::initializer_list<Field> fields) {
    for (const Field& field : fields) {
        // A view, not a copy: this runs for every fixed line of the file.
        const size_t start = std::min(text.size(), static_cast<size_t>(field.first - 1));
        const std::string_view value = text.substr(start, static_cast<size_t>(field.last - field.first + 1));
        if (value == kBlanks.substr(0, value.size())) continue;  // compared as memory, not by character
        const size_t used = value.find_first_not_of(' ');
        add(number, field.first + static_cast<int>(used), false, "layout-blank-field",
            std::string("the ") + field.name + " of this line kind is blank, here it holds " + Quoted(value));
    }
}

void FileChecker::order(long number, std::string_view text) {
    const char kind = LineKind(text);
    if (kind == kFlagLine && number != 1)
        add(number, 1, true, "order-flag-line", "a flag line stands only as the first line of the file");
    if (kind == kCodeLine && groupSeen_)
        add(number, 1, true, "order-code-line",
            "a code line after the first group line is taken for an entry of its group; code lines "
            "stand before the first group line");
    if (kind == kSeparatorLine) {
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
    if (kind == kFlagLine || kind == kCodeLine) return;
    entry(number, text);
}

void FileChecker::groupLine(long number, std::string_view text) {
    const int group = GroupNumberOf(text);
    if (!separatorWaiting_)
        add(number, 1, true, "order-separator-missing", "the group line has no separator line before it");
    separatorWaiting_.reset();
    if (group < 1 || group > kLastGroup)
        add(number, 3, true, "group-number",
            "the group number " + Quoted(CodeField(text)) + " is outside 1 to 99");
    else if (const auto earlier = groups_.find(group); earlier != groups_.end())
        add(number, 3, true, "group-duplicate",
            "group " + TwoDigits(group) + " is already the group of line " +
                std::to_string(earlier->second) + "; the editor only finds that one");
    else
        groups_[group] = number;
    groupSeen_ = true;
    region_ = group;
    regionEntries_ = 0;
}

void FileChecker::entry(long number, std::string_view text) {
    if (!groupSeen_) {
        add(number, 1, true, "order-entry-outside-group",
            "an entry line before the first group line belongs to no group");
    } else if (++regionEntries_ > kReachableEntries) {
        add(number, 1, false, "group-over-40",
            "entry " + std::to_string(regionEntries_) + " of group " + TwoDigits(region_) +
                " lies beyond the 40 entries that the editor reaches");
    }
    const char kind = LineKind(text);
    if (KindMessage(kind) == 0) {
        add(number, 1, true, "entry-kind",
            "the kind " + Quoted(text.substr(0, 1)) + " is none of the eleven (C D E G K L M P U I A)");
    }
    const std::string code = CodeField(text);
    const std::optional<int> entryCode = DecimalValue(code);
    const bool twoDigits = code[0] >= '0' && code[0] <= '9' && code[1] >= '0' && code[1] <= '9';
    if (code != "  " && (!twoDigits || !entryCode || *entryCode < 1 || *entryCode > kLastEntryCode))
        add(number, 3, true, "entry-code",
            "the entry code " + Quoted(code) + " is neither 01 to 20 nor two blanks");
    mainText(number, text);
    logoField(number, text);
}

void FileChecker::mainText(long number, std::string_view text) {
    const std::string main = WithoutTrailingBlanks(MainText(text));
    switch (LineKind(text)) {
        case 'C':
            if (main.empty())
                add(number, kMain.first, true, "kind-c-file", "kind C names no key file");
            else if (!platform::FileExists(places_.languageDirectory + main + ".KEY"))
                add(number, kMain.first, true, "kind-c-file",
                    "kind C names the key file " + Quoted(main) + ", which is not in " +
                        (places_.languageDirectory.empty() ? std::string("this directory")
                                                           : Quoted(places_.languageDirectory)));
            break;
        case 'G': groupReferences_.push_back({number, DecimalValue(main).value_or(0), main}); break;
        case 'K':
            if (main.size() > 1)
                add(number, kMain.first + 1, true, "kind-k-length",
                    "kind K holds " + Quoted(main) + "; a hot key is one character");
            break;
        case 'L': {
            const std::optional<int> list = DecimalValue(main);
            if (!list) {
                add(number, kMain.first, true, "kind-l-number",
                    "kind L holds " + Quoted(main) + ", which is no list number");
            } else if (places_.withMessages &&
                       NumberOf(LListText(places_.messages, *list).substr(0, 3)) != *list) {
                add(number, kMain.first, true, "kind-l-list",
                    "the list number " + std::to_string(*list) + " has no line in the L list");
            }
            break;
        }
        case 'P':
            if (Columns(text, kMain.first, kMain.last).find(',') == std::string::npos)
                add(number, kMain.first, true, "kind-p-comma",
                    "kind P holds " + Quoted(main) + " without the \",\" between its two parts");
            break;
        default: break;
    }
}

const std::set<std::string>& FileChecker::logoNames() {
    if (logoNames_) return *logoNames_;
    logoNames_.emplace();
    // The search the logo file choice makes: its pattern, only files of the logo size.
    const std::string pattern = model::GetMessage(places_.messages, kLogoPatternMessage).substr(0, 80);
    for (const platform::DirectoryEntry& found : platform::FindFiles(places_.logoDirectory, pattern, 63))
        if (found.attribute != platform::kDirectory && found.size == kLogoFileSize)
            logoNames_->insert(found.name.substr(0, found.name.find('.')));
    return *logoNames_;
}

void FileChecker::logoField(long number, std::string_view text) {
    if (places_.logoDirectory.empty()) return;
    const std::string logo = WithoutTrailingBlanks(LogoField(text));
    if (logo.empty() || logoNames().count(logo) != 0) return;
    add(number, kLogo.first, true, "logo-file",
        "the logo field names " + Quoted(logo) + ", which is no logo file of 3076 bytes in " +
            Quoted(places_.logoDirectory));
}

void FileChecker::end() {
    if (separatorWaiting_)
        add(*separatorWaiting_, 1, false, "order-separator-alone", "no group line follows this separator line");
    for (const GroupReference& reference : groupReferences_) {
        if (reference.number < 1 || reference.number > kLastGroup)
            add(reference.line, kMain.first, true, "kind-g-group",
                "kind G holds " + Quoted(reference.text) + ", which is no group number 1 to 99");
        else if (groups_.count(reference.number) == 0)
            add(reference.line, kMain.first, true, "kind-g-group",
                "kind G names group " + TwoDigits(reference.number) + ", which this file does not have");
    }
}

// What the reader hides and a rewrite would change, from what the reader tells of each line as
// it stood in the file: lines over 255 characters, carriage returns and line feeds on their own,
// character 26, a last line without CR LF. The line numbers are the reader's.
class LineEndFindings {
public:
    using Shape = platform::TextReader::LineShape;
    LineEndFindings(const std::string& file, std::vector<Finding>& findings) : file_(file), findings_(findings) {}

    void line(long number, const Shape& shape) {
        if (shape.firstLineFeed >= 0)
            add(number, ColumnAfter(shape.firstLineFeed), false, "lone-lf",
                "a line feed without a carriage return is an ordinary character of the line");
        if (shape.end == Shape::End::Cr)
            add(number, ColumnAfter(shape.length), false, "lone-cr",
                "a carriage return without a line feed ends the line; a rewrite writes CR LF");
        if (shape.length > kLongestReadLine)
            add(number, kLongestReadLine + 1, false, "line-cut",
                "the line has " + std::to_string(shape.length) +
                    " characters; it is read, and rewritten, as its first 255");
        lines_ = number;
        last_ = shape;
    }

    // After the last line: where a character 26 ended the file, and the file's size.
    void end(std::optional<int64_t> endMark, int64_t size) {
        const bool lastLineOpen = lines_ > 0 && last_.end == Shape::End::None;
        if (endMark) {
            const int64_t after = size - *endMark - 1;
            add(lastLineOpen ? lines_ : lines_ + 1, lastLineOpen ? ColumnAfter(last_.length) : 1, true,
                "eof-character",
                "character 26 ends the file here for every reader" +
                    (after > 0 ? "; the " + std::to_string(after) + " bytes after it are lost on a rewrite"
                               : std::string()));
        } else if (lastLineOpen) {
            add(lines_, ColumnAfter(last_.length), false, "no-final-crlf",
                "the last line has no CR LF; a rewrite adds it");
        }
    }

private:
    static int ColumnAfter(int64_t length) {
        return static_cast<int>(std::min<int64_t>(length, kLongestReadLine)) + 1;
    }
    void add(long line, int column, bool error, const char* code, std::string text) {
        findings_.push_back({file_, line, column, error, code, std::move(text)});
    }

    const std::string& file_;
    std::vector<Finding>& findings_;
    long lines_ = 0;
    Shape last_;
};

int64_t FileSize(const std::string& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(platform::HostPath(file), error);
    return error ? 0 : static_cast<int64_t>(size);
}

// Reads the key file once, as keyedit reads it, handing every line to the visit and to the
// line-end findings.
template <typename Visit>
bool ReadKeyFile(const std::string& file, const Visit& visit, LineEndFindings& lineEnds) {
    std::optional<platform::TextReader> reader = platform::TextReader::open(file);
    if (!reader) return false;
    std::string_view text;
    for (long number = 1; reader->readLine(text); ++number) {
        visit(number, text);
        lineEnds.line(number, reader->lastLineShape());
    }
    lineEnds.end(reader->endMarkOffset(), reader->endMarkOffset() ? FileSize(file) : 0);
    return true;
}

}  // namespace

bool ScanLineEnds(const std::string& file, std::vector<Finding>& findings) {
    LineEndFindings lineEnds(file, findings);
    return ReadKeyFile(file, [](long, std::string_view) {}, lineEnds);
}

namespace {

std::string JsonString(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string json = "\"";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (b < 32) {
            json += "\\u00";
            json += hex[b >> 4];
            json += hex[b & 15];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

}  // namespace

std::string CompilerForm(const Finding& f) {
    return f.file + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
           (f.error ? "error" : "warning") + ": " + f.text + " [" + f.code + "]";
}

std::string JsonDocument(const std::vector<Finding>& findings) {
    std::string json = "{\"findings\": [";
    for (size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        json += std::string(i == 0 ? "\n" : ",\n") + "  {\"file\": " + JsonString(f.file) +
                ", \"line\": " + std::to_string(f.line) + ", \"column\": " + std::to_string(f.column) +
                ", \"severity\": \"" + (f.error ? "error" : "warning") + "\", \"code\": \"" + f.code +
                "\", \"text\": " + JsonString(f.text) + "}";
    }
    return json + (findings.empty() ? "]}\n" : "\n]}\n");
}

bool CheckKeyFile(const std::string& file, const Places& places, std::vector<Finding>& findings) {
    std::vector<Finding> found;
    FileChecker checker(file, places, found);
    LineEndFindings lineEnds(file, found);
    if (!ReadKeyFile(file, [&](long number, std::string_view text) { checker.line(number, text); }, lineEnds))
        return false;
    checker.end();
    std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    findings.insert(findings.end(), found.begin(), found.end());
    return true;
}

void CheckLeftover(const std::string& file, std::set<std::string>& seen, std::vector<Finding>& findings) {
    const std::string directory = DirectoryOf(file);
    if (!seen.insert(directory).second) return;
    const std::string temp = directory + kTempFileName;
    if (platform::FileExists(temp))
        findings.push_back({temp, 1, 1, false, "leftover-temp",
                            "a temporary key file is left in this directory: a rewrite did not finish, "
                            "or one is running now"});
}

}  // namespace keytools
