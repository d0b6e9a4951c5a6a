// The line layout of key files and the group walk, on lines in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/key_file.h"
#include "support/test_support.h"

namespace model {
namespace {

// Both text fields are 80 columns wide, so a line with empty texts holds this twice, with a
// separator after each.
const std::string kBlanks80(80, ' ');

// The expected lines are spelled out as literals, so a shifted column in a builder cannot also
// shift the expectation. The layout is kind in column 1, mark in 2, code in 3-4, two fields of 8
// and two of 80, with a separator after the code and after each field.
TEST(KeyLine, FixedLinesAreTheLiteralLines) {
    EXPECT_EQ(FlagLine(), "R|  |        |        |" + kBlanks80 + "|" + kBlanks80 + "|");
    EXPECT_EQ(SeparatorLine(), "!|  |        |        |" + kBlanks80 + "|" + kBlanks80 + "|");
    EXPECT_EQ(GroupLine("07"), "*|07|        |        |" + kBlanks80 + "|" + kBlanks80 + "|");
    EXPECT_EQ(CodeLine(" A", "Prices"),
              "X| A|        |        |Prices" + std::string(74, ' ') + "|" + kBlanks80 + "|");
}

TEST(KeyLine, EntryLinePadsEveryFieldAndCutsLongValues) {
    EXPECT_EQ(EntryLine('C', '*', "03", "free", "LOGO1", "MAIN", "second"),
              "C*03|free    |LOGO1   |MAIN" + std::string(76, ' ') + "|second" +
                  std::string(74, ' ') + "|");
    // Four of the five values are cut to widths 2, 8, 8 and 80: "123" becomes "12". An uncut value
    // would push all later columns to the right, and readers go by column.
    const std::string line = EntryLine('A', '|', "123", "123456789", "ABCDEFGHI",
                                       std::string(90, 'm'), std::string(90, 's'));
    EXPECT_EQ(line,
              "A|12|12345678|ABCDEFGH|" + std::string(80, 'm') + "|" + std::string(80, 's') + "|");
}

TEST(KeyLine, EveryBuiltLineHas185CharactersAndItsSeparators) {
    struct Case {
        std::string line;
        bool marked;
    };
    const std::vector<Case> cases = {
        {FlagLine(), false},
        {SeparatorLine(), false},
        {GroupLine("99"), false},
        {CodeLine(" Z", std::string(70, 't')), false},
        {EntryLine('G', kSeparator, "", "", "", "05", ""), false},
        {EntryLine('K', kFirstMark, "20", "f", "l", "k", "s"), true},
        {EntryLine('P', kSecondMark, "01", "f", "l", "a,b", "s"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Fatal on a wrong length, because the loop below indexes up to position 184 of the line.
        ASSERT_EQ(c.line.size(), static_cast<size_t>(kKeyLineLength));
        for (int column : {5, 14, 23, 104, 185})
            EXPECT_EQ(c.line[column - 1], kSeparator) << column;
        // Column 2 is left out of the list above because it holds the separator only in a line
        // without a mark.
        EXPECT_EQ(c.line[1] == kSeparator, !c.marked);
    }
}

TEST(KeyLine, FieldsAreReadByColumnAndTextsAsTheirFirst70Characters) {
    // Values holding the separator character show that fields are not found by searching for it.
    const std::string main = "m|" + std::string(68, 'x') + "0123456789";
    // Each text fills its 80 columns exactly, but the readers return 70. The digits after column
    // 70 of the main text, and "|123456789" here, are stored in the line and must not come back.
    const std::string second = std::string(70, 'y') + "|123456789";
    const std::string line = EntryLine('L', '$', "12", "fr|e", "LO|GO", main, second);
    EXPECT_EQ(LineKind(line), 'L');
    EXPECT_EQ(CodeField(line), "12");
    // The padding is returned too: four characters come back as eight, so a comparison with the
    // bare value would fail.
    EXPECT_EQ(FreeField(line), "fr|e    ");
    EXPECT_EQ(LogoField(line), "LO|GO   ");
    EXPECT_EQ(MainText(line), main.substr(0, 70));
    EXPECT_EQ(SecondText(line), second.substr(0, 70));
    // The arguments are the first and last column, counted from 1 and both included; 2, 2 is the
    // single mark character.
    EXPECT_EQ(Columns(line, 2, 2), "$");
}

TEST(KeyLine, ShortLinesReadAsBlanksPastTheirEnd) {
    EXPECT_EQ(CodeField("*|5"), "5 ");
    EXPECT_EQ(FreeField("C|01|ab"), "ab      ");
    EXPECT_EQ(MainText("C|01|"), std::string(70, ' '));
    EXPECT_EQ(SecondText(""), std::string(70, ' '));
    EXPECT_EQ(LineKind(""), ' ');
}

TEST(KeyLine, GroupNumberOfReadsColumns3And4) {
    // 0 stands for "no number". A blank in column 4 differs from a line that ends before it: "5 "
    // gives 0, while "*|7" gives 7, although CodeField pads such a short line with a blank.
    const std::vector<std::pair<std::string, int>> cases = {
        {GroupLine("05"), 5},
        {GroupLine(" 5"), 5},
        {GroupLine("99"), 99},
        {GroupLine("  "), 0},
        {GroupLine("5 "), 0},
        {GroupLine("x1"), 0},
        {GroupLine("-5"), 0},
        {"*|7", 7},
        {"*|", 0},
        {"", 0},
        {SeparatorLine(), 0},
    };
    for (const auto& [line, number] : cases)
        EXPECT_EQ(GroupNumberOf(line), number) << line.substr(0, 5);
}

TEST(KeyLine, EntryLinesAreThoseNotStartingWithStarBangOrBlank) {
    // The first character alone decides. Flag and code lines therefore count as entries, and so
    // does a control character, which sorts below the blank; an empty line does not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"C|01|", true},  {"X| A|", true},  {"R|  |", true},  {"\x01", true},
        {"*|01|", false}, {"!|  |", false}, {" C|01", false}, {"", false},
    };
    for (const auto& [line, entry] : cases) EXPECT_EQ(IsEntryLine(line), entry) << line;
}

TEST(KeyFilePaths, TrailingBlanksOfTheNameAreNotPartOfTheFileName) {
    const std::string lang = "C:\\SUITE\\LANG\\";
    EXPECT_EQ(KeyFilePath(lang, "PRICES  "), "C:\\SUITE\\LANG\\PRICES.KEY");
    // Only trailing blanks go; one inside the name stays.
    EXPECT_EQ(KeyFilePath(lang, "A B"), "C:\\SUITE\\LANG\\A B.KEY");
    // The name depends on the directory alone, so all key files of one directory share a single
    // temporary file.
    EXPECT_EQ(TempFilePath(lang), "C:\\SUITE\\LANG\\$TMP$.KEY");
}

// ---- the group walk ----

using Step = GroupWalk::Step;

struct WalkedLine {
    std::string line;
    Step step;
    int counter;  // the entry counter after the line
};

// Feeds the lines to one walk in order, since the step for a line depends on the lines before it.
void ExpectWalk(int wantedGroup, const std::vector<WalkedLine>& lines, bool insideAtEnd) {
    GroupWalk walk(wantedGroup);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i].line.substr(0, 12));
        EXPECT_EQ(walk.visit(lines[i].line), lines[i].step);
        EXPECT_EQ(walk.entryCounter(), lines[i].counter);
    }
    EXPECT_EQ(walk.inside(), insideAtEnd);
}

const std::string kEntry = EntryLine('C', kSeparator, "01", "", "", "main", "");

// Blank-start and empty lines neither count nor end the group. The separator line reports
// EndOfEntries, and the group line "06" then makes the walk leave; the counter keeps its 3
// afterwards.
TEST(GroupWalk, FindsTheEntriesOfAGroupUpToTheNextSeparatorLine) {
    ExpectWalk(5,
               {
                   {FlagLine(), Step::Outside, 0},
                   {CodeLine(" A", "a"), Step::Outside, 0},
                   {SeparatorLine(), Step::Outside, 0},
                   {CodeLine(" B", "between separator and group line"), Step::Outside, 0},
                   {GroupLine(" 5"), Step::GroupLine, 0},
                   {kEntry, Step::Entry, 1},
                   {" blank-start line", Step::Other, 1},
                   {"", Step::Other, 1},
                   {CodeLine(" C", "inside a group"), Step::Entry, 2},
                   {FlagLine(), Step::Entry, 3},
                   {SeparatorLine(), Step::EndOfEntries, 3},
                   {GroupLine("06"), Step::Outside, 3},
                   {kEntry, Step::Outside, 3},
               },
               false);
}

// With no separator line after the last group, EndOfEntries never comes. A caller that acts on
// that step must also check inside() when the file ends.
TEST(GroupWalk, TheLastGroupEndsWithTheFileWhileInside) {
    ExpectWalk(6,
               {
                   {SeparatorLine(), Step::Outside, 0},
                   {GroupLine("05"), Step::Outside, 0},
                   {kEntry, Step::Outside, 0},
                   {SeparatorLine(), Step::Outside, 0},
                   {GroupLine("06"), Step::GroupLine, 0},
                   {kEntry, Step::Entry, 1},
               },
               true);
}

TEST(GroupWalk, TheCounterIsNotResetAtGroupLinesAndLeaveEndsTheGroup) {
    // Two group lines of one number (never written by the system): counting goes on.
    GroupWalk walk(3);
    EXPECT_EQ(walk.visit(GroupLine("03")), Step::GroupLine);
    EXPECT_EQ(walk.visit(kEntry), Step::Entry);
    EXPECT_EQ(walk.visit(GroupLine("03")), Step::GroupLine);
    EXPECT_EQ(walk.visit(kEntry), Step::Entry);
    EXPECT_EQ(walk.entryCounter(), 2);
    // Ends the group without any line being read: the next entry is Outside and the count stays at
    // 2.
    walk.leave();
    EXPECT_FALSE(walk.inside());
    EXPECT_EQ(walk.visit(kEntry), Step::Outside);
    EXPECT_EQ(walk.entryCounter(), 2);
}

// ---- the groups and their entry counts ----

TEST(GroupsWithEntryCounts, EveryGroupLineInFileOrderWithTheEntriesThatTheWalkFinds) {
    const std::vector<std::string> lines = {
        FlagLine(),
        CodeLine(" A", "before any group"),
        kEntry,  // an entry line before the first group line belongs to none
        SeparatorLine(),
        GroupLine("05"),
        kEntry,
        " blank-start line",
        "",
        CodeLine(" C", "inside a group"),
        SeparatorLine(),
        GroupLine(" 7"),
        SeparatorLine(),
        GroupLine("10"),
        kEntry,
        kEntry,
        SeparatorLine(),
        kEntry,  // after the separator, before the next group line: the walk still counts it
    };
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "AB.KEY").string();
    std::string text;
    // The reader must strip the whole line end. A carriage return left on the empty line would
    // make it start with neither star, bang nor blank, and group 05 would count 3 entries instead
    // of 2.
    for (const std::string& line : lines) text += line + "\r\n";
    testsupport::WriteFile(path, text);

    const std::vector<GroupEntries> groups = GroupsWithEntryCounts(path);
    // Group 05 has its entry line and the code line, 2. Group 7 has none but is still listed, with
    // its code as written, " 7", beside the parsed number. Group 10 has two entries plus the one
    // after its separator line, 3.
    EXPECT_EQ(groups, (std::vector<GroupEntries>{{"05", 5, 2}, {" 7", 7, 0}, {"10", 10, 3}}));
    // The same counts as a walk over the file for each group, which the entry list makes.
    for (const GroupEntries& group : groups) {
        // leave() is not called at EndOfEntries, so the walk for group 10 stays inside past the
        // separator line and reaches 3 as well.
        GroupWalk walk(group.number);
        for (const std::string& line : lines) walk.visit(line);
        EXPECT_EQ(walk.entryCounter(), group.entries) << group.code;
    }
}

TEST(GroupsWithEntryCounts, AFileWithoutGroupsOrThatCannotBeOpenedHasNone) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "AB.KEY").string();
    // The file does not exist yet, so this is the failed open; the result looks the same as for a
    // file without groups.
    EXPECT_TRUE(GroupsWithEntryCounts(path).empty());
    testsupport::WriteFile(path, FlagLine() + "\r\n" + kEntry + "\r\n");
    EXPECT_TRUE(GroupsWithEntryCounts(path).empty());
}

}  // namespace
}  // namespace model
