#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "keyfile/menu_forms.h"
#include "lists/help_viewer.h"
#include "platform/terminal/scripted_terminal.h"
#include "screen/mouse.h"
#include "screen/video.h"
#include "support/test_support.h"

namespace {

const std::string kHlpc = std::string(KEYEDIT_TOOLS_DIR) + "/hlpc";

// Returns the raw status of std::system, not the exit code: 0 is success, but exit code 1 arrives
// as 256. Messages are thrown away, so tests that look at them build their own command.
int Hlpc(const std::string& command, const std::filesystem::path& from,
         const std::filesystem::path& to) {
    const std::string line =
        "'" + kHlpc + "' " + command + " '" + from.string() + "' '" + to.string() + "' 2>/dev/null";
    return std::system(line.c_str());
}

// A canonical source: what decompile writes, so that it comes back unchanged.
const std::string kSource =
    "topic ANWENDER1.1 ANWENDER1.0\n"
    "|First line|\n"
    "|two trailing blanks  |\n"
    "||\n"
    "|" +
    std::string(50, 'w') +
    "|\n"
    "|back\\\\slash and \\x01 and \u03a3 \u2500\u221a|\n"
    "end\n"
    "\n"
    "topic ANWENDER-T0.0\n"
    "|only line|\n"
    "end\n";

// A record is a length byte and 52 bytes of text. The index comes first, one record per topic,
// closed by the "@#@" record; the text records follow.
TEST(Hlpc, RecordLayout) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "help.txt", kSource);
    ASSERT_EQ(Hlpc("compile", dir / "help.txt", dir / "out.hlp"), 0);
    const std::string bytes = testsupport::ReadFile(dir / "out.hlp");
    ASSERT_EQ(bytes.size() % 53, 0u);
    // k counts records from 0, while the numbers inside the index count from 1. The cast keeps a
    // length byte above 127 from turning into a huge count.
    const auto text = [&](int k) {
        return bytes.substr(static_cast<std::size_t>(k) * 53 + 1,
                            static_cast<unsigned char>(bytes[static_cast<std::size_t>(k) * 53]));
    };
    // The number stands between the topic's two keys. Two topics and the marker fill records 1 to
    // 3, so the first text is record 4. Its five lines end at 8, one further record closes the
    // topic, and the next topic starts at 10.
    EXPECT_EQ(text(0), "ANWENDER1.1 4 ANWENDER1.0");
    EXPECT_EQ(text(1), "ANWENDER-T0.0 10 ");
    // The marker's number is one past the end: the second topic takes records 10 and 11, so 12
    // follows and the file has 11 records.
    EXPECT_EQ(text(2), "@#@ 12 ");
    EXPECT_EQ(text(3), "First line");
    EXPECT_EQ(text(4), "two trailing blanks  ");
    EXPECT_EQ(text(5), "");
    // The doubled backslash of the source becomes one byte, \x01 becomes the byte 1, and the three
    // glyphs become their code page 437 bytes.
    EXPECT_EQ(text(7), "back\\slash and \x01 and \xE4 \xC4\xFB");
    EXPECT_EQ(text(9), "only line");
    EXPECT_EQ(bytes.size(), 11u * 53);
}

// Sources compile, and the files decompile to the canonical form.
struct RoundTrip {
    std::string name;
    std::string source, canonical;
};

class HlpcRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(HlpcRoundTrip, DecompilesToTheCanonicalSource) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "help.txt", GetParam().source);
    ASSERT_EQ(Hlpc("compile", dir / "help.txt", dir / "out.hlp"), 0);
    ASSERT_EQ(Hlpc("decompile", dir / "out.hlp", dir / "back.txt"), 0);
    EXPECT_EQ(testsupport::ReadFile(dir / "back.txt"), GetParam().canonical);
}

// Comments, blank lines and CR LF do not survive, as the compiled file has no place for them. An
// escape for a byte with a printable glyph comes back as the glyph, while the \x01 in kSource
// stays an escape.
INSTANTIATE_TEST_SUITE_P(
    Table, HlpcRoundTrip,
    ::testing::Values(RoundTrip{"Canonical", kSource, kSource},
                      RoundTrip{"CommentsAndCrLf",
                                "# comment\r\n\r\ntopic K.1\r\n|a|\r\nend\r\n# after\r\n",
                                "topic K.1\n|a|\nend\n"},
                      RoundTrip{"AnEscapedByteAsItsGlyph", "topic K.1\n|\\xE4\\xc4|\nend\n",
                                "topic K.1\n|\u03a3\u2500|\nend\n"}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Faulty sources are refused with the line they stand on, and no file is written. The decoder's
// own tests hold every kind of malformed UTF-8; one stands here.
struct Refusal {
    std::string name;
    std::string source;
    std::string error;  // a piece of the message
};

class HlpcRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(HlpcRefuses, WithTheLineAndNoFile) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "help.txt", GetParam().source);
    // Built here instead of by Hlpc, which discards the standard error that this test reads.
    const std::string line = "'" + kHlpc + "' compile '" + (dir / "help.txt").string() + "' '" +
                             (dir / "out.hlp").string() + "' 2>'" + (dir / "err").string() + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(line.c_str())), 1);
    const std::string errors = testsupport::ReadFile(dir / "err");
    // Searching for a piece leaves out the path before "help.txt", which changes with each
    // temporary directory.
    EXPECT_NE(errors.find(GetParam().error), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.hlp"));
}

// The limits are tested just past their edge. A line gets 51 characters where 50 fit. The keys of
// KeysOver52 have 30 and 20 characters, but their index record also holds the number 3 and two
// blanks, which makes 53.
INSTANTIATE_TEST_SUITE_P(
    Table, HlpcRefuses,
    ::testing::Values(
        Refusal{"MalformedUtf8",
                "topic K.1\n|fine|\n|a\xC0\xAF"
                "b|\nend\n",
                "help.txt:3: the text is not valid UTF-8: an overlong form"},
        Refusal{"NotInCodePage", "topic K.1\n|a\u20ac|\nend\n",
                "help.txt:2: character U+20AC has no place in code page 437"},
        Refusal{"LineTooLong", "topic K.1\n|" + std::string(51, 'x') + "|\nend\n",
                "help.txt:2: a line holds at most 50 characters"},
        Refusal{"NoLines", "topic K.1\nend\n", "help.txt:2: the topic has no lines"},
        Refusal{"NoEnd", "topic K.1\n|a|\n", "the last topic has no \"end\""},
        Refusal{"NoKey", "topic\n|a|\nend\n", "help.txt:1: a topic needs a key"},
        Refusal{"LineWithoutBars", "topic K.1\nplain\nend\n", "help.txt:2: a line between two"},
        // K.1 would find K.12 first.
        Refusal{"KeyInsideAnEarlierRecord", "topic K.12\n|a|\nend\ntopic K.1\n|b|\nend\n",
                "help.txt:4: key \"K.1\" occurs"},
        Refusal{"MarkerInAKey", "topic K@#@\n|a|\nend\n", "key \"K@#@\" is not valid"},
        Refusal{"UnknownEscape", "topic K.1\n|bad \\q escape|\nend\n",
                "a backslash must be followed by"},
        Refusal{"TextOutsideATopic", "text outside\n", "help.txt:1: \"topic\" expected"},
        Refusal{"KeysOver52",
                "topic " + std::string(30, 'A') + " " + std::string(20, 'B') + "\n|a|\nend\n",
                "the keys take more than 52 characters"}),
    [](const auto& testInfo) { return testInfo.param.name; });

// The single record is well formed: its length byte 6 matches "K.1 2 ". What it lacks is an "@#@"
// record to end the index.
TEST(Hlpc, DecompileRefusesAnIndexWithoutMarker) {
    testsupport::TempDir dir;
    std::string record(1, '\x06');
    record += "K.1 2 ";
    record.resize(53, ' ');
    testsupport::WriteFile(dir / "bad.hlp", record);
    EXPECT_NE(Hlpc("decompile", dir / "bad.hlp", dir / "back.txt"), 0);
}

// Shows help through a scripted terminal and keeps the help window's first text row as it
// stood when the closing key was read.
class SnapshotTerminal : public platform::ScriptedTerminal {
public:
    std::string firstRow;
    uint8_t readKey() override {
        // Taken before the key is handed over, because the viewer may clear its window once it has
        // it. The 50 columns from 27 on are the width of the longest help line.
        firstRow = rowText(4).substr(27, 50);
        return ScriptedTerminal::readKey();
    }
};

struct Viewer {
    // The terminal and the values must be declared before s, which is built from them; members are
    // constructed in the order of declaration.
    SnapshotTerminal term;
    ProgramValues values;
    screen::ScreenLib s{term, values};
    lists::HelpList h;

    explicit Viewer(const testsupport::TempDir& dir) {
        screen::InitScreenLibrary(s);
        values.helpBaseName = "ANWENDER";
        values.helpDirectory = dir.dos();
        screen::MouseInit(s, false);
    }
    // The first line of the topic, or "" when the viewer sounded the alarm instead.
    std::string show(const std::string& name, int16_t number, bool nameFirst) {
        // Tones and text of an earlier call would otherwise be taken for this one's result.
        term.tones.clear();
        term.firstRow.clear();
        // The Esc is queued before the call, since ShowHelp does not return to let the test press
        // a key.
        term.key(27);
        // nameFirst sets the order within the key: "1" with number 1 and false finds ANWENDER1.1,
        // while "-T0" with 0 and true finds ANWENDER-T0.0.
        lists::ShowHelp(s, h, name, number, nameFirst);
        if (!term.tones.empty()) {
            // Left in the queue, this Esc would still be there for the next call.
            term.readKey();  // the Esc that nobody took
            return "";
        }
        return term.firstRow;
    }
};

TEST(Hlpc, TheViewerFindsCompiledTopics) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "help.txt", kSource);
    ASSERT_EQ(Hlpc("compile", dir / "help.txt", dir / "ANWENDER.hlp"), 0);
    Viewer v(dir);
    // The row comes back padded with blanks to 50 characters: 10 of text and 40 blanks.
    EXPECT_EQ(v.show("1", 1, false), "First line" + std::string(40, ' '));
    EXPECT_EQ(v.show("0", 1, false), "First line" + std::string(40, ' '));  // second key
    EXPECT_EQ(v.show("-T0", 0, true), "only line" + std::string(41, ' '));
    EXPECT_EQ(v.show("2", 1, false), "");
}

// Every topic that the program asks for is in the demo help, and none is blank at its start.
TEST(Hlpc, TheDemoHelpHasATopicForEveryItemPromptAndMarker) {
    // Found relative to this source file, so the test needs the source tree where it was compiled.
    const std::filesystem::path source =
        std::filesystem::path(__FILE__).parent_path() / "../../demo/language/ANWENDER.help.txt";
    testsupport::TempDir dir;
    ASSERT_EQ(Hlpc("compile", source, dir / "ANWENDER.hlp"), 0);
    Viewer v(dir);
    for (const screen::MenuForm& form : keyfile::kMenuForms) {
        for (const char item : form.helpTopics()) {
            SCOPED_TRACE(std::to_string(form.helpNumber) + "." + item);
            // find_first_not_of gives npos for an empty text as well as for blanks, so this one
            // check catches both a missing topic and a blank first line.
            EXPECT_NE(v.show(std::string(1, item), form.helpNumber, false).find_first_not_of(' '),
                      std::string::npos);
        }
        SCOPED_TRACE("-I." + std::to_string(form.helpNumber));
        EXPECT_NE(v.show("-I", form.helpNumber, true).find_first_not_of(' '), std::string::npos);
    }
    EXPECT_NE(v.show("-T0", 0, true).find_first_not_of(' '), std::string::npos);
    EXPECT_NE(v.show("-I", 0, true).find_first_not_of(' '), std::string::npos);
}

}  // namespace
