/*
 * Runs keycheck as a separate program on key files built in temporary directories, and compares
 * its exit status and printed findings with the expected ones. Most tests take the lines of one
 * clean file, change something at a known place, join the lines into bytes and write them as
 * CHECKED.KEY; the findings are then parsed back into line, column and code. The status is 0
 * without findings, 1 with findings and 2 when a file cannot be read. The clean file refers to
 * things outside itself, so a test that works outside the fixture's directory has to supply them
 * or expect findings about them. The last test inspects the built programs themselves instead of
 * running them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "model/key_file.h"
#include "support/test_support.h"
#include "tools/tool_run.h"

namespace {

using testsupport::Outcome;
using testsupport::Quote;
using testsupport::Shell;
const std::string kToolsDir = KEYEDIT_TOOLS_DIR;
namespace fs = std::filesystem;
using model::kSeparator;

// Standard error is dropped, so the output compared by the tests is what keycheck writes to its
// standard output. The arguments go to the shell as they are: callers quote paths themselves,
// which also lets them pass a file pattern unquoted.
Outcome Keycheck(const std::string& arguments) {
    return Shell(Quote(kToolsDir + "/keycheck") + " " + arguments + " 2>/dev/null");
}

// The main text comes first because it is what the tests vary most; the defaults give an entry
// without a mark, with code 11 and no logo. In the finished line the kind stands in column 1, the
// marker in 2, the code in 3 and 4, the logo field starts at 15 and the main text at 24. The
// columns expected further down rest on this layout.
std::string Entry(char kind, const std::string& main, char marker = kSeparator,
                  const std::string& code = "11", const std::string& logo = "") {
    return model::EntryLine(kind, marker, code, "FREE", logo, main, "second text");
}

// A clean key file with an entry of every kind whose main text is checked. Line 5 is the first
// entry; the C entry names OTHER.KEY, the L entry list number 1 (both set up by the fixture).
std::vector<std::string> CleanLines() {
    return {model::FlagLine(),               // 1
            model::CodeLine(" A", "Codes"),  // 2
            model::SeparatorLine(),          // 3
            model::GroupLine("01"),          // 4
            Entry('C', "OTHER"),             // 5
            Entry('G', "01"),                // 6
            Entry('K', "K"),                 // 7
            Entry('L', "1"),                 // 8
            Entry('P', "FIRST,SECOND"),      // 9
            Entry('A', "text"),              // 10
            Entry('D', "")};                 // 11
}

// The lines, each ended by the given line end.
std::string EndedBy(const std::vector<std::string>& lines, const std::string& end) {
    // The last line gets its end too, so a test that wants a file without a final line end has to
    // cut it off the bytes afterwards.
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    return bytes;
}

// With CR LF a full line takes kKeyLineLength + 2 bytes, which the damages made on the joined
// bytes use to find a line end by arithmetic.
std::string Bytes(const std::vector<std::string>& lines) { return EndedBy(lines, "\r\n"); }

// Line and column both count from 1. A column may lie just past the text: in a line of 185
// characters, column 186 is where its line end begins.
struct Expected {
    long line;
    int column;
    std::string code;
};

// What keycheck reported, as (line, column, code), with the file and severity checked on the way.
std::vector<Expected> Findings(const std::string& output, const std::string& file) {
    // One finding per output line, as file:line:column: severity: text [code]. The expression is
    // static so that it is compiled once, not on every call from the loops below.
    static const std::regex form(R"(^(.*):(\d+):(\d+): (error|warning): .+ \[([a-z0-9-]+)\]$)");
    std::vector<Expected> found;
    size_t from = 0;
    while (from < output.size()) {
        // Output that stops without a line feed still gives its last line: the length passed to
        // substr is then far too large and is cut to what remains, and from moves to the end of
        // the output, which ends the loop.
        const size_t end = output.find('\n', from);
        const std::string line = output.substr(from, end - from);
        from = end == std::string::npos ? output.size() : end + 1;
        std::smatch match;
        EXPECT_TRUE(std::regex_match(line, match, form)) << line;
        // A line of another form has already failed the expectation above; skipping it keeps
        // std::stol from throwing on an empty match, so the remaining lines are still read.
        if (match.empty()) continue;
        // A leftover-temp finding names the temporary file, not the file that was checked, so its
        // file name is left to the test concerned.
        if (match[5] != "leftover-temp") {
            EXPECT_EQ(match[1], file) << line;
        }
        found.push_back({std::stol(match[2]), std::stoi(match[3]), match[5]});
    }
    return found;
}

class KeycheckTest : public ::testing::Test {
protected:
    KeycheckTest() {
        testsupport::WriteFile(dir / "OTHER.KEY", "");
        testsupport::WriteFile(dir / "UTILS.MSG", testsupport::MessageFile({{551, "001 One"}}));
    }
    // Every call writes the same path, so a second call in a test replaces the file of the first.
    // Run keycheck on one version before writing the next.
    std::string write(const std::string& bytes) {
        testsupport::WriteFile(dir / "CHECKED.KEY", bytes);
        return (dir / "CHECKED.KEY").string();
    }
    testsupport::TempDir dir;
};

// The baseline for the damage table: only because the undamaged file gives no output can a finding
// there be put down to the damage.
TEST_F(KeycheckTest, TheCleanFileChecksClean) {
    const Outcome run = Keycheck(Quote(write(Bytes(CleanLines()))));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    // A character 26 at the very end is the DOS end of the file, which a rewrite keeps.
    EXPECT_EQ(Keycheck(Quote(write(Bytes(CleanLines()) + "\x1A"))).out, "");
}

// The function gets the clean lines by reference and may change them, but what is tested is the
// string it returns. That allows damage to line ends, which the vector of lines cannot express.
struct Damage {
    const char* name;
    std::function<std::string(std::vector<std::string>&)> damage;  // the damaged file's bytes
    std::vector<Expected> expected;
};

// Overwrites as many characters as the new text has, so the line keeps its length and no
// layout-length finding joins the one expected. Line and column count from 1. The caller's lines
// are changed as well.
std::string Replaced(std::vector<std::string>& lines, size_t line, size_t column,
                     const std::string& with) {
    lines[line - 1].replace(column - 1, with.size(), with);
    return Bytes(lines);
}

// Each row must give exactly its expected findings, in order, so the table also checks that one
// fault does not draw further findings after it.
TEST_F(KeycheckTest, EachDamageIsNamedAtItsLineAndColumn) {
    using L = std::vector<std::string>;
    const std::vector<Damage> damages = {
        {"short line",
         [](L& l) {
             // The line drops from 185 to 184 characters, and the finding points at column 185,
             // the first one missing.
             l[10].pop_back();
             return Bytes(l);
         },
         {{11, 185, "layout-length"}}},
        {"separator", [](L& l) { return Replaced(l, 7, 14, "x"); }, {{7, 14, "layout-separator"}}},
        {"marker of a fixed line",
         [](L& l) { return Replaced(l, 3, 2, "*"); },
         {{3, 2, "layout-separator"}}},
        {"field of a group line",
         [](L& l) { return Replaced(l, 4, 8, "X"); },
         {{4, 8, "layout-blank-field"}}},
        {"line over 255",
         [](L& l) {
             l.push_back(std::string(300, ' '));
             return Bytes(l);
         },
         {{12, 256, "line-cut"}}},
        {"character 26",
         [](L& l) { return Bytes(l) + "\x1A" + "lost"; },
         {{12, 1, "eof-character"}}},
        // One cause, one finding: the character 26 cuts its line short, which is no finding of
        // the line's length as well.
        {"character 26 inside a line",
         [](L& l) {
             std::string bytes = Bytes(l);
             bytes.resize(bytes.size() - 2 - 100);
             return bytes + "\x1A" + "rest";
         },
         {{11, 86, "eof-character"}}},
        {"carriage return alone",
         [](L& l) {
             std::string bytes = Bytes(l);
             return bytes.erase(7 * (model::kKeyLineLength + 2) - 1, 1);
         },
         {{7, 186, "lone-cr"}}},
        {"line feed alone",
         [](L& l) {
             l.push_back(" a\nb");
             return Bytes(l);
         },
         {{12, 3, "lone-lf"}}},
        {"no CR LF at the end",
         [](L& l) {
             std::string b = Bytes(l);
             b.resize(b.size() - 2);
             return b;
         },
         {{11, 186, "no-final-crlf"}}},
        {"second flag line",
         [](L& l) {
             l.insert(l.begin() + 2, model::FlagLine());
             return Bytes(l);
         },
         {{3, 1, "order-flag-line"}}},
        {"code line in a group",
         [](L& l) {
             l.insert(l.begin() + 5, model::CodeLine(" B", "late"));
             return Bytes(l);
         },
         {{6, 1, "order-code-line"}}},
        {"group without separator",
         [](L& l) {
             l.erase(l.begin() + 2);
             return Bytes(l);
         },
         {{3, 1, "order-separator-missing"}}},
        {"separator without group",
         [](L& l) {
             l.insert(l.begin() + 5, model::SeparatorLine());
             return Bytes(l);
         },
         {{6, 1, "order-separator-alone"}}},
        {"two groups 01",
         [](L& l) {
             l.push_back(model::SeparatorLine());
             l.push_back(model::GroupLine("01"));
             return Bytes(l);
         },
         {{13, 3, "group-duplicate"}}},
        {"group 00",
         [](L& l) {
             l.push_back(model::SeparatorLine());
             l.push_back(model::GroupLine("00"));
             return Bytes(l);
         },
         {{13, 3, "group-number"}}},
        {"entry before the groups",
         [](L& l) {
             l.insert(l.begin() + 2, Entry('D', ""));
             return Bytes(l);
         },
         {{3, 1, "order-entry-outside-group"}}},
        {"kind Z", [](L& l) { return Replaced(l, 11, 1, "Z"); }, {{11, 1, "entry-kind"}}},
        {"marker #", [](L& l) { return Replaced(l, 11, 2, "#"); }, {{11, 2, "entry-marker"}}},
        {"entry code 21", [](L& l) { return Replaced(l, 11, 3, "21"); }, {{11, 3, "entry-code"}}},
        {"entry 41",
         [](L& l) {
             for (int i = 0; i < 34; ++i) l.push_back(Entry('D', ""));
             return Bytes(l);
         },
         {{45, 1, "group-over-40"}}},
        {"kind C without its file",
         [](L& l) {
             l[4] = Entry('C', "NOWHERE");
             return Bytes(l);
         },
         {{5, 24, "kind-c-file"}}},
        {"kind G without its group",
         [](L& l) {
             l[5] = Entry('G', "02");
             return Bytes(l);
         },
         {{6, 24, "kind-g-group"}}},
        {"kind G naming group 00",
         [](L& l) {
             l[5] = Entry('G', "00");
             return Bytes(l);
         },
         {{6, 24, "kind-g-group"}}},
        {"kind G naming group 100",
         [](L& l) {
             l[5] = Entry('G', "100");
             return Bytes(l);
         },
         {{6, 24, "kind-g-group"}}},
        {"kind G naming no number",
         [](L& l) {
             l[5] = Entry('G', "AB");
             return Bytes(l);
         },
         {{6, 24, "kind-g-group"}}},
        {"kind K of two characters",
         [](L& l) {
             // The first character of the main text, in column 24, is allowed; the finding points
             // at the second one, in column 25.
             l[6] = Entry('K', "KK");
             return Bytes(l);
         },
         {{7, 25, "kind-k-length"}}},
        {"kind L without a number",
         [](L& l) {
             l[7] = Entry('L', "one");
             return Bytes(l);
         },
         {{8, 24, "kind-l-number"}}},
        {"kind L without its list line",
         [](L& l) {
             l[7] = Entry('L', "2");
             return Bytes(l);
         },
         {{8, 24, "kind-l-list"}}},
        {"kind P without a comma",
         [](L& l) {
             l[8] = Entry('P', "FIRST");
             return Bytes(l);
         },
         {{9, 24, "kind-p-comma"}}},
        // One cause, one finding: what follows from it is told in that finding.
        {"entry line of 285 characters",
         [](L& l) {
             // The line grows from 185 to 285 characters. It is reported as cut at column 256,
             // with no second finding for its wrong length.
             l[4] += std::string(100, 'x');
             return Bytes(l);
         },
         {{5, 256, "line-cut"}}},
        {"two lines run together by a line feed",
         [](L& l) {
             std::string bytes = Bytes(l);
             return bytes.erase(6 * (model::kKeyLineLength + 2) - 2, 1);
         },
         {{6, 186, "lone-lf"}}},
        {"a character missing in the free field of kind C",
         [](L& l) {
             // Everything after the lost character moves one place left, so the separator due in
             // column 14 now stands in 13. The finding names the first column where the layout no
             // longer fits, not column 9 where the character was taken out.
             l[4].erase(8, 1);
             return Bytes(l);
         },
         {{5, 14, "layout-length"}}},
        {"a character too many in the logo field of kind L",
         [](L& l) {
             // The opposite shift: the separator due in column 23 has moved to 24, so column 23 is
             // reported although the extra character went in at column 17.
             l[7].insert(16, "x");
             return Bytes(l);
         },
         {{8, 23, "layout-length"}}},
        {"the marker missing",
         [](L& l) {
             l[5].erase(1, 1);
             return Bytes(l);
         },
         {{6, 2, "layout-length"}}},
        // The line's one finding; the G entry of line 6 names a group that keyedit does not find.
        {"a digit missing in a group number",
         [](L& l) {
             l[3].erase(2, 1);
             return Bytes(l);
         },
         {{4, 5, "layout-length"}, {6, 24, "kind-g-group"}}},
        {"Unix line ends", [](L& l) { return EndedBy(l, "\n"); }, {{1, 186, "unix-line-ends"}}},
        {"carriage returns alone throughout",
         [](L& l) { return EndedBy(l, "\r"); },
         {{1, 1, "lone-cr"}}},
    };
    // The clean lines are built afresh for each row because the damage functions change them in
    // place.
    for (const Damage& d : damages) {
        std::vector<std::string> lines = CleanLines();
        const std::string file = write(d.damage(lines));
        const Outcome run = Keycheck(Quote(file));
        EXPECT_EQ(run.status, 1) << d.name;
        const std::vector<Expected> found = Findings(run.out, file);
        // The counts must agree before the loop below indexes both vectors. This assertion ends
        // the whole test, so the rows after a failing one are not run.
        ASSERT_EQ(found.size(), d.expected.size()) << d.name << "\n" << run.out;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].line, d.expected[i].line) << d.name << "\n" << run.out;
            EXPECT_EQ(found[i].column, d.expected[i].column) << d.name << "\n" << run.out;
            EXPECT_EQ(found[i].code, d.expected[i].code) << d.name << "\n" << run.out;
        }
    }
}

// The README's example, run as it shows it: the lines it prints are keycheck's.
TEST(KeycheckReadmeTest, TheExampleOfTheReadmeRunsAsShown) {
    // Goes up from tests/tools to the top directory, where the README stands. This relies on the
    // compiler having been given a path to this source file that still resolves when the test
    // runs.
    const std::string readme = testsupport::ReadFile(
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "README.md");
    const std::string command = "$ keycheck LANGUAGE/ORDERS.KEY\n";
    const size_t start = readme.find(command);
    ASSERT_NE(start, std::string::npos);
    const size_t from = start + command.size();
    // The expected output runs from the line after the command to the closing fence of the code
    // block, so any change in the wording of these findings has to be made in the README too.
    const std::string shown = readme.substr(from, readme.find("```", from) - from);
    std::vector<std::string> lines = {model::FlagLine(), model::CodeLine(" A", "Orders"),
                                      model::SeparatorLine(), model::GroupLine("01")};
    while (lines.size() < 12) lines.push_back(Entry('D', ""));
    lines[8] = Entry('C', "CUSTOMR");
    std::string bytes = Bytes(lines);
    bytes.resize(bytes.size() - 2);
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "LANGUAGE" / "ORDERS.KEY", bytes);
    // Run from the temporary directory with a relative path, because the findings repeat the file
    // name as it was given and the README shows it relative.
    const Outcome run = Shell("cd " + Quote(dir.path().string()) + " && " +
                              Quote(kToolsDir + "/keycheck") + " LANGUAGE/ORDERS.KEY");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, shown);
}

// A kind G entry may name a group that stands further down the file, or one of its own.
TEST_F(KeycheckTest, KindGNamesAGroupAnywhereInTheFile) {
    std::vector<std::string> lines = CleanLines();
    lines[5] = Entry('G', "09");
    for (const std::string& line :
         {model::SeparatorLine(), model::GroupLine("09"), Entry('G', "09"), Entry('G', " 1")})
        lines.push_back(line);
    const Outcome run = Keycheck(Quote(write(Bytes(lines))));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
}

// Which lines are a group's entries is the editor's own walk: the entries under a repeated group
// line are that group's, numbered on from the entries above, so the 41st of them, under the
// second line, is the first that the editor does not reach.
TEST_F(KeycheckTest, TheEntriesOfARepeatedGroupAreNumberedAsTheEditorNumbersThem) {
    std::vector<std::string> lines = {model::SeparatorLine(), model::GroupLine("05")};
    for (int i = 0; i < 39; ++i) lines.push_back(Entry('D', ""));
    for (const std::string& line :
         {model::SeparatorLine(), model::GroupLine("07"), Entry('D', ""), model::SeparatorLine(),
          model::GroupLine("05"), Entry('D', ""), Entry('D', "")})
        lines.push_back(line);
    const std::string file = write(Bytes(lines));
    const Outcome run = Keycheck(Quote(file));
    EXPECT_EQ(run.status, 1);
    const std::vector<Expected> found = Findings(run.out, file);
    ASSERT_EQ(found.size(), 2u) << run.out;
    EXPECT_EQ(found[0].line, 46);
    EXPECT_EQ(found[0].code, "group-duplicate");
    EXPECT_EQ(found[1].line, 48);
    EXPECT_EQ(found[1].code, "group-over-40");
    EXPECT_NE(
        run.out.find("group 05 is already the group of line 2; the editor lists the entries "
                     "under both as that group's, in the order of the file [group-duplicate]"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("entry 41 of group 05 lies beyond"), std::string::npos) << run.out;
}

// Entry codes 01 to 20 and two blanks pass; their neighbours are refused.
TEST_F(KeycheckTest, EntryCodesOneToTwentyPassAndTheirNeighboursAreRefused) {
    // The refused codes include single digits with a blank on either side: a code has to be two
    // digits or two blanks.
    const std::vector<std::pair<std::string, bool>> codes = {
        {"01", true},  {"09", true},  {"10", true},  {"20", true},  {"  ", true},  {"00", false},
        {"21", false}, {"99", false}, {" 1", false}, {"1 ", false}, {"2A", false}, {"-1", false}};
    for (const auto& [code, passes] : codes) {
        std::vector<std::string> lines = CleanLines();
        const std::string file = write(Replaced(lines, 11, 3, code));
        const Outcome run = Keycheck(Quote(file));
        const std::vector<Expected> found = Findings(run.out, file);
        if (passes) {
            EXPECT_EQ(run.status, 0) << "code \"" << code << "\"\n" << run.out;
            EXPECT_TRUE(found.empty()) << "code \"" << code << "\"\n" << run.out;
        } else {
            EXPECT_EQ(run.status, 1) << "code \"" << code << "\"";
            ASSERT_EQ(found.size(), 1u) << "code \"" << code << "\"\n" << run.out;
            EXPECT_EQ(found[0].line, 11);
            EXPECT_EQ(found[0].column, 3);
            EXPECT_EQ(found[0].code, "entry-code");
        }
    }
}

TEST_F(KeycheckTest, ALeftoverTemporaryFileIsNotedOncePerDirectory) {
    const std::string file = write(Bytes(CleanLines()));
    testsupport::WriteFile(dir / "$TMP$.KEY", "");
    // The same file is given twice, so its directory is visited twice and must still bring one
    // finding. It is a warning, yet the exit status is 1 as it is for errors.
    const Outcome run = Keycheck(Quote(file) + " " + Quote(file));
    EXPECT_EQ(run.status, 1);
    const std::vector<Expected> found = Findings(run.out, file);
    ASSERT_EQ(found.size(), 1u) << run.out;
    EXPECT_EQ(found[0].code, "leftover-temp");
    EXPECT_NE(run.out.find("$TMP$.KEY:1:1: warning:"), std::string::npos) << run.out;
}

TEST_F(KeycheckTest, JsonGivesTheSameFindingsAsOneDocument) {
    std::vector<std::string> lines = CleanLines();
    const std::string file = write(Replaced(lines, 11, 3, "21"));
    const Outcome run = Keycheck("--json " + Quote(file));
    EXPECT_EQ(run.status, 1);
    // A search from the right limited to position 0 tests whether the output begins with this
    // text.
    EXPECT_EQ(run.out.rfind("{\"findings\": [", 0), 0u) << run.out;
    // The path is compared as it stands, so this holds as long as the temporary directory's name
    // needs no escaping in JSON. The quotes around 21 show that the message text is escaped.
    EXPECT_NE(
        run.out.find("{\"file\": \"" + file +
                     "\", \"line\": 11, \"column\": 3, \"severity\": "
                     "\"error\", \"code\": \"entry-code\", \"text\": \"the entry code \\\"21\\\""),
        std::string::npos)
        << run.out;
    // A clean file still gives a complete document with an empty list, so a program reading it can
    // parse the output in either case.
    EXPECT_EQ(Keycheck("--json " + Quote(write(Bytes(CleanLines())))).out, "{\"findings\": []}\n");
}

// A CI job that reads the JSON sees the file it could not read.
TEST_F(KeycheckTest, AnUnreadableFileIsAFindingInEveryFormAndExitsWithTwo) {
    const std::string file = write(Bytes(CleanLines()));
    const std::string missing = (dir / "MISSING.KEY").string();
    // The unreadable file comes first and the clean one second. The status stays 2 after the clean
    // file has been checked.
    Outcome run = Keycheck(Quote(missing) + " " + Quote(file));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(
        run.out,
        missing + ":1:1: error: the file cannot be read: No such file or directory [unreadable]\n");
    run = Keycheck("--json " + Quote(missing) + " " + Quote(file));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "{\"findings\": [\n  {\"file\": \"" + missing +
                           "\", \"line\": 1, \"column\": 1, \"severity\": \"error\", \"code\": "
                           "\"unreadable\", \"text\": \"the file cannot be read: No such file or "
                           "directory\"}\n]}\n");
}

// Standard error is joined to the output here, unlike in the other runs, so a stray message there
// would fail the comparison as well. The findings name the input <stdin>.
TEST_F(KeycheckTest, AHyphenChecksTheStandardInput) {
    std::vector<std::string> lines = CleanLines();
    write(Replaced(lines, 11, 3, "21"));
    // Key files of kind C are looked for in the current directory.
    const Outcome run = Shell("cd " + Quote(dir.path().string()) + " && " +
                              Quote(kToolsDir + "/keycheck") + " - < CHECKED.KEY 2>&1");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "<stdin>:11:3: error: the entry code \"21\" is neither 01 to 20 nor two blanks "
              "[entry-code]\n");
}

// The last of a repeated option counts: here the installation whose language directory holds
// the key file that the C entry names.
TEST(KeycheckOptionTest, ARepeatedOptionTakesItsLastValue) {
    testsupport::TempDir good, bad;
    testsupport::WriteFile(good / "MORV.CFG", "PATHLANGUAGE=LANG\r\nPATHLOGO=LANG\r\n");
    testsupport::WriteFile(good / "LANG" / "OTHER.KEY", "");
    testsupport::WriteFile(bad / "MORV.CFG", "PATHLANGUAGE=LANG\r\nPATHLOGO=LANG\r\n");
    // No file goes into this LANG directory, so it is created by itself. The two installations
    // then differ in OTHER.KEY alone.
    fs::create_directories(bad / "LANG");
    testsupport::TempDir elsewhere;
    // There is no OTHER.KEY beside the checked file, so the C entry can be satisfied by the
    // installation and by nothing else.
    testsupport::WriteFile(
        elsewhere / "CHECKED.KEY",
        Bytes({model::SeparatorLine(), model::GroupLine("01"), Entry('C', "OTHER")}));
    const std::string file = Quote((elsewhere / "CHECKED.KEY").string());
    const std::string goodDir = Quote(good.path().string()), badDir = Quote(bad.path().string());
    // The good installation comes last here and the bad one last in the next run, where the long
    // and the short form are mixed to show that they count as one option.
    EXPECT_EQ(Keycheck("-i " + badDir + " -i " + goodDir + " " + file).status, 0);
    EXPECT_EQ(Keycheck("-i " + goodDir + " --installation " + badDir + " " + file).status, 1);
}

// An installation whose logo directory holds one logo of the logo size and one file a byte longer.
TEST(KeycheckInstallationTest, LogoFieldsAndKindCAreCheckedInTheInstallation) {
    testsupport::TempDir installation;
    fs::create_directories(installation / "LANG");
    fs::create_directories(installation / "LOGO");
    testsupport::WriteFile(installation / "MORV.CFG",
                           "PATHLANGUAGE=LANG\r\nPATHLOGO=LOGO\r\nPATHMACROS=LANG\r\n");
    testsupport::WriteFile(installation / "LANG" / "UTILS.MSG",
                           testsupport::MessageFile({{452, "*.LGO"}, {551, "001 One"}}));
    testsupport::WriteFile(installation / "LANG" / "OTHER.KEY", "");
    testsupport::WriteFile(installation / "LOGO" / "STAR.LGO", std::string(3076, 'x'));
    testsupport::WriteFile(installation / "LOGO" / "BIG.LGO", std::string(3077, 'x'));
    std::vector<std::string> lines = CleanLines();
    lines[4] = Entry('C', "OTHER", kSeparator, "11", "STAR");
    lines[10] = Entry('D', "", kSeparator, "11", "BIG");
    // Checked from outside the language directory: kind C is looked up in the installation's.
    testsupport::TempDir elsewhere;
    testsupport::WriteFile(elsewhere / "CHECKED.KEY", Bytes(lines));
    const std::string file = (elsewhere / "CHECKED.KEY").string();
    const Outcome run =
        Keycheck("--installation " + Quote(installation.path().string()) + " " + Quote(file));
    EXPECT_EQ(run.status, 1);
    const std::vector<Expected> found = Findings(run.out, file);
    ASSERT_EQ(found.size(), 1u) << run.out;
    EXPECT_EQ(found[0].line, 11);
    EXPECT_EQ(found[0].column, 15);
    EXPECT_EQ(found[0].code, "logo-file");
    // The directory as this machine writes it, not "...\\LOGO\\".
    EXPECT_NE(run.out.find("in \"" + installation.path().string() + "/LOGO\" [logo-file]"),
              std::string::npos)
        << run.out;
    // Without the installation the C entry's key file is looked for beside the file.
    EXPECT_NE(Keycheck(Quote(file)).out.find("[kind-c-file]"), std::string::npos);
}

TEST(KeycheckDemoTest, TheDemoKeyFilesCheckClean) {
    const std::string demo = KEYEDIT_DEMO_DIR;
    // The directory is quoted but the pattern is not, so that the shell expands it to the key
    // files.
    const std::string files = Quote(demo + "/LANGUAGE") + "/*.KEY";
    Outcome run = Keycheck("--installation " + Quote(demo) + " " + files);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
    run = Keycheck(files);
    EXPECT_EQ(run.status, 0) << run.out;
}

// The tools read key files without the terminal: neither links ncurses or the screen library.
TEST(KeytoolsLinkTest, NoTerminalOrScreenCodeIsLinked) {
    for (const char* tool : {"keycheck", "keycat"}) {
        const std::string path = Quote(kToolsDir + "/" + tool);
        // ldd lists the shared libraries, where "curses" also matches names such as libncursesw;
        // tinfo is the terminal part that some systems keep in a library of its own. Code linked
        // in statically does not show there, so the symbol table is searched below.
        const Outcome libraries = Shell("ldd " + path);
        ASSERT_EQ(libraries.status, 0) << tool;
        EXPECT_EQ(libraries.out.find("curses"), std::string::npos) << libraries.out;
        EXPECT_EQ(libraries.out.find("tinfo"), std::string::npos) << libraries.out;
        // The -C option demangles the names, without which a namespace prefix such as "screen::"
        // would not appear in this form.
        const Outcome symbols = Shell("nm -C " + path);
        ASSERT_EQ(symbols.status, 0) << tool;
        for (const char* name :
             {"screen::", "lists::", "platform::PcScreen", "platform::NcursesTerminal"})
            EXPECT_EQ(symbols.out.find(name), std::string::npos) << tool << " holds " << name;
    }
}

}  // namespace
