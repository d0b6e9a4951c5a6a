// The message compiler, run as a program; what it writes is read back through the program's own
// message lookup.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/entry_kind_table.h"
#include "platform/terminal/scripted_terminal.h"
#include "program_values.h"
#include "screen/messages.h"
#include "screen/video.h"
#include "support/test_support.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kMsgc = std::string(KEYEDIT_TOOLS_DIR) + "/msgc";
// Found from this source file's own path, two directories up from tests/tools, so the tests need
// the source tree still in place where it was compiled.
const std::filesystem::path kDemoSources =
    std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "demo" / "language";

const std::string kHeader =
    "# Message file source (msgc). A message: its number, a blank and the text between bars,\n"
    "# as in 0450 |Title |. At most 59 characters; numbers left out read as empty texts.\n";

struct MsgcRun {
    // The program's exit status, or -1 when the run did not end in a normal exit, so that a crash
    // matches no expected status.
    int exitCode;
    std::string errors;
};

// Runs the compiler through the shell and waits for it. The operands stand between single quotes,
// so blanks in a path do no harm, but a path may not hold a single quote itself. The standard
// error goes to stderr.txt in dir, which the next run in the same directory overwrites.
MsgcRun Msgc(const TempDir& dir, const std::string& verb, const std::filesystem::path& in,
             const std::filesystem::path& out) {
    const auto errors = dir / "stderr.txt";
    const std::string command = kMsgc + " " + verb + " '" + in.string() + "' '" + out.string() +
                                "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not the exit status: an exit with 1 has to be unpacked
    // before it compares equal to 1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
}

// A message lookup on the given directory, as the program sets it up at start-up.
struct Lookup {
    // The file name is appended as it stands, so dosDirectory must end in its separator, as
    // "/LANGUAGE/" does.
    explicit Lookup(const std::string& dosDirectory) : s(term, values) {
        screen::SetMessageFile(s, dosDirectory + "UTILS.MSG");
        screen::SetStandardMessageDirectory(s, dosDirectory);
    }
    // Declared before s, like values: members are built in the order of their declaration, and s
    // is constructed from both.
    platform::ScriptedTerminal term;
    ProgramValues values;
    screen::ScreenLib s;
};

// Compiles the source into dir/UTILS.MSG; fails the test when the compiler refuses it.
void CompileUtils(const TempDir& dir, const std::string& source) {
    WriteFile(dir / "utils.txt", source);
    const MsgcRun run = Msgc(dir, "compile", dir / "utils.txt", dir / "UTILS.MSG");
    // A fatal assertion needs a function returning void and leaves only this helper; the calling
    // test runs on and is reported as failed.
    ASSERT_EQ(run.exitCode, 0) << run.errors;
}

const std::string kSample = kHeader +
                            "terminator 0\n"
                            "0001 |First message|\n"
                            "0003 |Two trailing blanks  |\n"
                            "0004 |KF|F1       Key file |\n"
                            "0007 |Flag line \u221a, \u2500\u2500 caf\u00e9|\n"
                            "0450 |" +
                            std::string(59, 'x') + "|\n";

TEST(Msgc, CanonicalSourceSurvivesCompileAndDecompile) {
    TempDir dir;
    CompileUtils(dir, kSample);
    const MsgcRun run = Msgc(dir, "decompile", dir / "UTILS.MSG", dir / "back.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadFile(dir / "back.txt"), kSample);
}

TEST(Msgc, WritesOneRecordPerNumberUpToTheHighest) {
    TempDir dir;
    CompileUtils(dir, kSample);
    const std::string file = ReadFile(dir / "UTILS.MSG");
    // Records have a fixed 62 bytes and number n starts at (n - 1) * 62, so the highest number
    // alone sets the size: 450 records make 27,900 bytes, gaps included.
    ASSERT_EQ(file.size(), 450u * 62u);
    EXPECT_EQ(file[0], '\0');  // the terminator
    // The text starts at the record's second byte and is closed by the terminator: 13 characters
    // and the zero make the 14 bytes compared.
    EXPECT_EQ(file.substr(1, 14), std::string("First message") + '\0');
    // Message 7 starts at 6 * 62 = 372, its text at 373. Each character takes one byte here,
    // though the check mark takes three in the UTF-8 source.
    EXPECT_EQ(file.substr(6 * 62 + 1, 14), "Flag line \xfb, \xc4");  // code page 437 bytes
}

TEST(Msgc, MessageLookupReadsWhatItWrote) {
    TempDir dir;
    CompileUtils(dir, kSample);
    Lookup lookup(dir.dos());
    // A gap below the highest number has a record and reads as empty, like 2 and 449; a number
    // past the last record, like 451, reads as itself in brackets.
    const std::vector<std::pair<int16_t, std::string>> expected = {
        {1, "First message"},
        {2, ""},  // a gap
        {3, "Two trailing blanks  "},
        {4, "KF|F1       Key file "},
        {7, "Flag line \xfb, \xc4\xc4 caf\x82"},
        {449, ""},
        {450, std::string(59, 'x')},
        {451, "[451]"},
    };
    for (const auto& [number, text] : expected)
        EXPECT_EQ(screen::GetMessage(lookup.s, number), text) << "message " << number;
}

TEST(Msgc, AnyByteServesAsTerminator) {
    TempDir dir;
    CompileUtils(dir, kHeader + "terminator 126\n0002 |Texts with blanks and \u221a|\n");
    // Byte 126 is '~'. Message 1 is left out of the source, yet its record still begins with the
    // terminator, and the lookup below has to end texts at that byte instead of at a zero.
    EXPECT_EQ(ReadFile(dir / "UTILS.MSG")[0], '~');
    Lookup lookup(dir.dos());
    EXPECT_EQ(screen::GetMessage(lookup.s, 1), "");
    EXPECT_EQ(screen::GetMessage(lookup.s, 2), "Texts with blanks and \xfb");
}

struct RefusedCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    std::string name;
    std::string source;
    std::string errorPart;  // a piece of the error message
};

class MsgcRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(MsgcRefuses, WithAnErrorAndNoFile) {
    TempDir dir;
    WriteFile(dir / "bad.txt", GetParam().source);
    const MsgcRun run = Msgc(dir, "compile", dir / "bad.txt", dir / "OUT.MSG");
    // Status 1 means that the source was read and refused for what it holds.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find(GetParam().errorPart), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT.MSG"));
}

// Several cases sit just past a limit: 60 characters, terminator 256, numbers 0 and 32768. In
// TerminatorInText, 33 is the '!' that ends "Hello!". The number after "bad.txt:" is the source's
// line, counted from 1 with the terminator line.
INSTANTIATE_TEST_SUITE_P(
    Cases, MsgcRefuses,
    ::testing::Values(
        RefusedCase{"TextOf60", "terminator 0\n0001 |" + std::string(60, 'a') + "|\n",
                    "bad.txt:2: message 1: the text has 60 characters; at most 59"},
        RefusedCase{"TerminatorInText", "terminator 33\n0005 |Hello!|\n",
                    "message 5: the text holds the terminator"},
        RefusedCase{"NoTerminatorLine", "0001 |Text|\n", "a terminator line must come first"},
        RefusedCase{"ByteOrderMark", "\xEF\xBB\xBFterminator 0\n0001 |Text|\n",
                    ":1: the file starts with a byte order mark (EF BB BF)"},
        RefusedCase{"TerminatorTooBig", "terminator 256\n", "0 to 255"},
        RefusedCase{"NoClosingBar", "terminator 0\n0001 |Text\n", "expected a message line"},
        RefusedCase{"NumbersDescend", "terminator 0\n0002 |B|\n0001 |A|\n", "1 follows 2"},
        RefusedCase{"NumberZero", "terminator 0\n0000 |A|\n", "must be 1 to 32767"},
        RefusedCase{"NumberTooBig", "terminator 0\n32768 |A|\n", "must be 1 to 32767"},
        RefusedCase{"NotInCodePage", "terminator 0\n0001 |5 \u20ac|\n", "U+20AC"},
        RefusedCase{"RawTab", "terminator 0\n0001 |a\tb|\n", "U+0009"},
        // The decoder's own tests hold every kind of malformed UTF-8; two stand here.
        RefusedCase{"NotUtf8", "terminator 0\n0001 |\xff|\n", "not valid UTF-8"},
        RefusedCase{"OverlongSlash", "terminator 0\n0001 |a|\n0002 |\xc0\xaf|\n",
                    "bad.txt:3: message 2: the text is not valid UTF-8: an overlong form"}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(Msgc, DecompileRefusesAFileShorterThanOneRecord) {
    TempDir dir;
    // One byte less than a record of 62.
    WriteFile(dir / "SHORT.MSG", std::string(61, '\0'));
    const MsgcRun run = Msgc(dir, "decompile", dir / "SHORT.MSG", dir / "out.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("shorter than one record"), std::string::npos) << run.errors;
}

// --- The demo installation's message files ---------------------------------------------------

TEST(DemoMessages, DecompileToTheirSources) {
    TempDir dir;
    for (const std::string name : {"UTILS", "STANDARD"}) {
        const auto compiled =
            std::filesystem::path(KEYEDIT_DEMO_DIR) / "LANGUAGE" / (name + ".MSG");
        const MsgcRun run = Msgc(dir, "decompile", compiled, dir / "back.txt");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(ReadFile(dir / "back.txt"), ReadFile(kDemoSources / (name + ".msg.txt"))) << name;
    }
}

TEST(DemoMessages, HoldATextForEveryNumberInUse) {
    Lookup lookup(std::string(KEYEDIT_DEMO_DIR) + "/LANGUAGE/");
    for (int n = 450; n <= 673; ++n) {
        if (n >= 658 && n <= 664) continue;  // not in use
        EXPECT_FALSE(screen::GetMessage(lookup.s, static_cast<int16_t>(n)).empty())
            << "message " << n;
    }
    // The braces make each element an int16_t, so that the list has one type and n needs no cast.
    for (int16_t n : {int16_t{4}, int16_t{5}, int16_t{6}, int16_t{7}, int16_t{27}, int16_t{28},
                      int16_t{29}, int16_t{30}})
        EXPECT_FALSE(screen::GetStandardMessage(lookup.s, n).empty()) << "standard message " << n;
}

TEST(DemoMessages, FitTheRolesTheyPlay) {
    Lookup lookup(std::string(KEYEDIT_DEMO_DIR) + "/LANGUAGE/");
    auto text = [&](int n) { return screen::GetMessage(lookup.s, static_cast<int16_t>(n)); };
    EXPECT_EQ(text(462), "*.KEY");
    for (const model::EntryKind& kind : model::kEntryKinds)
        EXPECT_EQ(text(kind.message)[0], kind.letter);
    for (int n = 1; n <= 107; ++n) {
        // Pads to three digits: for n = 7, message 557 must begin with "007 ", and for 107,
        // message 657 with "107 ".
        const std::string number = std::string(n < 10    ? "00"
                                               : n < 100 ? "0"
                                                         : "") +
                                   std::to_string(n);
        EXPECT_EQ(text(550 + n).substr(0, 4), number + " ") << n;
    }
    // Item texts begin with their 12-character code part: code, separator, key name.
    for (int n : {455, 456, 457, 458, 512, 493, 459, 466, 467, 468, 469, 470, 475, 476, 477,
                  478, 479, 480, 481, 482, 483, 484, 499, 513, 524, 525, 526, 527, 528, 529}) {
        // Twelve characters of code part and at least one of text; stopping here also keeps the
        // indexing below within the string. In "KF|F1       Key file" the bar is at 2, the last
        // blank at 11 and the text begins at 12.
        ASSERT_GE(text(n).size(), 13u) << n;
        EXPECT_EQ(text(n)[2], '|') << n;
        EXPECT_EQ(text(n)[11], ' ') << n;
    }
    // The check mark of the flag line and of the two marks.
    for (int n : {512, 524, 525}) EXPECT_NE(text(n).find('\xfb'), std::string::npos) << n;
    // What the message line shows is cut at 49 characters.
    for (int n : {454, 465, 473, 520, 669, 670, 671, 672, 673}) EXPECT_LE(text(n).size(), 49u) << n;
}

TEST(DemoMessages, ColourSettingsGiveNineteenAttributes) {
    Lookup lookup(std::string(KEYEDIT_DEMO_DIR) + "/LANGUAGE/");
    for (const int mode : {3, 7}) {
        lookup.term.screen().setVideoMode(mode);
        // Loaded anew after the mode is set, so that each round checks the colours given for its
        // own mode.
        screen::LoadColourSettings(lookup.s);
        // Positions count from 1, so element 0 is not looked at.
        for (int position = 1; position <= screen::kColourCount; ++position)
            EXPECT_NE(lookup.s.colours[position], 0) << "mode " << mode << " position " << position;
        // The bar stands out from normal text; the last two differ, so none was repeated to
        // fill missing numbers.
        EXPECT_NE(lookup.s.colours[screen::BarText], lookup.s.colours[screen::NormalText]);
        EXPECT_NE(lookup.s.colours[screen::StatusLineText], lookup.s.colours[screen::AccentText]);
    }
}

}  // namespace
