// keycat: a key file as readable, stable text, for review and as a textconv driver of git: the
// flag state, the code lines, then each group with its entries one per line, every field decoded
// by its kind, every byte outside printable ASCII escaped. A line that is not as keyedit builds
// it is shown whole, so that any byte that differs between two versions shows in the listing.
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "keycheck_findings.h"
#include "keycheck_places.h"
#include "model/entry_values.h"
#include "model/key_file.h"
#include "platform/dos_files.h"
#include "tool_options.h"

namespace {

using namespace keyfile;

constexpr int kExitDone = 0;
constexpr int16_t kFirstCodeMessage = 529;

const tools::ToolDescription kTool = {
    "keycat",
    "usage: keycat [--installation DIR] FILE\n",
    "Prints a key file as readable, stable text: the flag state, the code lines, and each group\n"
    "with its entries one per line, decoded by kind. For git: '*.KEY diff=keyfile' in\n"
    ".gitattributes and 'git config diff.keyfile.textconv keycat'.\n",
    "  -i, --installation DIR  take the kind descriptions, code labels and L list texts from\n"
    "                          the language directory that DIR/MORV.CFG names\n",
    "Exit status: 0 done, 2 the file could not be read or the command line was refused.\n",
    {{"installation", 'i', true}},
    true};

class Listing {
public:
    Listing(const keytools::Places* places, std::set<int> groups) : places_(places), groups_(std::move(groups)) {}
    std::string line(long number, std::string_view text);

private:
    std::string message(int n) const {
        return places_ ? keytools::VisibleTrimmed(model::GetMessage(places_->messages, static_cast<int16_t>(n)), true)
                       : std::string();
    }
    std::string entry(std::string_view text);
    std::string mainText(std::string_view text) const;

    const keytools::Places* places_;  // nullptr: no message texts
    std::set<int> groups_;
    bool first_ = true;
    int entries_ = 0;
};

std::string Raw(long number, std::string_view text) {
    return "line " + std::to_string(number) + " (" + std::to_string(text.size()) +
           " characters): " + keytools::VisibleTrimmed(text);
}

void Field(std::string& out, const char* name, std::string_view value) {
    const std::string shown = keytools::VisibleTrimmed(value, true);
    if (!shown.empty()) out += std::string(" | ") + name + " " + shown;
}

std::string Listing::line(long number, std::string_view text) {
    std::string out;
    if (first_ && LineKind(text) != kFlagLine) out += "flag line: off\n";
    const bool first = first_;
    first_ = false;
    const std::string code = CodeField(text), main = Columns(text, 24, 103);
    switch (text.empty() ? ' ' : LineKind(text)) {
        case ' ': return out + Raw(number, text);
        case kFlagLine:
            if (first) return out + "flag line: on" + (text == FlagLine() ? "" : "\n" + Raw(number, text));
            break;
        case kCodeLine:
            if (text == CodeLine(code, main)) return out + "code [" + keytools::Visible(code) + "] " + keytools::VisibleTrimmed(main);
            break;
        case kSeparatorLine:
            if (text == SeparatorLine()) return out;  // an empty line before its group
            break;
        case kGroupLine:
            entries_ = 0;
            if (text == GroupLine(code)) return out + "group " + keytools::Visible(code);
            break;
        default: break;
    }
    if (IsEntryLine(text) && LineKind(text) != kFlagLine && LineKind(text) != kCodeLine) {
        ++entries_;
        const std::string number2 = TwoDigits(entries_);
        if (text.size() > 1 && text == EntryLine(text[0], text[1], code, FreeField(text), LogoField(text), main, Columns(text, 105, 184)))
            return out + "  " + number2 + " " + entry(text);
        return out + "  " + number2 + " " + Raw(number, text);
    }
    return out + Raw(number, text);
}

std::string Listing::entry(std::string_view text) {
    const char kind = text[0];
    std::string out = keytools::Visible(text.substr(0, 1), true);
    // The description begins with its kind letter, which stands there already.
    if (const int kindMessage = KindMessage(kind); kindMessage != 0 && places_) {
        const std::string description = message(kindMessage);
        out += !description.empty() && description[0] == kind ? description.substr(1) : " " + description;
    }
    if (text[1] == kFirstMark) out += " | first mark *";
    if (text[1] == kSecondMark) out += " | second mark $";
    const std::string code = CodeField(text);
    if (code != "  ") {
        out += " | code " + keytools::Visible(code, true);
        if (places_) out += " " + message(kFirstCodeMessage + NumberOf(code)).substr(0, 2);
    }
    Field(out, "free", FreeField(text));
    Field(out, "logo", LogoField(text));
    const std::string main = mainText(text);
    if (!main.empty()) out += " | main " + main;
    Field(out, "second", Columns(text, 105, 184));
    return out;
}

std::string Listing::mainText(std::string_view text) const {
    const std::string stored = Columns(text, 24, 103);
    const std::string shown = keytools::VisibleTrimmed(stored, true);
    switch (text[0]) {
        case 'A': return keytools::Visible(EscapeForm(WithoutTrailingBlanks(stored)), true);
        case 'G': {
            const std::optional<int> group = DecimalValue(stored);
            if (!group) return shown;
            return shown + (groups_.count(*group) ? " = group " : " = no group ") + TwoDigits(*group) +
                   (groups_.count(*group) ? std::string() : " in this file");
        }
        case 'L': {
            const std::optional<int> list = DecimalValue(stored);
            if (!list || !places_) return shown;
            return shown + " = " + keytools::VisibleTrimmed(LListText(places_->messages, *list), true);
        }
        default: return shown;
    }
}

// The group numbers of the file, for the entries of kind G.
std::set<int> GroupsOf(platform::TextReader& reader) {
    std::set<int> groups;
    std::string_view text;
    while (reader.readLine(text))
        if (LineKind(text) == kGroupLine) groups.insert(GroupNumberOf(text));
    return groups;
}

}  // namespace

int main(int argc, char** argv) {
    tools::ToolCommandLine commandLine;
    if (const std::optional<int> exitCode = tools::ReadCommandLine(argc, argv, kTool, commandLine))
        return *exitCode;
    if (commandLine.operands.size() != 1) return tools::UsageError(kTool);
    const std::string file = commandLine.operands[0];
    const std::string installation = commandLine.last("installation").value_or("");

    std::optional<keytools::Places> places;
    if (!installation.empty()) {
        std::string problem;
        places = keytools::InstallationPlaces(installation, problem);
        if (!places) {
            std::cerr << kTool.name << ": " << problem << "\n";
            return keytools::kExitTrouble;
        }
    }
    std::optional<platform::TextReader> reader = platform::TextReader::open(file);
    if (!reader) {
        std::cerr << kTool.name << ": " << file << ": cannot be read\n";
        return keytools::kExitTrouble;
    }
    Listing listing(places ? &*places : nullptr, GroupsOf(*reader));
    reader = platform::TextReader::open(file);
    if (!reader) {
        std::cerr << kTool.name << ": " << file << ": cannot be read\n";
        return keytools::kExitTrouble;
    }
    std::string_view text;
    bool any = false;
    for (long number = 1; reader->readLine(text); ++number) {
        std::cout << listing.line(number, text) << "\n";
        any = true;
    }
    if (!any) std::cout << "flag line: off\n";
    // What the reader does not show: how the lines end, and what character 26 hides.
    std::vector<keytools::Finding> notes;
    if (!keytools::ScanLineEnds(file, notes)) {
        std::cerr << kTool.name << ": " << file << ": cannot be read\n";
        return keytools::kExitTrouble;
    }
    for (const keytools::Finding& note : notes)
        std::cout << "note: line " << note.line << ", column " << note.column << ": " << note.text << "\n";
    return kExitDone;
}
