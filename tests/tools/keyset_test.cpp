// keyset, run as a program on real files: the lines it writes for each change and entry kind,
// every refusal with its exit status and message (and the file left as it was), a script that
// fails part way writing nothing, two keysets at one file at once, the dry run's listing against
// keycat's listing of the result, changes that change nothing leaving the file as it is, Unix
// line ends converted, and an operand named by its host path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/key_lines.h"
#include "support/test_support.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Dos;
using testsupport::KeyLine;
using testsupport::Outcome;
using testsupport::Quote;
using testsupport::ReadFile;
using testsupport::Shell;
using testsupport::WriteFile;

const std::string kKeyset = std::string(KEYEDIT_TOOLS_DIR) + "/keyset";
const std::string kKeycat = std::string(KEYEDIT_TOOLS_DIR) + "/keycat";

std::string Fixed(char kind, const std::string& code = "", const std::string& text = "") {
    return KeyLine(kind, '|', code, "", "", text, "");
}

// A flag line, a code line, group 01 with two entries and group 02 with one.
std::vector<std::string> FixtureLines() {
    return {Fixed('R'),
            Fixed('X', " A", "Alpha"),
            Fixed('!'),
            Fixed('*', "01"),
            KeyLine('C', '|', "01", "FIRST", "", "ORDERS", "the first"),
            KeyLine('K', '*', "  ", "SECOND", "", "k", "the second"),
            Fixed('!'),
            Fixed('*', "02"),
            KeyLine('E', '$', "20", "THIRD", "", "", "the third")};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class KeysetTest : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(file(), Dos(FixtureLines())); }
    fs::path file() const { return dir_ / "TEST.KEY"; }
    // keyset with the arguments and the file, the standard error after the standard output.
    Outcome Keyset(const std::string& arguments) const {
        return Shell(Quote(kKeyset) + " " + arguments + " " + Quote(file().string()) + " 2>&1");
    }
    static std::string Change(const std::string& change) { return "-e " + Quote(change); }
    // Nothing but the key file in its directory: no "$TMP$.KEY" left behind.
    bool aloneInItsDirectory() const {
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            if (entry.path() != file() && entry.path().filename() != "SCRIPT") return false;
        return true;
    }
    testsupport::TempDir dir_;
};

// Each change and each entry kind: the file afterwards holds exactly the lines keyedit writes.
struct ChangeCase {
    const char* name;
    const char* change;
    std::vector<std::string> lines;  // the fixture's lines afterwards
};

std::vector<std::string> With(size_t at, const std::vector<std::string>& added,
                              size_t removed = 0) {
    std::vector<std::string> lines = FixtureLines();
    lines.erase(lines.begin() + static_cast<long>(at),
                lines.begin() + static_cast<long>(at + removed));
    lines.insert(lines.begin() + static_cast<long>(at), added.begin(), added.end());
    return lines;
}

const ChangeCase kChangeCases[] = {
    {"FlagOff", "flag off", With(0, {}, 1)},
    {"GroupCreated", "group create 7", With(9, {Fixed('!'), Fixed('*', "07")})},
    {"GroupDeleted", "group delete 1", With(2, {}, 4)},
    {"CodeStoredNew", "code store b \"Beta code\"", With(3, {Fixed('X', " B", "Beta code")})},
    {"CodeStoredOver", "code store A Again", With(1, {Fixed('X', " A", "Again")}, 1)},
    {"CodeDeleted", "code delete A", With(1, {}, 1)},
    {"EntryDeleted", "entry delete 1 2", With(5, {}, 1)},
    {"EntryStored", "entry store 1 1 kind=D free=NEW",
     With(4, {KeyLine('D', '|', "  ", "NEW")}, 1)},
    // A change keeps what it is not given, as the entry form keeps a loaded entry's fields; a
    // kind chosen anew empties the main text, the second text and the logo field.
    {"EntryChanged", "entry change 1 2 second=new mark=second",
     With(5, {KeyLine('K', '$', "  ", "SECOND", "", "k", "new")}, 1)},
    {"EntryChangedToAnotherKind", "entry change 1 1 kind=G main=3",
     With(4, {KeyLine('G', '|', "01", "FIRST", "", "03")}, 1)},
    {"EntryInsertedBefore", "entry insert 1 2 kind=E", With(5, {KeyLine('E', '|', "  ")})},
    {"EntryInsertedLast", "entry insert 2 40 kind=M second=last",
     With(9, {KeyLine('M', '|', "  ", "", "", "", "last")})},
    {"KindC", "entry insert 1 1 kind=C code=5 free=F logo=STAR main=CUSTOMER mark=second",
     With(4, {KeyLine('C', '$', "05", "F", "STAR", "CUSTOMER")})},
    {"KindG", "entry insert 1 1 kind=G main=7", With(4, {KeyLine('G', '|', "  ", "", "", "07")})},
    {"KindK", "entry insert 1 1 kind=K main=q mark=first",
     With(4, {KeyLine('K', '*', "  ", "", "", "q")})},
    {"KindL", "entry insert 1 1 kind=L main=012", With(4, {KeyLine('L', '|', "  ", "", "", "12")})},
    {"KindLWithoutNumber", "entry insert 1 1 kind=L", With(4, {KeyLine('L', '|', "  ")})},
    {"KindP", "entry insert 1 1 kind=P first-part=\"a b\" second-part=c",
     With(4, {KeyLine('P', '|', "  ", "", "", "a b,c")})},
    {"KindPNoParts", "entry insert 1 1 kind=P", With(4, {KeyLine('P', '|', "  ")})},
    {"KindU", "entry insert 1 1 kind=U free=\"say \\\"hi\\\"\"",
     With(4, {KeyLine('U', '|', "  ", "say \"hi\"")})},
    {"KindI", "entry insert 1 1 kind=I logo=GLOBE",
     With(4, {KeyLine('I', '|', "  ", "", "GLOBE")})},
    // "#a" is character 1, a "#" at the end stays itself; the text is UTF-8 and stored as code
    // page 437 ("ü" is 0x81).
    {"KindA", "entry insert 1 1 kind=A main=#aX#y# second=\xc3\xbc",
     With(4, {KeyLine('A', '|', "  ", "", "", "\x01X\x19#", "\x81")})},
};

class KeysetChange : public KeysetTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(KeysetChange, WritesTheLinesKeyeditWrites) {
    const Outcome outcome = Keyset("-q " + Change(GetParam().change));
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out, "");  // -q
    EXPECT_EQ(ReadFile(file()), Dos(GetParam().lines));
    EXPECT_TRUE(aloneInItsDirectory());
}

INSTANTIATE_TEST_SUITE_P(EveryChange, KeysetChange, ::testing::ValuesIn(kChangeCases),
                         [](const auto& c) { return std::string(c.param.name); });

// Every refusal: its exit status, its message, and the file as it was.
struct RefusalCase {
    const char* name;
    const char* arguments;
    int status;
    const char* message;
};

const RefusalCase kRefusalCases[] = {
    {"NoChange", "", 2, "usage: keyset"},
    {"UnknownChange", "-e frob", 1, "cannot read <command line>:1: \"frob\" is no change"},
    {"OpenQuote", "-e 'code store A \"open'", 1, "the quote \" is not closed"},
    {"NotUtf8", "-e \"$(printf 'code store A \\377')\"", 1, "<command line>:1: not UTF-8"},
    {"NotCp437", "-e 'code store A \xe2\x82\xac'", 1, "U+20AC is not in code page 437"},
    {"WordTooMany", "-e 'flag on now'", 1, "\"now\" is one word too many"},
    {"FlagState", "-e 'flag up'", 1, "flag \"up\": on or off"},
    {"GroupNumber", "-e 'group create 100'", 1, "group 100: that is not a valid number (1 to 99)"},
    {"GroupZero", "-e 'group delete 0'", 1, "group 0: that is not a valid number (1 to 99)"},
    {"EntryNumber", "-e 'entry insert 1 41 kind=E'", 1,
     "entry number 41: that is not a valid number (1 to 40)"},
    {"NoKind", "-e 'entry insert 1 1 free=X'", 1, "an entry needs its kind="},
    {"UnknownKind", "-e 'entry insert 1 1 kind=X'", 1, "kind \"X\" is no entry kind"},
    {"UnknownField", "-e 'entry insert 1 1 kind=E colour=red'", 1, "\"colour=red\" is no field"},
    {"FieldTwice", "-e 'entry insert 1 1 kind=E free=A free=B'", 1, "free is given twice"},
    {"FreeTooLong", "-e 'entry insert 1 1 kind=E free=123456789'", 1,
     "free: longer than 8 characters"},
    {"SecondTooLong",
     "-e 'entry insert 1 1 kind=E "
     "second=12345678901234567890123456789012345678901234567890123456789012345678901'",
     1, "second: longer than 70 characters"},
    {"NoLogoField", "-e 'entry insert 1 1 kind=E logo=STAR'", 1, "kind E has no logo field"},
    {"NoMainText", "-e 'entry insert 1 1 kind=D main=x'", 1, "kind D has no main text"},
    {"OneCharacter", "-e 'entry insert 1 1 kind=K main=xy'", 1, "main: longer than 1 characters"},
    {"GroupOfKindG", "-e 'entry insert 1 1 kind=G main=100'", 1,
     "main 100: that is not a valid number (1 to 99)"},
    {"CarriageReturnInKindA", "-e 'entry insert 1 1 kind=A main=a#mb'", 1,
     "main: the text holds a character a key file cannot keep"},
    {"EndOfFileInKindA", "-e 'entry insert 1 1 kind=A main=#z'", 1,
     "main: the text holds a character a key file cannot keep"},
    {"CommaInFirstPart", "-e 'entry insert 1 1 kind=P first-part=a,b'", 1,
     "first-part: a \",\" would part the text elsewhere"},
    {"MainOfKindP", "-e 'entry insert 1 1 kind=P main=a,b'", 1,
     "kind P takes its main text as first-part= and second-part="},
    {"PartsOfKindK", "-e 'entry insert 1 1 kind=K first-part=a'", 1, "kind K has no parts"},
    {"Mark", "-e 'entry insert 1 1 kind=E mark=both'", 1, "mark \"both\": first, second or none"},
    {"EntryCode", "-e 'entry insert 1 1 kind=E code=21'", 1,
     "code 21: that is not a valid number (1 to 20)"},
    {"EmptyCodeText", "-e \"code store A '  '\"", 1, "an empty text is not stored"},
    {"BlankCode", "-e \"code delete ' '\"", 1, "a blank is no code"},
    {"FlagOnAlready", "-e 'flag on'", 1,
     "cannot change %FILE%: <command line>:1: the flag line is on already; nothing written"},
    {"GroupExists", "-e 'group create 2'", 1, "group 02: this group already exists"},
    {"NoGroupToDelete", "-e 'group delete 3'", 1, "group 03 does not exist"},
    {"NoGroupForTheEntry", "-e 'entry insert 3 1 kind=E'", 1, "group 03 does not exist"},
    {"NoEntryToStore", "-e 'entry store 2 2 kind=E'", 1, "group 02 has no entry 02"},
    {"NoEntryToChange", "-e 'entry change 2 2 free=X'", 1, "group 02 has no entry 02"},
    {"ValueTheLoadedKindRefuses", "-e 'entry change 2 1 main=x'", 1,
     "<command line>:1: kind E has no main text; nothing written"},
    {"NoEntryToDelete", "-e 'entry delete 1 3'", 1, "group 01 has no entry 03"},
    {"NoCodeToDelete", "-e 'code delete B'", 1, "the key file has no code [ B]"},
    {"ExpectedFlag", "-e 'expect flag off'", 1, "the flag line is on"},
    {"ExpectedNoGroup", "-e 'expect no group 2'", 1, "group 02 exists"},
    {"ExpectedEntry", "-e 'expect entry 1 2 kind=K free=OTHER'", 1,
     "group 01 holds no such entry 02"},
    {"ExpectedMainNeedsKind", "-e 'expect entry 1 2 main=k'", 1, "give kind= too"},
    {"ExpectedCodeText", "-e 'expect code A Beta'", 1,
     "the key file has no code [ A] with that text"},
    {"ScriptMissing", "-f /nonexistent/SCRIPT", 2, "cannot read /nonexistent/SCRIPT: No such file"},
};

class KeysetRefusal : public KeysetTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(KeysetRefusal, SaysWhyAndWritesNothing) {
    const RefusalCase& refusal = GetParam();
    const std::string arguments = refusal.arguments;
    const Outcome outcome = Keyset(arguments);
    EXPECT_EQ(outcome.status, refusal.status) << outcome.out;
    std::string message = refusal.message;
    if (const size_t at = message.find("%FILE%"); at != std::string::npos)
        message.replace(at, 6, file().string());
    if (refusal.status == 1) {
        EXPECT_NE(outcome.out.find("keyset: "), std::string::npos);
    }
    EXPECT_NE(outcome.out.find(message), std::string::npos) << outcome.out;
    EXPECT_EQ(ReadFile(file()), Dos(FixtureLines()));
    EXPECT_TRUE(aloneInItsDirectory());
}

INSTANTIATE_TEST_SUITE_P(EveryRefusal, KeysetRefusal, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(KeysetTest, AKeyFileThatCannotBeReadOrKeptIsRefused) {
    const Outcome both = Shell(Quote(kKeyset) + " -f - - </dev/null 2>&1");
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.out,
              "keyset: the key file and a script cannot both come from the standard input\n");
    const Outcome missing =
        Shell(Quote(kKeyset) + " -e 'flag off' " + Quote((dir_ / "NONE.KEY").string()) + " 2>&1");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("keyset: cannot change " + (dir_ / "NONE.KEY").string() +
                               ": No such file or directory"),
              std::string::npos)
        << missing.out;
    // A line over 255 characters would be cut by a rewrite.
    const std::string longLine = Dos({Fixed('R'), std::string(300, 'x')});
    WriteFile(file(), longLine);
    const Outcome cut = Keyset(Change("flag off"));
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.out.find("it holds lines that a rewrite would cut or drop"), std::string::npos)
        << cut.out;
    EXPECT_EQ(ReadFile(file()), longLine);
}

// All changes of a run land together, or none does: a check that fails in the fifth change's
// turn leaves the file byte for byte as it was, and the message names the script's line.
TEST_F(KeysetTest, AScriptWhoseFifthChangeFailsLeavesTheFileUnchanged) {
    WriteFile(dir_ / "SCRIPT",
              "# four changes that would do\n"
              "flag off\n"
              "group create 5\n"
              "\n"
              "entry insert 5 1 kind=E free=ONE\n"
              "  code store B \"Beta code\"\n"
              "# the entry the first insert put in group 5 is number 1: there is no second\n"
              "entry delete 5 2\n"
              "group create 6\n");
    const Outcome outcome = Keyset("-f " + Quote((dir_ / "SCRIPT").string()));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "keyset: cannot change " + file().string() + ": " +
                               (dir_ / "SCRIPT").string() +
                               ":8: group 05 has no entry 02; nothing written\n");
    EXPECT_EQ(ReadFile(file()), Dos(FixtureLines()));
    EXPECT_TRUE(aloneInItsDirectory());
}

// Each change sees the file as the ones before it leave it: an expectation after a change
// checks that change's result; a script read from the standard input with DOS line ends.
TEST_F(KeysetTest, EachChangeSeesWhatTheOnesBeforeItWrote) {
    const Outcome outcome = Shell(
        "printf '%s\\r\\n' 'group create 5' 'expect group 5' 'entry insert 5 1 kind=K "
        "main=a' 'expect entry 5 1 kind=K main=a' 'expect no entry 5 2' "
        "'entry store 5 1 kind=K main=b' 'expect code A Alpha' | " +
        Quote(kKeyset) + " -q -f - " + Quote(file().string()) + " 2>&1");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(ReadFile(file()),
              Dos(With(9, {Fixed('!'), Fixed('*', "05"), KeyLine('K', '|', "  ", "", "", "b")})));
}

// What keyset prints is keycat's listing: the lines of keycat's listing of the file before that
// the change removed, and those of the listing after it that it added, at their places; a dry
// run prints the same and writes nothing.
TEST_F(KeysetTest, TheDryRunListsWhatKeycatListsOfTheResult) {
    const std::string changes = Change("flag off") + " " + Change("code store A \"New text\"") +
                                " " + Change("entry insert 1 2 kind=G main=2 free=NEW") + " " +
                                Change("group delete 2");
    const std::vector<std::string> before =
        Lines(Shell(Quote(kKeycat) + " " + Quote(file().string())).out);
    const Outcome dryRun = Keyset("--dry-run " + changes);
    const Outcome json = Keyset("--dry-run --json " + changes);
    ASSERT_EQ(dryRun.status, 0) << dryRun.out;
    EXPECT_EQ(ReadFile(file()), Dos(FixtureLines()));
    EXPECT_TRUE(aloneInItsDirectory());

    const Outcome run = Keyset(changes);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, dryRun.out);
    const std::vector<std::string> after =
        Lines(Shell(Quote(kKeycat) + " " + Quote(file().string())).out);
    EXPECT_NE(ReadFile(file()), Dos(FixtureLines()));

    // The JSON's places and lines turn keycat's listing before into keycat's listing after.
    std::vector<std::string> listing = before;
    size_t offset = 0, searchFrom = 0;
    long shift = 0;
    std::string text;  // the dry run's lines rebuilt from the JSON, to compare with its text form
    while ((offset = json.out.find("{\"line\": ", searchFrom)) != std::string::npos) {
        const size_t at = std::stoul(json.out.substr(offset + 9)) - 1;
        const auto strings = [&](const std::string& key) {
            std::vector<std::string> found;
            size_t p = json.out.find("\"" + key + "\": [", offset) + key.size() + 5;
            while (json.out[p] == '"') {
                const size_t end = json.out.find('"', p + 1);
                found.push_back(json.out.substr(p + 1, end - p - 1));
                p = end + 1;
                if (json.out.compare(p, 2, ", ") == 0) p += 2;
            }
            return found;
        };
        const std::vector<std::string> removed = strings("removed"), added = strings("added");
        const size_t oldAt = static_cast<size_t>(static_cast<long>(at) - shift);
        for (size_t k = 0; k < removed.size(); ++k) {
            EXPECT_EQ(before.at(oldAt + k), removed[k]);
            text += "-" + removed[k] + "\n";
        }
        for (size_t k = 0; k < added.size(); ++k) {
            EXPECT_EQ(after.at(at + k), added[k]);
            text += "+" + added[k] + "\n";
        }
        listing.erase(listing.begin() + static_cast<long>(at),
                      listing.begin() + static_cast<long>(at + removed.size()));
        listing.insert(listing.begin() + static_cast<long>(at), added.begin(), added.end());
        shift += static_cast<long>(added.size()) - static_cast<long>(removed.size());
        searchFrom = offset + 1;
    }
    EXPECT_EQ(listing, after);
    EXPECT_EQ(text, dryRun.out);
    EXPECT_NE(dryRun.out.find("+  G | free NEW | main 02 | names no group of this file"),
              std::string::npos)
        << dryRun.out;
}

// Two keysets at one file at once: the rewrites take turns, and no line of either is lost.
TEST_F(KeysetTest, TwoKeysetsAtOneFileAtOnceKeepEveryLine) {
    std::string command;
    constexpr int kRuns = 6;
    for (int i = 0; i < kRuns; ++i)
        command += Quote(kKeyset) + " -q -e " +
                   Quote("entry insert 1 1 kind=E free=RUN" + std::to_string(i)) + " -e " +
                   Quote("code store " + std::string(1, static_cast<char>('B' + i)) + " Run") +
                   " " + Quote(file().string()) + " & ";
    const Outcome outcome = Shell("{ " + command + "wait; } 2>&1; echo done");
    EXPECT_EQ(outcome.out, "done\n");
    const std::string after = ReadFile(file());
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_NE(after.find(KeyLine('E', '|', "  ", "RUN" + std::to_string(i))), std::string::npos)
            << i;
        EXPECT_NE(after.find(Fixed('X', std::string(" ") + static_cast<char>('B' + i), "Run")),
                  std::string::npos)
            << i;
    }
    for (const std::string& line : FixtureLines())
        EXPECT_NE(after.find(line + "\r\n"), std::string::npos);
    EXPECT_EQ(Lines(after).size(), FixtureLines().size() + 2 * kRuns);
    EXPECT_TRUE(aloneInItsDirectory());
}

// "-" as the key file: the changed file on the standard output, the same as an in-place run.
TEST_F(KeysetTest, AKeyFileFromTheStandardInputComesOutChanged) {
    const std::string changes = Change("flag off") + " " + Change("entry insert 2 1 kind=K main=z");
    const Outcome filtered =
        Shell(Quote(kKeyset) + " " + changes + " - < " + Quote(file().string()));
    ASSERT_EQ(filtered.status, 0);
    ASSERT_EQ(Keyset("-q " + changes).status, 0);
    EXPECT_EQ(filtered.out, ReadFile(file()));
}

// -i DIR NAME: NAME.KEY in the language directory of the installation's MORV.CFG, listed with
// the installation's message texts.
TEST_F(KeysetTest, AnInstallationsKeyFileIsFoundByItsName) {
    fs::copy(KEYEDIT_DEMO_DIR, dir_ / "demo", fs::copy_options::recursive);
    const std::string demo = (dir_ / "demo").string();
    const std::string orders = ReadFile(dir_ / "demo" / "LANGUAGE" / "ORDERS.KEY");
    const Outcome outcome = Shell(Quote(kKeyset) + " -i " + Quote(demo) +
                                  " -e 'group create 98' -e "
                                  "'entry insert 98 1 kind=C main=CUSTOMER' orders.key 2>&1");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out, "+\n+group 98\n+  C  Catalogue: another key file | main CUSTOMER\n");
    EXPECT_EQ(
        ReadFile(dir_ / "demo" / "LANGUAGE" / "ORDERS.KEY"),
        orders + Dos({Fixed('!'), Fixed('*', "98"), KeyLine('C', '|', "  ", "", "", "CUSTOMER")}));
}

// Checks alone, and changes that change nothing, leave the file as it is: the same inode, the
// same time, no "$TMP$.KEY"; the summary says so.
TEST_F(KeysetTest, ChangesThatChangeNothingLeaveTheFileAsItIs) {
    const char* const scripts[] = {
        "expect flag on",
        "expect entry 1 1 kind=C main=ORDERS",
        "code store A Alpha",
        "entry change 1 2 free=SECOND",
    };
    for (const char* script : scripts) {
        const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(24);
        fs::last_write_time(file(), old);
        const auto inode = [&] {
            struct stat st {};
            return ::stat(file().c_str(), &st) == 0 ? st.st_ino : 0;
        };
        const ino_t before = inode();
        const Outcome outcome = Keyset(Change(script));
        EXPECT_EQ(outcome.status, 0) << script << ": " << outcome.out;
        EXPECT_EQ(outcome.out, "(no change: the key file stays as it is)\n") << script;
        EXPECT_EQ(inode(), before) << script;
        EXPECT_EQ(fs::last_write_time(file()), old) << script;
        EXPECT_EQ(ReadFile(file()), Dos(FixtureLines())) << script;
        EXPECT_TRUE(aloneInItsDirectory()) << script;
    }
}

// --unix-line-ends: a file saved with LF line ends is read by its lines and written with CR LF,
// converted alone or with changes; without the option such a file is refused, unchanged.
TEST_F(KeysetTest, UnixLineEndsAreConvertedWhereTheOptionSaysSo) {
    std::string unixFile;
    for (const std::string& line : FixtureLines()) unixFile += line + "\n";
    std::vector<std::string> flagOff = FixtureLines();
    flagOff.erase(flagOff.begin());
    const struct Case {
        const char* name;
        std::string bytes, arguments;
        int status;
        std::string after, out;  // the file afterwards, and the output
    } cases[] = {
        {"converted alone", unixFile, "--unix-line-ends", 0, Dos(FixtureLines()),
         "(no line changes; the line ends become CR LF)\n"},
        {"converted with a change", unixFile, "-u -q -e 'flag off'", 0, Dos(flagOff), ""},
        {"a DOS file stays", Dos(FixtureLines()), "-u", 0, Dos(FixtureLines()),
         "(no change: the key file stays as it is)\n"},
        {"lines over 255 characters stay refused", std::string(300, 'x') + "\n", "-u", 1,
         std::string(300, 'x') + "\n",
         "keyset: cannot change %FILE%: it holds lines that a rewrite would cut or drop (see "
         "keycheck); nothing written\n"},
        {"refused without the option", unixFile, "-e 'flag off'", 1, unixFile,
         "keyset: cannot change %FILE%: it holds lines that a rewrite would cut or drop (see "
         "keycheck); nothing written\n"},
    };
    for (const Case& c : cases) {
        WriteFile(file(), c.bytes);
        const Outcome outcome = Keyset(c.arguments);
        std::string out = c.out;
        if (const size_t at = out.find("%FILE%"); at != std::string::npos)
            out.replace(at, 6, file().string());
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.out, out) << c.name;
        EXPECT_EQ(ReadFile(file()), c.after) << c.name;
        EXPECT_TRUE(aloneInItsDirectory()) << c.name;
    }
    // From the standard input to the standard output, converted the same.
    const Outcome filtered =
        Shell("printf 'R|  |        |        |\\n' | " + Quote(kKeyset) + " -u -");
    EXPECT_EQ(filtered.status, 0);
    EXPECT_EQ(filtered.out, "R|  |        |        |\r\n");
}

// The operand is a host path: a "\" in a directory's or the file's name is a character of it.
TEST_F(KeysetTest, TheKeyFileIsNamedByItsHostPath) {
    const fs::path directory = dir_ / "a\\b";
    fs::create_directory(directory);
    const fs::path odd = directory / "odd\\name.KEY";
    WriteFile(odd, Dos(FixtureLines()));
    std::vector<std::string> flagOff = FixtureLines();
    flagOff.erase(flagOff.begin());
    const Outcome dryRun = Shell(Quote(kKeyset) + " -n -e 'flag off' " + Quote(odd.string()));
    EXPECT_EQ(dryRun.status, 0) << dryRun.out;
    EXPECT_EQ(ReadFile(odd), Dos(FixtureLines()));
    const Outcome outcome = Shell("cd " + Quote(directory.string()) + " && " + Quote(kKeyset) +
                                  " -e 'flag off' 'odd\\name.KEY' 2>&1");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out, dryRun.out);
    EXPECT_EQ(ReadFile(odd), Dos(flagOff));
    // Nothing made at the DOS reading of the path (a directory "A", a file "B/ODD/NAME.KEY").
    EXPECT_FALSE(fs::exists(dir_ / "A"));
    EXPECT_FALSE(fs::exists(dir_ / "a"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"odd\\name.KEY"});
}

TEST_F(KeysetTest, AGroupDeletionThatLeavesNoLineDeletesTheFile) {
    WriteFile(file(), Dos({Fixed('!'), Fixed('*', "04")}));
    const Outcome outcome = Keyset(Change("group delete 4"));
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out, "-\n-group 04\n(the key file holds no line: it is deleted)\n");
    EXPECT_FALSE(fs::exists(file()));
}

}  // namespace
