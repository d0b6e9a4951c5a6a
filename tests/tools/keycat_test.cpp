// keycat, run as a program: every byte of the file shows in the listing, one listing line for each
// key file line, and git's textconv shows each change as the line it changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/entry_kind_table.h"
#include "model/key_file.h"
#include "support/test_support.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using model::kSeparator;
using testsupport::Outcome;
using testsupport::Quote;
using testsupport::Shell;

// The first literal is wrapped in std::string because two plain string literals cannot be joined
// with +.
const std::string kKeycat = std::string(KEYEDIT_TOOLS_DIR) + "/keycat";

// The arguments go to the shell as they stand, so a caller quotes each path itself. Standard error
// is joined to the output, so a failed status check prints what keycat complained about.
Outcome Keycat(const std::string& arguments) {
    return Shell(Quote(kKeycat) + " " + arguments + " 2>&1");
}

// std::getline drops the line feed and adds no empty line after a final one: "a\nb\n" gives two
// lines, and so does "a\nb". Blank lines inside the text are kept and counted.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The other fields stay the same in every entry, so two entries differ only in the arguments given
// here. The marker defaults to the separator character, which stands for an entry without a mark.
std::string Entry(char kind, char marker = kSeparator, const std::string& code = "11") {
    return model::EntryLine(kind, marker, code, "FREE", "LOGO", "MAIN", "second text");
}

// A key file in order: flag line, a code line, one group with three entries.
std::vector<std::string> OrderedLines() {
    return {model::FlagLine(),
            model::CodeLine(" A", "Codes"),
            model::SeparatorLine(),
            model::GroupLine("01"),
            Entry('C'),
            Entry('D', '*'),
            Entry('K', kSeparator, "  ")};
}

// Every line gets CR LF, the last one included; the pair without a final line end relies on this
// when it cuts two bytes off.
std::string Bytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The same file with one line changed.
std::string With(size_t line, const std::string& text) {
    // OrderedLines() gives a new vector on each call, so the change stays in this copy. The line
    // is counted from 1 and must be one of the seven, since it is used as an index unchecked.
    std::vector<std::string> lines = OrderedLines();
    lines[line - 1] = text;
    return Bytes(lines);
}

// The bytes of the file with the line end of one line (counted from 1) replaced.
std::string WithLineEnd(size_t line, const std::string& end) {
    std::string bytes;
    const std::vector<std::string> lines = OrderedLines();
    // Index i is line i + 1, so WithLineEnd(5, "\n") ends only the C entry with a line feed and
    // leaves CR LF on the other six.
    for (size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + (i + 1 == line ? end : "\r\n");
    return bytes;
}

// The name becomes part of a GoogleTest test name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct Pair {
    std::string name;
    std::string before, after;
};

// Pairs of files that differ in a way the reader hides, or in one field that means something.
std::vector<Pair> Pairs() {
    const std::string base = Bytes(OrderedLines());
    // One blank and 279 x make 280 characters, so the "a" or "b" appended below is character 281.
    // Both files read alike up to character 255, and only a listing that goes on past it can tell
    // them apart.
    const std::string longLine = " " + std::string(279, 'x');
    return {
        {"BytesAfterACharacter26", base + "\x1A" + "one", base + "\x1A" + "two"},
        {"PastColumn255", base + longLine + "a\r\n", base + longLine + "b\r\n"},
        {"CrLfAgainstLf", base, WithLineEnd(5, "\n")},
        {"CrLfAgainstCr", base, WithLineEnd(5, "\r")},
        {"AFinalLineEnd", base, base.substr(0, base.size() - 2)},
        {"AFinalCharacter26", base, base + "\x1A"},
        {"NoMarkAgainstFirstMark", base, With(5, Entry('C', '*'))},
        {"FirstMarkAgainstSecondMark", base, With(6, Entry('D', '$'))},
        {"NoMarkAgainstAnUnknownMarker", base, With(5, Entry('C', '#'))},
        {"Kind", base, With(5, Entry('E'))},
        {"EntryCode", base, With(5, Entry('C', kSeparator, "12"))},
        {"EntryCodeAgainstNone", base, With(5, Entry('C', kSeparator, "  "))},
    };
}

class KeycatPairs : public ::testing::TestWithParam<Pair> {};

// The two files have different names, but the listing holds only what is in a file, so a
// difference comes from the bytes. Both statuses are asserted first, because two error messages
// could differ as well and let the comparison pass for the wrong reason.
TEST_P(KeycatPairs, GiveDifferentListings) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "A.KEY", GetParam().before);
    testsupport::WriteFile(dir / "B.KEY", GetParam().after);
    const Outcome before = Keycat(Quote((dir / "A.KEY").string()));
    const Outcome after = Keycat(Quote((dir / "B.KEY").string()));
    ASSERT_EQ(before.status, 0) << before.out;
    ASSERT_EQ(after.status, 0) << after.out;
    EXPECT_NE(before.out, after.out) << before.out;
}

// The last argument takes each test's name from its pair, so a failure names the difference
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Table, KeycatPairs, ::testing::ValuesIn(Pairs()),
                         [](const auto& testInfo) { return testInfo.param.name; });

// A git repository of its own with keycat as the textconv driver, set up as keycat(1) says.
class GitRepository {
public:
    // The attribute line sends *.KEY files to a diff driver called keyfile, and the config entry
    // gives that driver keycat as its textconv; git needs both before it diffs listings instead of
    // bytes. EXPECT is used because the ASSERT macros return from the function, which a
    // constructor does not allow.
    GitRepository() {
        EXPECT_EQ(git("init -q").status, 0);
        testsupport::WriteFile(dir_ / ".gitattributes", "*.KEY diff=keyfile\n");
        EXPECT_EQ(git("config diff.keyfile.textconv " + Quote(kKeycat)).status, 0);
    }
    // Commits the bytes as the state the next diff() is measured against. Most pairs start from
    // the same base file, so a commit often changes nothing against the one before; without
    // --allow-empty git would refuse it and the status check would fail. The text after && is a
    // new shell command and needs its own command() prefix, as git() puts one only at the front.
    void commit(const std::string& bytes) {
        testsupport::WriteFile(dir_ / "SAMPLE.KEY", bytes);
        EXPECT_EQ(git("add . && " + command() + "commit -q --allow-empty -m step 2>&1").status, 0);
    }
    // The diff of the working tree against the last commit, once the file holds the bytes.
    std::string diff(const std::string& bytes) {
        // The file is written but not staged. A plain git diff compares with the index, which
        // commit() left equal to the last commit, so commit() has to come first.
        testsupport::WriteFile(dir_ / "SAMPLE.KEY", bytes);
        return git("diff").out;
    }

private:
    // The name and address are given on the command line so that a commit works on a machine where
    // git has no identity set. The trailing blank lets the arguments follow directly.
    std::string command() const {
        return "cd " + Quote(dir_.path().string()) + " && git -c user.name=t -c user.email=t@t ";
    }
    Outcome git(const std::string& arguments) { return Shell(command() + arguments); }
    testsupport::TempDir dir_;
};

// The lines of a diff that were added or removed, without the file headers.
std::vector<std::string> Changes(const std::string& diff, char sign) {
    // The headers "--- a/SAMPLE.KEY" and "+++ b/SAMPLE.KEY" begin with the sign too, so lines that
    // start with it three times are left out. rfind with position 0 looks only at the start of the
    // line. The sign stays on the lines returned, which is why the expected texts below begin with
    // "+" or "-".
    std::vector<std::string> changes;
    for (const std::string& line : Lines(diff))
        if (!line.empty() && line[0] == sign && line.rfind(std::string(3, sign), 0) != 0)
            changes.push_back(line);
    return changes;
}

// One side is enough to pass, since a change may only add lines to the listing or only remove
// them. The one repository serves all pairs, with a new commit before each diff.
TEST(KeycatTest, GitDiffShowsEachOfTheseChanges) {
    GitRepository repo;
    for (const Pair& pair : Pairs()) {
        repo.commit(pair.before);
        const std::string diff = repo.diff(pair.after);
        EXPECT_FALSE(Changes(diff, '+').empty() && Changes(diff, '-').empty()) << pair.name << "\n"
                                                                               << diff;
    }
}

TEST(KeycatTest, GitDiffOfAChangedEntryShowsTheDecodedLine) {
    GitRepository repo;
    const std::string lines = model::SeparatorLine() + "\r\n" + model::GroupLine("07") + "\r\n";
    // The logo is empty, and the listing leaves an empty field out: the expected lines go from
    // "free HOTKEY" straight to "main H".
    const auto entry = [](const std::string& second) {
        return model::EntryLine('K', kSeparator, "03", "HOTKEY", "", "H", second) + "\r\n";
    };
    repo.commit(lines + entry("before"));
    const std::string diff = repo.diff(lines + entry("after"));
    // The "-" is git's sign and the two blanks after it are the listing's own indent for an entry.
    EXPECT_EQ(Changes(diff, '-'),
              std::vector<std::string>{"-  K | code 03 | free HOTKEY | main H | second before"})
        << diff;
    EXPECT_EQ(Changes(diff, '+'),
              std::vector<std::string>{"+  K | code 03 | free HOTKEY | main H | second after"})
        << diff;
    EXPECT_NE(diff.find("\n group 07\n"), std::string::npos) << diff;  // context
}

// The new entry goes in right after the group line, ahead of the three others. Their listing lines
// must not change, so the listing cannot number its entries or lines: a number would shift and
// show up here as removed and added lines.
TEST(KeycatTest, OneInsertedEntryIsOneAddedLine) {
    GitRepository repo;
    std::vector<std::string> lines = OrderedLines();
    repo.commit(Bytes(lines));
    lines.insert(lines.begin() + 4, Entry('M', kSeparator, "05"));
    const std::string diff = repo.diff(Bytes(lines));
    EXPECT_EQ(Changes(diff, '+'),
              std::vector<std::string>{
                  "+  M | code 05 | free FREE | logo LOGO | main MAIN | second second text"})
        << diff;
    EXPECT_EQ(Changes(diff, '-'), std::vector<std::string>{}) << diff;
}

TEST(KeycatTest, EachLineOfAFileInOrderIsOneLineOfTheListing) {
    const fs::path language = fs::path(KEYEDIT_DEMO_DIR) / "LANGUAGE";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(language)) {
        if (entry.path().extension() != ".KEY") continue;
        ++files;
        const std::string bytes = testsupport::ReadFile(entry.path());
        size_t keyLines = 0;
        // The search assigns its result to at inside the condition, and the step of 2 moves past
        // the CR LF just found. The separator line counts as well: keycat lists it as a blank
        // line, which Lines() keeps.
        for (size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++keyLines;
        const Outcome listing = Keycat(Quote(entry.path().string()));
        ASSERT_EQ(listing.status, 0) << listing.out;
        EXPECT_EQ(Lines(listing.out).size(), keyLines) << entry.path() << "\n" << listing.out;
    }
    // Without this check the test would pass without comparing anything if the directory held no
    // key files.
    EXPECT_GE(files, 2);
}

// What the reader hides: a line past 255 characters, a carriage return alone, line feeds inside
// a line, a last line without its end, what follows a character 26.
TEST(KeycatTest, ALineNotAsKeyeditBuildsItIsShownWhole) {
    testsupport::TempDir dir;
    const std::string group = model::GroupLine("01");
    // The lengths expected below count trailing blanks that the listing itself drops: 250 y,
    // "|\tail" and two blanks make 258, and "D|one", "two", "three" with two blanks and two line
    // feeds make 17. The carriage return alone after the separator ends that line, so the group
    // line behind it is still read as a line of its own.
    testsupport::WriteFile(dir / "ODD.KEY", model::SeparatorLine() + "\r" + group + "\r\n" +
                                                std::string(250, 'y') + "|\\tail  \r\n" +
                                                "D|one\ntwo\nthree  \r\n" + "last" + "\x1A" +
                                                "rest\r\n");
    const Outcome listing = Keycat(Quote((dir / "ODD.KEY").string()));
    EXPECT_EQ(listing.status, 0);
    // In a line shown whole the "|" stays as it is, while a backslash is doubled so that it cannot
    // be taken for an escape such as \x0A. A line feed is written as \x0A at the start of a new
    // listing line. After the character 26 the six bytes are "rest", a carriage return and a line
    // feed.
    EXPECT_EQ(listing.out,
              "line of 185 characters, ended by a carriage return alone: " +
                  model::SeparatorLine() + "\n" + "group 01\n" +
                  "  line of 258 characters, read as its first 255: " + std::string(250, 'y') +
                  "|\\\\tail\n"
                  "  line of 17 characters: D|one\n"
                  "  \\x0Atwo\n"
                  "  \\x0Athree\n"
                  "  line of 4 characters, without a line end: last\n"
                  "character 26 ends the file; 6 bytes after it, never read: rest\\x0D\n"
                  "\\x0A\n");
}

// Fields are told apart by " | ", which no field can hold: a "|" inside one is shown as "\|".
TEST(KeycatTest, TheListingDecodesEachKindWithTheInstallationsTexts) {
    const std::string demo = KEYEDIT_DEMO_DIR;
    const Outcome listing =
        Keycat("--installation " + Quote(demo) + " " + Quote(demo + "/LANGUAGE/CUSTOMER.KEY"));
    ASSERT_EQ(listing.status, 0) << listing.out;
    for (const char* expected :
         {"flag line: on\ncode [ A] Addresses of customers\n",
          "\ngroup 01\n  C  Catalogue: another key file | code 11 ",
          "| logo GLOBE | main 1 | list line 001 Countries |",  // L with its list text
          "| main 03 | names group 03 |",                       // G with its group
          // A as the file holds it: its tabs are no "#i" of the entry form's escape form
          "| main Dear customer,\\x09\\x09Thank you ",
          "  M  Macro | second mark $ | main REMIND |"}) {
        EXPECT_NE(listing.out.find(expected), std::string::npos) << expected << "\n" << listing.out;
    }
    // Without an installation no message text is shown, whatever lies beside the file.
    const Outcome plain = Keycat(Quote(demo + "/LANGUAGE/CUSTOMER.KEY"));
    EXPECT_NE(plain.out.find("\n  C | code 11 | free ORDERS |"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find("Countries"), std::string::npos) << plain.out;

    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "BARS.KEY",
                           model::SeparatorLine() + "\r\n" + model::GroupLine("01") + "\r\n" +
                               model::EntryLine('G', kSeparator, "  ", "a | b", "", "05", "") +
                               "\r\n");
    EXPECT_EQ(Keycat(Quote((dir / "BARS.KEY").string())).out,
              "\ngroup 01\n  G | free a \\| b | main 05 | names no group of this file\n");
}

// A key file of random groups and entries of every kind, fields of random length and bytes
// (blanks and "|" among them, so that the listing's field boundaries are put to the test).
std::string RandomKeyFile(std::mt19937& random) {
    // The alphabet has no carriage return, line feed or character 26, so the generated file keeps
    // its lines; in the test below those bytes can come in only through the changed byte.
    const std::string alphabet = "AZaz09 |#,\\\x01\x7F\xE9";
    const auto text = [&](int longest) {
        // The length is drawn first, from 0 to longest inclusive, so empty fields and fields of
        // full length both occur. The blanks are placeholders that the loop replaces.
        std::string t(std::uniform_int_distribution<int>(0, longest)(random), ' ');
        for (char& c : t)
            c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        return t;
    };
    std::string bytes;
    const auto add = [&](const std::string& line) { bytes += line + "\r\n"; };
    if (random() % 2) add(model::FlagLine());
    add(model::CodeLine(" A", text(20)));
    for (int group = 1; group <= 3; ++group) {
        add(model::SeparatorLine());
        add(model::GroupLine("0" + std::to_string(group)));
        for (int entry = 0; entry < 4; ++entry) {
            // Indexing the literal picks no mark, the first mark or the second mark. The code that
            // follows is two blanks or 00 to 09, so it can also be 00, which lies outside 01 to
            // 20.
            const char marker = "|*$"[random() % 3];
            add(model::EntryLine(model::kEntryKinds[random() % model::kEntryKinds.size()].letter,
                                 marker, random() % 2 ? "0" + std::to_string(random() % 10) : "  ",
                                 text(8), text(8), text(80), text(80)));
        }
    }
    return bytes;
}

TEST(KeycatTest, KeyFilesThatDifferInOneByteGiveDifferentListings) {
    // The fixed seed repeats the same pairs on every run of one build. The distributions and the
    // order in which function arguments are evaluated are left to the implementation, so another
    // compiler or library may produce other files.
    std::mt19937 random(20240613);
    testsupport::TempDir dir;
    const std::string file = (dir / "PAIR.KEY").string();
    for (int pair = 0; pair < 150; ++pair) {
        const std::string original = RandomKeyFile(random);
        testsupport::WriteFile(file, original);
        const Outcome before = Keycat(Quote(file));
        ASSERT_EQ(before.status, 0) << before.out;
        std::string changed = original;
        // The upper bound size() - 1 needs a file that is not empty; RandomKeyFile() always writes
        // a code line and three groups.
        const size_t at = std::uniform_int_distribution<size_t>(0, changed.size() - 1)(random);
        // Adding 1 to 255 and cutting back to a byte always gives another value: 0xE9 plus 23 is
        // 256 and becomes 0. With 0 in the range the byte could stay as it was and the listings
        // would rightly be equal.
        changed[at] = static_cast<char>(static_cast<unsigned char>(changed[at]) +
                                        std::uniform_int_distribution<int>(1, 255)(random));
        testsupport::WriteFile(file, changed);
        const Outcome after = Keycat(Quote(file));
        // The changed byte may spoil a line or end the file early, and keycat must still list it
        // with status 0.
        ASSERT_EQ(after.status, 0) << after.out;
        EXPECT_NE(before.out, after.out) << "byte " << at << " of\n" << before.out;
    }
}

// The piped listing must equal the one made from the file by name, so nothing in it may depend on
// where the bytes came from.
TEST(KeycatTest, AHyphenReadsTheStandardInput) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "IN.KEY", Bytes(OrderedLines()));
    const Outcome piped =
        Shell("cat " + Quote((dir / "IN.KEY").string()) + " | " + Quote(kKeycat) + " -");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, Keycat(Quote((dir / "IN.KEY").string())).out);
}

// What the file holds, in a form no reader can mistake: a "#" of kind A is a "#", a tab "\x09",
// never the entry form's escapes ("#i", or "#" and byte 0x83 for a "#").
TEST(KeycatTest, AKindAMainTextShowsTheBytesTheFileHolds) {
    testsupport::TempDir dir;
    testsupport::WriteFile(
        dir / "A.KEY", Bytes({model::SeparatorLine(), model::GroupLine("01"),
                              model::EntryLine('A', kSeparator, "  ", "", "", "50% #1\ttab", "")}));
    const Outcome listing = Keycat(Quote((dir / "A.KEY").string()));
    ASSERT_EQ(listing.status, 0) << listing.out;
    EXPECT_EQ(Lines(listing.out).back(), "  A | main 50% #1\\x09tab");
}

}  // namespace
