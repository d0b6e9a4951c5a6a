// keycat: a key file as readable, stable text, for review and as a textconv driver of git. One
// line of the listing stands for one line of the file: the flag line, the code lines, an empty
// line for each separator line, the group lines and, indented, the entries, each field decoded by
// its kind. A line that is not as keyedit builds it (keyedit ends every line with CR LF) is shown
// whole with its length, and what the reader never delivers is shown too (the rest of a line past
// 255 characters, whatever follows a character 26), so that two files that differ never list
// alike. Nothing in the listing counts lines or entries, so that one inserted entry is one added
// line of it.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "keycheck_places.h"
#include "model/entry_kind_table.h"
#include "model/entry_values.h"
#include "model/key_file.h"
#include "platform/dos_files.h"
#include "tool_options.h"

namespace {

using namespace model;
using Shape = platform::TextReader::LineShape;

constexpr int kLongestReadLine = 255;
constexpr int16_t kFirstCodeMessage = 529;

const tools::ToolDescription kTool = {
    "keycat",
    "usage: keycat [--installation DIR] FILE\n",
    "Prints a key file as readable, stable text, one line for each of its lines: the flag\n"
    "line, the code lines, and each group with its entries, decoded by kind; every byte of\n"
    "the file shows. \"-\" reads the standard input. For git: '*.KEY diff=keyfile' in\n"
    ".gitattributes and 'git config diff.keyfile.textconv keycat'.\n",
    "  -i, --installation DIR  take the kind descriptions, code labels and L list texts from\n"
    "                          the language directory that DIR/MORV.CFG names\n",
    "Exit status: 0 done, 2 the file could not be read, the installation's MORV.CFG could\n"
    "not be used, or wrong usage.\n",
    {{"installation", 'i', true}},
    true};

// A line as the reader delivers it (at most 255 characters), how it stood in the file, and all
// of its characters.
struct FileLine {
    std::string text;
    Shape shape;
    std::string_view whole;
};

// The lines of the file by the reader's rules, and what follows a character 26 that ended it.
struct KeyFileBytes {
    std::vector<FileLine> lines;
    std::optional<std::string_view> afterEndMark;
};

std::optional<KeyFileBytes> SplitLines(const std::string& bytes, int& error) {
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

// A line that is not as keyedit builds it: its length, what is unusual about how it stands, and
// every character (trailing blanks left out; the length counts them).
std::string Whole(const FileLine& line, const std::string& indent) {
    std::string head = indent + "line of " + std::to_string(line.shape.length) + " characters";
    if (line.shape.length > kLongestReadLine) head += ", read as its first 255";
    if (line.shape.end == Shape::End::Cr) head += ", ended by a carriage return alone";
    if (line.shape.end == Shape::End::None) head += ", without a line end";
    return head + ": " + Shown(line.whole, indent);
}

class Listing {
public:
    Listing(const keytools::Places* places, std::set<int> groups)
            : places_(places), groups_(std::move(groups)) {}
    std::string line(long number, const FileLine& line);

private:
    std::string message(int n) const {
        return places_ ? keytools::VisibleTrimmed(
                             model::GetMessage(places_->messages, static_cast<int16_t>(n)), true)
                       : std::string();
    }
    std::string entry(std::string_view text) const;
    std::string mainText(std::string_view text) const;

    const keytools::Places* places_;  // nullptr: no message texts
    std::set<int> groups_;
    bool groupSeen_ = false;
};

// " | NAME value" for a field that is not blank.
std::string Field(const char* name, std::string_view value) {
    const std::string shown = keytools::VisibleTrimmed(value, true);
    return shown.empty() ? std::string() : std::string(" | ") + name + " " + shown;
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
    out += Field("free", FreeField(text)) + Field("logo", LogoField(text)) + mainText(text) +
           Field("second", keytools::FieldText(text, keytools::Fields().second));
    return out;
}

// " | main TEXT" as the kind lists it: as stored, or followed by what the value names (a group,
// an L list line) on a part of its own.
std::string Listing::mainText(std::string_view text) const {
    const std::string stored = keytools::FieldText(text, keytools::Fields().main);
    const std::string main = Field("main", stored);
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

// The group numbers of the file, for the entries of kind G.
std::set<int> GroupsOf(const KeyFileBytes& file) {
    std::set<int> groups;
    for (const FileLine& line : file.lines)
        if (LineKind(line.text) == kGroupLine) groups.insert(GroupNumberOf(line.text));
    return groups;
}

int Run(int argc, char** argv) {
    tools::ToolCommandLine commandLine;
    if (const std::optional<int> exitCode = tools::ReadCommandLine(argc, argv, kTool, commandLine))
        return *exitCode;
    if (commandLine.operands.size() != 1) return tools::UsageError(kTool);
    const std::string operand = commandLine.operands[0];
    const std::string installation = commandLine.last("installation").value_or("");

    std::optional<keytools::Places> places;
    if (!installation.empty()) {
        std::string problem;
        places = keytools::InstallationPlaces(installation, problem);
        if (!places) {
            tools::Say(kTool, problem);
            return tools::kExitTrouble;
        }
    }
    int error = 0;
    const std::optional<tools::Input> input =
        tools::ReadInput(operand, keytools::kLargestKeyFile, error);
    std::optional<KeyFileBytes> file;
    if (input) file = SplitLines(input->bytes, error);
    if (!file) return tools::CannotRead(kTool, tools::InputName(operand), error);

    Listing listing(places ? &*places : nullptr, GroupsOf(*file));
    std::string out;
    for (size_t i = 0; i < file->lines.size(); ++i)
        out += listing.line(static_cast<long>(i) + 1, file->lines[i]) + "\n";
    if (file->afterEndMark)
        out += file->afterEndMark->empty()
                   ? "character 26 ends the file\n"
                   : "character 26 ends the file; " + keytools::Bytes(file->afterEndMark->size()) +
                         " after it, never read: " + Shown(*file->afterEndMark, "") + "\n";
    return tools::WriteStandardOutput(kTool, out);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunTool(kTool, [&] { return Run(argc, argv); });
}
