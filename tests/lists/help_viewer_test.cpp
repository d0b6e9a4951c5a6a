#include "lists/help_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/help_file.h"
#include "screen/cell_picture.h"
#include "screen/key_label_messages.h"
#include "screen/message_file.h"
#include "screen/messages.h"
#include "screen/mouse.h"
#include "screen/title_screen.h"
#include "support/test_support.h"

namespace {

namespace scan = platform::scan;
using lists::HelpList;

// One 53-byte record: the length byte (the text's length unless given) and 52 characters.
std::string Record(const std::string& text, int lengthByte = -1) {
    std::string record(
        1, static_cast<char>(lengthByte < 0 ? static_cast<int>(text.size()) : lengthByte));
    record += text.substr(0, 52);
    record.resize(model::kHelpRecordSize, ' ');
    return record;
}

std::string Records(const std::vector<std::string>& texts) {
    std::string bytes;
    for (const std::string& text : texts) bytes += Record(text);
    return bytes;
}

std::string Line(const std::string& text) {
    std::string line = text;
    line.resize(50, ' ');
    return line;
}

// A standard message file with the texts 4 to 7 of the viewer (terminator "~").
void WriteStandardMessages(const testsupport::TempDir& dir,
                           const std::string& caption = "Esc: close") {
    const std::vector<std::string> texts = {"",       "",      "",           "No help file ",
                                            " here.", caption, "No help on "};
    std::string bytes;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string record = (i == 0 ? "~" : " ") + texts[i] + "~";
        record.resize(model::kMessageRecordSize, ' ');
        bytes += record;
    }
    testsupport::WriteFile(dir / "STANDARD.MSG", bytes);
}

// A scripted terminal that keeps a picture of the visible page each time a key is read, so that
// a test sees the help window while it is open.
class SnapshotTerminal : public platform::ScriptedTerminal {
public:
    using Page = std::vector<uint8_t>;
    std::vector<Page> pages;
    uint8_t readKey() override {
        const uint8_t* m = screen().memory();
        pages.emplace_back(m, m + 4000);
        return ScriptedTerminal::readKey();
    }
};

struct HelpFixture {
    SnapshotTerminal term;
    ProgramValues values;
    screen::ScreenLib s{term, values};
    testsupport::TempDir dir;
    HelpList h;

    HelpFixture() {
        screen::InitScreenLibrary(s);
        screentest::SetTestColours(s);
        for (int r = 1; r <= platform::kScreenRows; ++r)
            for (int c = 1; c <= platform::kScreenColumns; ++c) screen::PutCell(s, '.', 0, c, r);
        screen::SetTextAttr(s, s.colours[screen::NormalText]);
        values.helpBaseName = "ANWENDER";
        values.helpDirectory = dir.dos();
        screen::SetStandardMessageDirectory(s, dir.dos());
        WriteStandardMessages(dir);
        screen::MouseInit(s, true);
    }
    const platform::PcScreen& pc() const { return term.screen(); }
    std::vector<uint8_t> page() const {
        const uint8_t* m = term.screen().memory();
        return {m, m + 4000};
    }
    void writeHelp(const std::string& bytes) {
        testsupport::WriteFile(dir / "ANWENDER.hlp", bytes);
    }
    std::string messageLine() const { return screentest::CharRow(pc(), 25, 1, 50); }
    bool alarmed() const { return !term.tones.empty(); }

    // Row `row` (screen), columns left to right, of the page as it was when key read k came.
    std::string shotRow(std::size_t k, int row, int left = 28, int right = 77) const {
        std::string text;
        for (int c = left; c <= right; ++c)
            text += screentest::Glyph(term.pages.at(k)[((row - 1) * 80 + c - 1) * 2]);
        return text;
    }
    uint8_t shotAttr(std::size_t k, int column, int row) const {
        return term.pages.at(k)[((row - 1) * 80 + column - 1) * 2 + 1];
    }
    // The help list row (1 to 19) that carries the bar in picture k; 0 when none.
    int shotBarRow(std::size_t k) const {
        int found = 0;
        for (int r = 1; r <= 19; ++r)
            if (shotAttr(k, 28, 3 + r) == 0x3F) found = r;
        return found;
    }
};

// Two topics: ANWENDERA.1 (records 4 to 5, counted from 1) and ANWENDERB.2 (record 7); record 6
// lies between them and is never shown.
std::string TwoTopics() {
    return Records({"ANWENDERA.1 4 ", "ANWENDERB.2 7 ", "@#@ 9 ", "First line of A",
                    "Second line of A", "between the topics", "Only line of B", "after B"});
}

TEST(TopicKey, NameFirstAndNumberFirst) {
    EXPECT_EQ(lists::TopicKey("ANWENDER", "ABC", 12, true), "ANWENDERABC.12");
    EXPECT_EQ(lists::TopicKey("ANWENDER", "3", 12, false), "ANWENDER12.3");
    EXPECT_EQ(lists::TopicKey("ANWENDER", "-T0", 0, true), "ANWENDER-T0.0");
    EXPECT_EQ(lists::TopicKey("ANWENDER", "-I", -4, true), "ANWENDER-I.-4");
}

TEST(ShowHelp, WindowPictureAndTheScreenRestored) {
    HelpFixture x;
    x.writeHelp(TwoTopics());
    x.term.screen().setWindow(5, 6, 40, 12);
    const std::vector<uint8_t> before = x.page();
    x.term.key(27);
    lists::ShowHelp(x.s, x.h, "A", 1, true);

    ASSERT_EQ(x.term.pages.size(), 1u);
    using Picture = std::vector<std::string>;
    Picture rows;
    for (int r = 2; r <= 24; ++r) rows.push_back(x.shotRow(0, r, 26, 80));
    const std::string blank50(50, ' ');
    EXPECT_EQ(rows[0], std::string(55, '.'));
    EXPECT_EQ(rows[1], ".█▀▀▀ ANWENDER : ANWENDERA.1 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█..");
    EXPECT_EQ(rows[2], ".█" + Line("First line of A") + "█..");
    EXPECT_EQ(rows[3], ".█" + Line("Second line of A") + "█..");
    for (int r = 4; r <= 20; ++r) EXPECT_EQ(rows[r], ".█" + blank50 + "█..") << r;
    std::string bottom = ".█";
    for (int c = 28; c < 64; ++c) bottom += "▄";
    bottom += "Esc: close";
    for (int c = 74; c < 78; ++c) bottom += "▄";
    EXPECT_EQ(rows[21], bottom + "█..");
    EXPECT_EQ(rows[22], std::string(55, '.'));
    // Colours: frame 0x7B, lines 0x70, the bar 0x3F on line 1, the shadow.
    EXPECT_EQ(x.shotAttr(0, 27, 3), 0x7B);
    EXPECT_EQ(x.shotAttr(0, 40, 3), 0x7B);
    EXPECT_EQ(x.shotAttr(0, 28, 4), 0x3F);
    EXPECT_EQ(x.shotAttr(0, 77, 4), 0x3F);
    EXPECT_EQ(x.shotAttr(0, 78, 4), 0x7B);
    EXPECT_EQ(x.shotAttr(0, 28, 5), 0x70);
    EXPECT_EQ(x.shotAttr(0, 28, 6), 0x7B);  // rows below the topic: blanks in the window's colour
    EXPECT_EQ(x.shotAttr(0, 79, 10), 8);
    EXPECT_EQ(x.shotAttr(0, 50, 24), 8);

    EXPECT_EQ(x.page(), before);
    EXPECT_EQ(x.pc().window(), (platform::TextWindow{5, 6, 40, 12}));
    EXPECT_EQ(x.pc().textAttr, x.s.colours[screen::NormalText]);
    EXPECT_EQ(x.term.mouseHides, 1);
    EXPECT_EQ(x.term.mouseShows, 1);
    EXPECT_FALSE(x.alarmed());
    EXPECT_EQ(x.h.lines.count(), 0);
}

// The caption and the title are cut where they would run past the window's edge: a caption
// reaching the last cell of the window's last row would scroll the whole window up.
TEST(ShowHelp, LongCaptionAndTitleAreCut) {
    HelpFixture x;
    WriteStandardMessages(x.dir, "Enter or Esc closes");
    const std::string name(38, 'N');
    x.writeHelp(Records({"ANWENDER" + name + ".1 3 ", "@#@ 5 ", "text", ""}));
    x.term.key(27);
    lists::ShowHelp(x.s, x.h, name, 1, true);
    ASSERT_EQ(x.term.pages.size(), 1u);
    EXPECT_EQ(x.shotRow(0, 3, 27, 78), "█▀▀▀ ANWENDER : ANWENDER" + std::string(27, 'N') + "█");
    std::string bottom = "█";
    for (int c = 28; c < 64; ++c) bottom += "▄";
    EXPECT_EQ(x.shotRow(0, 23, 27, 78), bottom + "Enter or Esc " + "▄█");
    EXPECT_EQ(x.shotRow(0, 4), Line("text"));
    EXPECT_EQ(x.shotRow(0, 24, 27, 27), ".");
}

// Which topic a help request shows: the index records are searched for the key in file order;
// a topic runs from its record number to the next index record's number.
TEST(ShowHelp, TopicLookups) {
    struct Case {
        const char* name;
        std::string file;
        std::string topic;
        int16_t number;
        bool nameFirst;
        std::vector<std::string> shown;  // the topic's first lines; none: no help, the message
        std::string key = "";            // the key the message names
    };
    const std::vector<Case> cases = {
        {"the last topic ends at the marker record's number",
         TwoTopics(),
         "B",
         2,
         true,
         {"Only line of B", ""}},
        {"a topic of the name and number the other way round is another topic",
         TwoTopics(),
         "2",
         0,
         false,
         {},
         "ANWENDER0.2"},
        {"number first",
         Records({"ANWENDER7.C 3 ", "@#@ 5 ", "topic 7.C", ""}),
         "C",
         7,
         false,
         {"topic 7.C", ""}},
        {"a key inside a longer key of an earlier record matches it",
         Records(
             {"ANWENDERX.12 4 ", "ANWENDERX.1 6 ", "@#@ 8 ", "topic X.12", "", "topic X.1", ""}),
         "X",
         1,
         true,
         {"topic X.12", ""}},
        // The key stands in the marker record; its number and the next record's give the range.
        {"the marker record is tested for the key",
         Records({"@#@ 4 ANWENDERM.1", " 6 ", "", "marker topic", ""}),
         "M",
         1,
         true,
         {"marker topic", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpFixture x;
        x.writeHelp(c.file);
        x.term.key(27);
        lists::ShowHelp(x.s, x.h, c.topic, c.number, c.nameFirst);
        if (c.shown.empty()) {
            EXPECT_TRUE(x.alarmed());
            EXPECT_EQ(x.messageLine(), Line(" No help on " + c.key + "."));
            EXPECT_TRUE(x.term.pages.empty());
            continue;
        }
        EXPECT_FALSE(x.alarmed());
        ASSERT_EQ(x.term.pages.size(), 1u);
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(x.shotRow(0, 4 + static_cast<int>(i)), Line(c.shown[i])) << i;
    }
}

TEST(ShowHelp, TextRecordsGiveFiftyCharactersWhateverTheirLengthByte) {
    HelpFixture x;
    // 50 shown characters with two control characters, then characters 51 and 52.
    const std::string text =
        "ab\x01"
        "cd\x1f" +
        std::string(43, 'x') + "Z" + "NO";
    std::string bytes = Records({"ANWENDERS.1 3 ", "@#@ 5 "});
    bytes += Record(text, 5);
    x.writeHelp(bytes);
    x.term.key(27);
    lists::ShowHelp(x.s, x.h, "S", 1, true);
    ASSERT_EQ(x.term.pages.size(), 1u);
    EXPECT_EQ(x.shotRow(0, 4), "ab cd " + std::string(43, 'x') + "Z");
    EXPECT_EQ(x.shotRow(0, 5), std::string(50, ' '));
}

TEST(ShowHelp, OneLineTopicKeysThatDoNothingAndKeysThatDoNotClose) {
    HelpFixture x;
    x.writeHelp(TwoTopics());
    // Down, PgDn, PgUp, Up, Tab, a plain key and an F key: the viewer stays; Enter closes it and
    // the "y" behind it is left for the caller.
    x.term.extended(scan::Down).extended(scan::PgDn).extended(scan::PgUp).extended(scan::Up);
    x.term.key(9).key('q').extended(scan::F1).key(13).key('y');
    lists::ShowHelp(x.s, x.h, "B", 2, true);
    const std::size_t last = x.term.pages.size() - 1;
    EXPECT_EQ(x.shotRow(last, 4), Line("Only line of B"));
    EXPECT_EQ(x.shotBarRow(last), 1);
    EXPECT_EQ(x.term.readKey(), 'y');
    EXPECT_TRUE(x.term.scriptDone());
}

TEST(ShowHelp, RightButtonCloses) {
    HelpFixture x;
    x.writeHelp(TwoTopics());
    x.term.mouse(platform::kRightButton, 60, 10)
        .mouse(platform::kRightButton | platform::kLeftButton, 60, 10)
        .mouse(0, 60, 10)
        .key('y');
    lists::ShowHelp(x.s, x.h, "B", 2, true);
    EXPECT_EQ(x.term.readKey(), 'y');
    // The left button does nothing.
    x.term.click(40, 5).key(27).key('z');
    lists::ShowHelp(x.s, x.h, "B", 2, true);
    EXPECT_EQ(x.term.readKey(), 'z');
}

// The viewer's key-label bar while it is open, and a click on its label closes it as the key
// does; a click on row 24 outside the label does nothing. Closed, the bar and its labels are the
// caller's again.
TEST(ShowHelp, KeyLabelsWhileOpenAndAClickOnTheLabel) {
    HelpFixture x;
    x.writeHelp(TwoTopics());
    screentest::WriteMessageFile(x.dir / "UTILS.MSG", {{700, "Back"}, {702, "Close"}});
    screen::SetMessageFile(x.s, x.dir.dos() + "UTILS.MSG");
    screen::ShowKeyLabelMessages(x.s, {{700, 13}});  // the form's bar under the viewer
    const std::vector<uint8_t> before = x.page();
    x.term.click(3, 24).click(60, 24).key('x').click(76, 24).key('y');
    lists::ShowHelp(x.s, x.h, "A", 1, true);
    ASSERT_EQ(x.term.pages.size(), 1u);  // the one plain key: the clicks before it did nothing
    EXPECT_EQ(x.shotRow(0, 24, 1, 80), std::string(72, ' ') + "│ Close ");
    // The frame's shadow falls on the filled bar as on an empty one.
    for (int c = 28; c <= 79; ++c) EXPECT_EQ(x.shotAttr(0, c, 24), 8) << c;
    EXPECT_EQ(x.term.readKey(), 'y');
    EXPECT_EQ(x.page(), before);
    EXPECT_EQ(screen::KeyLabelAt(x.s, 3), 13);
    EXPECT_EQ(screen::KeyLabelAt(x.s, 76), std::nullopt);
}

TEST(ShowHelp, MissingHelpFile) {
    HelpFixture x;
    lists::ShowHelp(x.s, x.h, "A", 1, true);
    EXPECT_TRUE(x.alarmed());
    EXPECT_EQ(x.messageLine(), " No help file ANWENDER here." + std::string(22, ' '));
    EXPECT_EQ(x.term.mouseHides, 0);
    EXPECT_EQ(x.term.mouseShows, 0);
}

// Damaged files and an empty topic: a message and the alarm, no window, no wait.
TEST(ShowHelp, DamagedFilesAndEmptyTopicsAreAnsweredWithAMessage) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"index without a marker", Records({"ANWENDERQ.2 3 ", "ANWENDERQ.3 4 "})},
        {"empty file", ""},
        {"key in the last record, no record after it", Records({"ANWENDERQ.1 2 "})},
        {"range past the end", Records({"ANWENDERQ.1 3 ", "@#@ 9 ", "one", "two"})},
        {"empty topic", Records({"ANWENDERQ.1 3 ", "@#@ 4 ", "", ""})},
        {"start number missing", Records({"ANWENDERQ.1", "@#@ 4 ", "", ""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpFixture x;
        x.writeHelp(c.bytes);
        const std::vector<uint8_t> before = x.page();
        x.term.key('y');
        lists::ShowHelp(x.s, x.h, "Q", 1, true);
        EXPECT_TRUE(x.alarmed());
        EXPECT_EQ(x.messageLine(), " No help on ANWENDERQ.1." + std::string(26, ' '));
        std::vector<uint8_t> after = x.page();
        std::copy(before.begin() + 24 * 160, before.end(), after.begin() + 24 * 160);
        EXPECT_EQ(after, before);  // only the message line changed
        EXPECT_EQ(x.term.readKey(), 'y');
        EXPECT_EQ(x.term.mouseHides, x.term.mouseShows);
    }
}

// The help list itself -----------------------------------------------------------------------

struct ListFixture : HelpFixture {
    explicit ListFixture(int n) {
        lists::HelpListOpen(h, 28, 4, 78, 23);
        for (int i = 1; i <= n; ++i) lists::HelpListAdd(h, "Help line " + std::to_string(i));
    }
    // Runs until Enter; the line under the bar.
    int run() {
        const lists::ListAnswer answer = lists::HelpListRun(s, h);
        EXPECT_EQ(answer.key, lists::ListKey::Enter);
        EXPECT_EQ(answer.text, "Help line " + std::to_string(answer.line));
        return answer.line;
    }
    std::string row(int r) const {
        std::string text = screentest::CharRow(pc(), 3 + r, 28, 77);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    int barRow() const {
        int found = 0;
        for (int r = 1; r <= 19; ++r)
            if (pc().attrAt(28, 3 + r) == 0x3F) found = r;
        return found;
    }
};

TEST(HelpListRun, Moves) {
    struct Case {
        const char* name;
        int lines;
        std::vector<uint8_t> scanCodes;
        int line;
        int topLine;
        int barRow;
    };
    const std::vector<uint8_t> nineDown(9, scan::Down);
    auto plus = [](std::vector<uint8_t> a, std::initializer_list<uint8_t> b) {
        a.insert(a.end(), b);
        return a;
    };
    const std::vector<Case> cases = {
        {"PgDn onto a short last page puts the bar on the last line", 25,
         plus(nineDown, {scan::PgDn}), 25, 20, 6},
        {"PgDn keeps the bar row", 45, plus(nineDown, {scan::PgDn}), 29, 20, 10},
        {"PgDn then PgUp shows the former page", 45, plus(nineDown, {scan::PgDn, scan::PgUp}), 10,
         1, 10},
        {"PgDn on the last page does nothing", 25, {scan::PgDn, scan::PgDn}, 20, 20, 1},
        {"Down at the end of a short list does nothing",
         3,
         {scan::Down, scan::Down, scan::Down, scan::Down},
         3,
         1,
         3},
        {"Down in the last row scrolls by one", 21, std::vector<uint8_t>(20, scan::Down), 21, 3,
         19},
        {"Up in the first row scrolls by one",
         45,
         {scan::PgDn, scan::Down, scan::Up, scan::Up, scan::Up},
         18,
         18,
         1},
        {"Up on the first line does nothing", 5, {scan::Up}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture x(c.lines);
        for (const uint8_t code : c.scanCodes) x.term.extended(code);
        x.term.key(13);
        EXPECT_EQ(x.run(), c.line);
        EXPECT_EQ(x.row(1), "Help line " + std::to_string(c.topLine));
        EXPECT_EQ(x.barRow(), c.barRow);
        EXPECT_EQ(x.h.topLine, c.topLine);
        const int shown = std::min(c.lines - c.topLine + 1, 19);
        EXPECT_EQ(x.row(shown), "Help line " + std::to_string(c.topLine + shown - 1));
        if (shown < 19) {
            EXPECT_EQ(x.row(shown + 1), "");
        }
    }
}

TEST(HelpListRun, UpAfterScrollingKeepsTheBottomLine) {
    ListFixture x(21);
    for (int i = 0; i < 19; ++i) x.term.extended(scan::Down);  // scrolled by one: lines 2 to 20
    x.term.extended(scan::PgUp);                               // back to line 1
    for (int i = 0; i < 19; ++i) x.term.extended(scan::Down);
    x.term.extended(scan::Down).key(13);  // the bar goes down to line 21
    EXPECT_EQ(x.run(), 21);
    EXPECT_EQ(x.row(1), "Help line 3");
    EXPECT_EQ(x.row(19), "Help line 21");
}

TEST(HelpListRun, SidewaysWithoutALimit) {
    ListFixture x(2);
    lists::HelpListAdd(x.h, std::string(10, 'a') + "0123456789" + "tail");
    x.term.extended(scan::Right).extended(scan::Right).key(13);
    constexpr lists::ListStart kAgain = lists::ListStart::WhereItWas;
    EXPECT_EQ(lists::HelpListRun(x.s, x.h).key, lists::ListKey::Enter);
    EXPECT_EQ(x.row(1), "");
    EXPECT_EQ(x.row(3), "tail");
    EXPECT_EQ(x.barRow(), 1);
    x.term.extended(scan::Right).extended(scan::Right).extended(scan::Right).key(13);
    lists::HelpListRun(x.s, x.h, kAgain);
    EXPECT_EQ(x.row(3), "");
    x.term.extended(scan::Left).extended(scan::Left).extended(scan::Left).extended(scan::Left);
    x.term.extended(scan::Left).extended(scan::Left).extended(scan::Left).key(13);
    lists::HelpListRun(x.s, x.h, kAgain);
    EXPECT_EQ(x.row(1), "Help line 1");
    EXPECT_EQ(x.h.columnOffset, 1);
}

TEST(HelpListRun, ResultsAndAnEmptyList) {
    ListFixture x(3);
    x.term.extended(scan::Down).key(9);
    const lists::ListAnswer tab = lists::HelpListRun(x.s, x.h);
    EXPECT_EQ(tab.key, lists::ListKey::Tab);
    EXPECT_EQ(tab.line, 2);
    EXPECT_EQ(tab.text, "Help line 2");
    constexpr lists::ListStart kAgain = lists::ListStart::WhereItWas;
    x.term.key('x');
    EXPECT_EQ(lists::HelpListRun(x.s, x.h, kAgain).key, lists::ListKey::Other);
    x.term.key(27);
    EXPECT_EQ(lists::HelpListRun(x.s, x.h, kAgain).key, lists::ListKey::Esc);
    EXPECT_EQ(x.barRow(), 2);  // resumed runs keep the place

    lists::HelpListClose(x.h);
    lists::HelpListOpen(x.h, 28, 4, 78, 23);
    const lists::ListAnswer empty = lists::HelpListRun(x.s, x.h);
    EXPECT_EQ(empty.key, lists::ListKey::Tab);
    EXPECT_EQ(empty.line, 0);
}

// Type-ahead in the help list: each typed character ends a run with 0, as any plain key does,
// and the viewer runs the list again; the bar has moved to the line found.
TEST(HelpListRun, TypeAheadMovesTheBarAndThePlainKeyResultStays) {
    ListFixture x(40);
    lists::ListStart start = lists::ListStart::FirstLine;
    int line = 0;
    const auto runUntilEnter = [&](lists::ListStart& from, int& chosen) {
        int plainKeys = 0;
        lists::ListAnswer answer;
        while ((answer = lists::HelpListRun(x.s, x.h, from)).key == lists::ListKey::Other) {
            ++plainKeys;
            from = lists::ListStart::WhereItWas;
        }
        from = lists::ListStart::WhereItWas;
        EXPECT_EQ(answer.key, lists::ListKey::Enter);
        EXPECT_EQ(answer.text, "Help line " + std::to_string(answer.line));
        chosen = answer.line;
        return plainKeys;
    };
    x.term.type("help line 35").key(13);
    EXPECT_EQ(runUntilEnter(start, line), 12);
    EXPECT_EQ(line, 35);
    EXPECT_EQ(x.row(1), "Help line 22");  // the last full page
    EXPECT_EQ(x.barRow(), 14);

    // A new search after a pause begins after the current line, and wraps round to the start.
    x.term.pause(1001).type("H").key(13);
    runUntilEnter(start, line);
    EXPECT_EQ(line, 36);
    x.term.pause(1001).type("help line 1").key(13);
    runUntilEnter(start, line);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(x.row(1), "Help line 1");
    EXPECT_EQ(x.barRow(), 1);
}

TEST(HelpListAdd, ExpandsTabsLikeThePickList) {
    ListFixture x(0);
    lists::HelpListAdd(x.h, "1234567\tX\x02");
    EXPECT_EQ(x.h.lines.at(1), "1234567         X ");
}

}  // namespace
