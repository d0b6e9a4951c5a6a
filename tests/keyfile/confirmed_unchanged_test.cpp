// A user who opens an entry (or a code line), confirms every prompt and every list choice as it
// stands and stores it finds the key file byte for byte as it was, apart from what the kind
// itself prescribes. The fields hold random bytes and end in "@"; the two text fields of entries
// often use all 80 columns, of which the screens show 70. The screens run as the user meets
// them: the group screen, the entry editor, the code line screen.
#include <cstdio>
#include <random>
#include <set>

#include "key_file_screens_fixture.h"
#include "keyfile/code_line_screen.h"
#include "keyfile/group_maintenance.h"
#include "model/entry_kind_table.h"
#include "model/key_file.h"
#include "support/key_lines.h"

namespace keyfile::testing {
namespace {

constexpr uint8_t kShiftF1 = 84;
constexpr unsigned kSeed = 20240610;
constexpr int kCasesPerKind = 40;
constexpr int kCodeLineCases = 60;
constexpr size_t kFieldWidth = 8, kTextWidth = 70, kStoredWidth = 80;
constexpr int kListLines = 107;  // messages 551 to 657
constexpr size_t kLogoItem = 5;  // the entry form's logo file choice

using model::MainTextEdit;

// Every kind of the program's table, and a letter that is none (nor a flag or a code line).
std::string KindsToTry() {
    std::string kinds;
    for (const model::EntryKind& kind : model::kEntryKinds) kinds += kind.letter;
    char other = 'A';
    while (model::IsEntryKind(other) || other == model::kFlagLine || other == model::kCodeLine)
        ++other;
    return kinds + other;
}

MainTextEdit EditOf(char kind) { return model::EntryKindOf(kind).edit; }

std::string PaddedTo(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}
std::string Trimmed(const std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Random field contents: bytes 1 to 255 without 13 and 26, which end a line or the file when it
// is read back.
class Fields {
public:
    explicit Fields(unsigned seed) : engine_(seed) {}

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    char byte(const std::string& without = "") {
        for (;;) {
            const auto b = static_cast<char>(number(1, 255));
            if (b != 13 && b != 26 && without.find(b) == std::string::npos) return b;
        }
    }
    // Up to width characters that end in "@" (half of them fill the width), padded with blanks.
    std::string text(size_t width, const std::string& without = "") {
        const size_t length =
            number(0, 1) ? width : static_cast<size_t>(number(1, static_cast<int>(width)));
        std::string field;
        for (size_t i = 1; i < length; ++i) field += byte(without);
        return PaddedTo(field + "@", width);
    }

private:
    std::mt19937 engine_;
};

// Every line of these files: the fields in their columns, each padded with blanks.
using testsupport::KeyLine;

struct EntryCase {
    char kind = ' ';
    char marker = '|';
    std::string code, free, logo, mainText, second;
    std::string line() const { return KeyLine(kind, marker, code, free, logo, mainText, second); }
};

// A number in the code field that the entry code list offers (1 to 20), else 0.
int ListedCode(const std::string& code) {
    if (code.size() != 2 || code[0] < '0' || code[0] > '2' || code[1] < '0' || code[1] > '9')
        return 0;
    const int n = (code[0] - '0') * 10 + (code[1] - '0');
    return n >= 1 && n <= 20 ? n : 0;
}

// The list number of a kind L text: a decimal number between blanks, 0 when it is none.
int ListNumber(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    const size_t first = trimmed.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    const std::string number = trimmed.substr(first);
    if (number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(number);
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

EntryCase RandomEntry(Fields& f, char kind) {
    EntryCase c;
    c.kind = kind;
    const int marker = f.number(0, 3);
    c.marker = marker == 0 ? '|' : marker == 1 ? '*' : marker == 2 ? '$' : f.byte();
    switch (f.number(0, 2)) {
        case 0: c.code = "  "; break;
        case 1: c.code = (f.number(0, 1) ? "0" : "1") + std::to_string(f.number(1, 9)); break;
        default: c.code = std::string(1, f.byte()) + f.byte(); break;
    }
    c.free = f.text(kFieldWidth);
    c.logo = f.text(kFieldWidth);
    c.second = f.text(kStoredWidth);
    switch (EditOf(kind)) {
        case MainTextEdit::GroupChoice: {
            const std::string number = std::to_string(f.number(1, 99));
            const std::string two = number.size() == 2 ? number
                                    : f.number(0, 1)   ? " " + number
                                                       : "0" + number;
            c.mainText = two + f.text(kStoredWidth - 2);
            break;
        }
        case MainTextEdit::ListLineChoice:
            switch (f.number(0, 3)) {
                case 0: c.mainText = ""; break;                                // no line was chosen
                case 1: c.mainText = f.text(kTextWidth, "0123456789"); break;  // not a number
                default: {
                    // Leading zeros or blanks; numbers beyond the list have no line to show.
                    const std::string lead = f.number(0, 1) ? "0" : " ";
                    c.mainText = std::string(static_cast<size_t>(f.number(0, 2)), lead[0]) +
                                 std::to_string(f.number(1, 120));
                    break;
                }
            }
            break;
        case MainTextEdit::PartPrompts:
            if (f.number(0, 4) == 0) {
                c.mainText = f.text(kStoredWidth, ",");  // no comma: all of it is the second part
            } else {
                // A first part as it was typed, often with a comma of its own (then the text is
                // split at that one), and a second part that may fill the field.
                std::string first = Trimmed(f.text(40));
                if (f.number(0, 1))
                    first.insert(static_cast<size_t>(f.number(0, static_cast<int>(first.size()))),
                                 ",");
                c.mainText = first + "," + f.text(kStoredWidth - 1 - first.size());
            }
            break;
        default: c.mainText = f.text(kStoredWidth); break;
    }
    return c;
}

// The line as the editor stores it back. What the kinds' item 8 prescribes:
// - a marker other than "*" and "$" is stored as "|" (no mark set);
// - a key file choice (kind C) keeps the key file name it offers, the first 8 characters;
// - a character prompt (kind K) keeps its one character;
// - a group choice (kind G) keeps its group number, as two digits with a leading zero;
// - a list line choice (kind L) stores its list number in decimal without leading zeros or
//   blanks ("0" for a text that is no number), whatever its list line reads; a blank one stays
//   blank;
// - the text prompt (kind A, in the escape form, and a letter that is no kind) stores its text
//   in 80 columns, which gives the same characters.
// Every other field stands as it was: the two text fields whole, also the columns that no screen
// shows; the two parts of kind P, confirmed as they stand, give the text they were split from.
std::string Expected(const EntryCase& c) {
    EntryCase e = c;
    if (e.marker != '*' && e.marker != '$') e.marker = '|';
    switch (EditOf(c.kind)) {
        case MainTextEdit::KeyFileChoice: e.mainText = c.mainText.substr(0, kFieldWidth); break;
        case MainTextEdit::CharacterPrompt: e.mainText = c.mainText.substr(0, 1); break;
        case MainTextEdit::GroupChoice:
            e.mainText = TwoDigits(ListNumber(c.mainText.substr(0, 2)));
            break;
        case MainTextEdit::ListLineChoice:
            e.mainText = Trimmed(c.mainText).empty() ? "" : std::to_string(ListNumber(c.mainText));
            break;
        case MainTextEdit::PartPrompts:
        case MainTextEdit::TextPrompt:
        case MainTextEdit::NoEdit:
        case MainTextEdit::Count: break;
    }
    return e.line();
}

class ConfirmedUnchangedTest : public EntryScreens {
protected:
    ConfirmedUnchangedTest() {
        // The logo choice and the key file choice offer their lines only when a file is found.
        testsupport::WriteFile(dir / "LOGO" / "STAR.LGO", std::string(3076, 'x'));
    }
    void item(int n) { term.extended(F(n)); }
    void down(int times) {
        for (int i = 0; i < times; ++i) term.extended(kDown);
    }
    // The file choice of items 5 and 8 (kind C): the line for typing a name, and the name as
    // it stands.
    void confirmFileChoice(int n) {
        item(n);
        term.key(kEnter).key(kEnter);
    }

    // Group screen mode 3: group 07 (the second listed), entry editor mode 3, entry 1; then
    // every prompt and list choice the kind offers, confirmed; store; leave both screens.
    void confirmEverything(const EntryCase& c) {
        item(1);
        down(1);
        term.key(kEnter);
        item(4);
        item(1);
        term.key(kEnter);
        if (const int code = ListedCode(c.code)) {
            item(3);
            down(code - 1);
            term.key(kEnter);
        }
        item(4);
        term.key(kEnter);
        if (model::EntryKindOf(c.kind).enableMask[kLogoItem - 1] != '0') confirmFileChoice(5);
        switch (EditOf(c.kind)) {
            case MainTextEdit::KeyFileChoice: confirmFileChoice(8); break;
            case MainTextEdit::GroupChoice:  // the line for typing a number, and the number
                item(8);
                term.key(kEnter).key(kEnter);
                break;
            case MainTextEdit::ListLineChoice:
                if (const int n = ListNumber(c.mainText);
                    !Trimmed(c.mainText).empty() && n >= 1 && n <= kListLines) {
                    item(8);
                    down(n - 1);
                    term.key(kEnter);
                }
                break;
            case MainTextEdit::PartPrompts:
                item(8);
                term.key(kEnter).key(kEnter);
                break;
            case MainTextEdit::CharacterPrompt:
            case MainTextEdit::TextPrompt:
                item(8);
                term.key(kEnter);
                break;
            case MainTextEdit::NoEdit:  // no main text of its own
            case MainTextEdit::Count: break;
        }
        item(9);
        term.key(kEnter);
        item(10);
        term.extended(kShiftF1);
        item(6);
        GroupMaintenance(app, kEditMode);
        EXPECT_TRUE(term.scriptDone());
    }
};

std::string Printable(const std::string& line) {
    std::string shown;
    for (const char ch : line) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 32 && b < 127) {
            shown += ch;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            shown += hex;
        }
    }
    return shown;
}

TEST_F(ConfirmedUnchangedTest, EveryKindOfEntryIsStoredBackAsItWas) {
    Fields fields(kSeed);
    const std::string other = KeyLine('E', '|', "01", "OTHER", "", "another entry", "");
    for (const char kind : KindsToTry()) {
        for (int i = 0; i < kCasesPerKind; ++i) {
            const EntryCase c = RandomEntry(fields, kind);
            SCOPED_TRACE(Printable(c.line()));
            const std::vector<std::string> head = {
                FlagLine(), CodeLine(" A", "alpha"), SeparatorLine(), GroupLine("03"),
                other,      SeparatorLine(),         GroupLine("07")};
            std::vector<std::string> lines = head;
            lines.push_back(c.line());
            lines.push_back(other);
            writeKeyFile("AB", lines);
            confirmEverything(c);
            lines[head.size()] = Expected(c);
            ASSERT_EQ(keyFileText("AB"), Dos(lines));
            EXPECT_FALSE(alarmed());
        }
    }
}

// The code line screen: a listed code, its text confirmed as it stands and stored.
TEST_F(ConfirmedUnchangedTest, EveryCodeLineIsStoredBackAsItWas) {
    Fields fields(kSeed + 1);
    for (int i = 0; i < kCodeLineCases; ++i) {
        std::vector<std::string> lines;
        std::set<std::string> codes;
        while (codes.size() < 3) {
            const std::string code = std::string(1, fields.byte()) + fields.byte();
            if (codes.insert(code).second)
                lines.push_back(KeyLine('X', '|', code, "", "", fields.text(kTextWidth), ""));
        }
        lines.insert(lines.end(),
                     {SeparatorLine(), GroupLine("07"), KeyLine('E', '|', "01", "E", "", "", "")});
        writeKeyFile("AB", lines);
        const std::string before = keyFileText("AB");
        const int chosen = fields.number(0, 2);
        SCOPED_TRACE(Printable(lines[static_cast<size_t>(chosen)]));
        item(1);
        down(chosen + 1);  // line 1 is the new-code line
        term.key(kEnter);
        item(2);
        term.key(kEnter);
        item(5);
        CodeLineScreen(app);
        EXPECT_TRUE(term.scriptDone());
        ASSERT_EQ(keyFileText("AB"), before);
        EXPECT_FALSE(alarmed());
    }
}

}  // namespace
}  // namespace keyfile::testing
