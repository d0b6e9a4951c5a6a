// The entry editor: choosing, inserting, changing and deleting the entries of a group on the
// scripted terminal and real key files.
#include "keyfile/entry_editor.h"

#include "key_file_screens_fixture.h"
#include "keyfile/entry_operations.h"
#include "model/key_file.h"

namespace keyfile::testing {
namespace {

constexpr uint8_t kShiftF1 = 84;
constexpr int kPreviewRow = 21;

std::string Entry(const std::string& free, char kind = 'E', const std::string& mainText = "") {
    return EntryLine(kind, kSeparator, "01", free, "", mainText, "text " + free);
}
const std::string kSep = SeparatorLine();
const std::string kBlankStart = " a blank-start line";

using Lines = std::vector<std::string>;

// Lines of group 07 with the entries E1 to En.
std::vector<std::string> Group7(int n) {
    std::vector<std::string> lines = {kSep, GroupLine("07")};
    for (int i = 1; i <= n; ++i) lines.push_back(Entry("E" + std::to_string(i)));
    return lines;
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const std::vector<std::string> kGroup9 = {kSep, GroupLine("09"), Entry("N1")};

class EntryEditorTest : public EntryScreens {
protected:
    void item(int n) { term.extended(F(n)); }
    void leave() { term.extended(kShiftF1); }
    // Item 1 and the n-th line of the entry list.
    void chooseLine(int n) {
        item(1);
        for (int i = 1; i < n; ++i) term.extended(kDown);
        term.key(kEnter);
    }
    // Mode 1: item 1, the new-entry line and a typed number.
    void newEntryNumber(const std::string& number) {
        chooseLine(1);
        term.type(number).key(kEnter);
    }
    // Item 2 and the kind of the n-th row of the kind table.
    void chooseKind(int n) {
        item(2);
        for (int i = 1; i < n; ++i) term.extended(kDown);
        term.key(kEnter);
    }
    void typeInto(int itemNumber, const std::string& value) {
        item(itemNumber);
        term.type(value).key(kEnter);
    }
    void run(int mode) {
        leave();
        EntryEditor(app, mode);
        EXPECT_TRUE(term.scriptDone());
    }
    std::string preview() const { return term.rowText(kPreviewRow); }
};

const std::string kNewLine = EntryLine('E', kSeparator, "  ", "", "", "", "new");

struct PlacementCase {
    std::vector<std::string> before, after;
};

TEST_F(EntryEditorTest, Mode1NumberBeyondTheGroupMakesTheNewLineItsLastEntry) {
    const std::vector<PlacementCase> cases = {
        {Group7(3) + kGroup9, Group7(3) + Lines{kNewLine} + kGroup9},
        {kGroup9 + Group7(3), kGroup9 + Group7(3) + Lines{kNewLine}},
        // The next group's line with no separator line before it ends the group as well.
        {Group7(3) + Lines{GroupLine("08"), Entry("N1")},
         Group7(3) + Lines{kNewLine, GroupLine("08"), Entry("N1")}},
    };
    for (const PlacementCase& c : cases) {
        writeKeyFile("AB", c.before);
        newEntryNumber("10");
        chooseKind(3);  // E
        typeInto(9, "new");
        item(10);
        run(kInsertMode);
        EXPECT_EQ(keyFileText("AB"), Dos(c.after));
        EXPECT_FALSE(alarmed());
    }
}

TEST_F(EntryEditorTest, Mode1ExistingEntryInsertsBeforeItAndAgainOnEachStore) {
    writeKeyFile("AB", Group7(3));
    chooseLine(3);  // the new-entry line, E1, E2
    chooseKind(3);
    typeInto(9, "new");
    item(10);
    item(10);
    run(kInsertMode);
    EXPECT_EQ(keyFileText("AB"), Dos({kSep, GroupLine("07"), Entry("E1"), kNewLine, kNewLine,
                                      Entry("E2"), Entry("E3")}));
}

TEST_F(EntryEditorTest, Mode3ReplacesTheChosenEntryInPlace) {
    writeKeyFile(
        "AB",
        Lines{kSep, GroupLine("07"), Entry("E1"), kBlankStart, Entry("E2"), Entry("E3")} + kGroup9);
    chooseLine(2);
    typeInto(4, "CHANGED");
    item(10);
    run(kChangeMode);
    EXPECT_EQ(
        keyFileText("AB"),
        Dos(Lines{kSep, GroupLine("07"), Entry("E1"), kBlankStart,
                  EntryLine('E', kSeparator, "01", "CHANGED", "", "", "text E2"), Entry("E3")} +
            kGroup9));
}

TEST_F(EntryEditorTest, OnlyTheFirstFortyEntriesAreListed) {
    writeKeyFile("AB", Group7(45));
    item(1);
    for (int i = 0; i < 50; ++i) term.extended(kDown);
    term.key(kEnter);
    typeInto(4, "LAST");
    item(10);
    run(kChangeMode);
    std::vector<std::string> expected = Group7(45);
    expected[2 + 39] = EntryLine('E', kSeparator, "01", "LAST", "", "", "text E40");
    EXPECT_EQ(keyFileText("AB"), Dos(expected));
}

TEST_F(EntryEditorTest, GroupWithoutEntries) {
    writeKeyFile("AB", Group7(0) + kGroup9);
    const std::string before = keyFileText("AB");
    for (const int mode : {2, 3}) {
        item(1);   // an empty list ends at once
        item(4);   // disabled: no entry chosen
        item(10);  // disabled
        run(mode);
        EXPECT_EQ(keyFileText("AB"), before);
        EXPECT_FALSE(alarmed());
    }
    newEntryNumber("1");  // mode 1: only the new-entry line
    chooseKind(3);
    typeInto(9, "new");
    item(10);
    run(kInsertMode);
    EXPECT_EQ(keyFileText("AB"), Dos(Group7(0) + Lines{kNewLine} + kGroup9));
}

TEST_F(EntryEditorTest, Mode2DeletesTheEntryAndEmptiesTheForm) {
    writeKeyFile("AB", Group7(3) + kGroup9);
    chooseLine(2);
    item(4);
    item(4);  // disabled after the deletion
    leave();
    EntryEditor(app, kDeleteEntryMode);
    EXPECT_TRUE(term.scriptDone());
    EXPECT_EQ(keyFileText("AB"),
              Dos(Lines{kSep, GroupLine("07"), Entry("E1"), Entry("E3")} + kGroup9));
}

// After a deletion the preview shows an empty entry.
TEST_F(EntryEditorTest, APreviewOfTheEmptyForm) {
    writeKeyFile("AB", Group7(2));
    EntryEditorState state;
    state.mode = kDeleteEntryMode;
    state.entryNumber = 1;
    state.entryNumberText = "01";
    state.entryTable.slot(1) = Entry("E1");
    LoadEntry(app, state, Entry("E1"));
    DeleteEntry(app, state);
    PrepareEntryForm(state);
    screen::DefineWindow(app.screen, 4, 3, 4, 74, 13, 1, app.values.codeWidth, 11);
    screen::DefineWindow(app.screen, 6, 3, 20, 74, 1, 0, app.values.codeWidth, 0);
    PaintEntryForm(app, state);
    EXPECT_NE(preview().find(" |  |        |        |" + std::string(40, ' ')), std::string::npos)
        << preview();
    EXPECT_EQ(state.entryNumber, 1);
    EXPECT_TRUE(state.entryNumberText.empty());
}

TEST_F(EntryEditorTest, ChoosingAKindEmptiesTheKindFieldsOnly) {
    writeKeyFile("AB", {kSep, GroupLine("07"),
                        EntryLine('A', kFirstMark, "05", "FREE", "LOGO", "main", "second")});
    chooseLine(1);
    chooseKind(5);  // K
    item(10);
    run(kChangeMode);
    EXPECT_EQ(keyFileText("AB"),
              Dos({kSep, GroupLine("07"), EntryLine('K', kFirstMark, "05", "FREE", "", "", "")}));
}

struct MarkCase {
    std::vector<int> items;
    char marker;
};

TEST_F(EntryEditorTest, TheMarksExcludeEachOther) {
    const std::vector<MarkCase> cases = {
        {{6}, kFirstMark},    {{7}, kSecondMark},   {{6, 7}, kSecondMark},
        {{7, 6}, kFirstMark}, {{6, 6}, kSeparator}, {{7, 7}, kSeparator},
    };
    for (const MarkCase& c : cases) {
        writeKeyFile("AB", Group7(1));
        chooseLine(1);
        for (const int n : c.items) item(n);
        item(10);
        run(kChangeMode);
        EXPECT_EQ(
            keyFileText("AB")[std::string(kSep + "\r\n" + GroupLine("07") + "\r\n").size() + 1],
            c.marker);
    }
}

TEST_F(EntryEditorTest, EntryCodeChoice) {
    writeKeyFile("AB", Group7(1));
    chooseLine(1);
    item(3);
    term.extended(kDown).extended(kDown).key(kEnter);
    item(10);
    run(kChangeMode);
    EXPECT_EQ(keyFileText("AB"), Dos({kSep, GroupLine("07"),
                                      EntryLine('E', kSeparator, "03", "E1", "", "", "text E1")}));
}

TEST_F(EntryEditorTest, TheKindAndCodeListsOpenWhereTheirTextsFit) {
    struct ListCase {
        void (*choose)(App&, EntryEditorState&);
        int left, width;
    };
    for (const ListCase& c :
         {ListCase{ChooseEntryKind, 30, 43}, ListCase{ChooseEntryCode, 50, 11}}) {
        EntryEditorState state;
        app.screen.windows[5] = {};
        term.key(kEsc);
        c.choose(app, state);
        EXPECT_EQ(app.screen.windows[5].left, c.left);
        EXPECT_EQ(app.screen.windows[5].width, c.width + 1);  // the slot keeps the width + 1
    }
}

TEST_F(EntryEditorTest, ATypedEntryNumberOutsideOneToFortyIsRefused) {
    writeKeyFile("AB", Group7(1));
    const std::string before = keyFileText("AB");
    for (const std::string typed : {"0", "41", "x"}) {
        term.tones.clear();
        newEntryNumber(typed);
        item(2);  // disabled: still no entry number
        item(10);
        run(kInsertMode);
        EXPECT_TRUE(alarmed()) << typed;
        EXPECT_EQ(keyFileText("AB"), before) << typed;
    }
}

// Loading an entry and storing it unchanged writes the same line again.
TEST_F(EntryEditorTest, StoringALoadedEntryUnchangedKeepsItsLine) {
    const std::vector<std::string> lines = {
        EntryLine('A', kSeparator, "01", "F", "L", std::string(10, '\x01') + std::string(60, 'y'),
                  "s"),
        EntryLine('A', kSeparator, "01", "F", "L", "#a#b # at the end #", "s"),
        EntryLine('P', kFirstMark, "02", "F", "L",
                  std::string(40, 'f') + "," + std::string(30, 's'), ""),
        EntryLine('L', kSecondMark, "  ", "F", "L", "12", "s"),
        EntryLine('L', kSeparator, "  ", "F", "L", "", "s"),
        EntryLine('D', kSeparator, "20", "F", "L", "kept as it stands", "s"),
        EntryLine('X', kSeparator, "  ", "", "", "a stray line", ""),
    };
    for (const std::string& line : lines) {
        writeKeyFile("AB", {kSep, GroupLine("07"), line});
        const std::string before = keyFileText("AB");
        chooseLine(1);
        item(10);
        run(kChangeMode);
        EXPECT_EQ(keyFileText("AB"), before) << line;
        EXPECT_FALSE(alarmed()) << line;
    }
}

TEST_F(EntryEditorTest, ARewriteThatDoesNotTakePlaceIsReported) {
    // No key file: the list holds only the new-entry line and the store cannot rewrite.
    newEntryNumber("1");
    chooseKind(3);
    item(10);
    run(kInsertMode);
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(670));
    EXPECT_FALSE(fs::exists(keyFile("AB")));
}

// The entry store itself, on a file whose group 5 holds a blank-start line and "X" and "R"
// lines (which count as entries) and whose first separator line is followed by a code line.
const std::string kOne = EntryLine('C', kSeparator, "01", "one", "", "A", "");
const std::string kInside = CodeLine(" Q", "inside");
const Lines kGroupsFile = {
    FlagLine(),
    CodeLine(" A", "first code"),
    kSep,
    CodeLine(" B", "second code"),
    GroupLine("05"),
    kOne,
    kBlankStart,
    kInside,
    FlagLine(),
    kSep,
    GroupLine(" 6"),
    Entry("six"),
};
const std::string kNewEntry = Entry("new");

class EntryStoreTest : public EntryEditorTest {
protected:
    // The new entry, loaded as the editor holds it, stored as entry `number` of `group` over
    // `old` (its line in the entry list; empty where the list had none).
    void store(int group, int number, const std::string& old) {
        app.group.currentGroupNumber = group;
        EntryEditorState state;
        state.mode = kChangeMode;
        state.entryNumber = number;
        state.entryNumberText = TwoDigits(number);
        LoadEntry(app, state, kNewEntry);
        state.entryTable.slot(number) = old;
        StoreEntry(app, state);
        EXPECT_FALSE(alarmed()) << term.rowText(25);
    }
};

TEST_F(EntryStoreTest, StoringOverAnEntryChangesOnlyThatLine) {
    writeKeyFile("AB", kGroupsFile);
    store(5, 2, kInside);  // entry 2 is the "X" line after the blank-start line
    Lines expected = kGroupsFile;
    expected[7] = kNewEntry;
    EXPECT_EQ(keyFileText("AB"), Dos(expected));
}

TEST_F(EntryStoreTest, ANewLastEntryGoesBeforeTheNextGroupsSeparatorOrAtTheEnd) {
    writeKeyFile("AB", kGroupsFile);
    store(5, 10, "");
    Lines expected = kGroupsFile;
    expected.insert(expected.begin() + 9, kNewEntry);
    EXPECT_EQ(keyFileText("AB"), Dos(expected));

    store(6, 10, "");  // the group " 6" is group 6, and the last one
    expected.push_back(kNewEntry);
    EXPECT_EQ(keyFileText("AB"), Dos(expected));
}

// The file changed since the list was read: the group or the entry is no longer there.
TEST_F(EntryEditorTest, AChangeThatFindsNoPlaceIsRefusedAsAChangeMeanwhile) {
    writeKeyFile("AB", kGroup9 + Group7(1));
    const std::string before = keyFileText("AB");
    EntryEditorState state;
    state.mode = kChangeMode;
    state.entryKind = 'E';
    state.entryNumber = 2;
    state.entryTable.slot(2) = Entry("E2");
    DeleteEntry(app, state);  // group 07 has one entry
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(675));
    term.tones.clear();
    app.group.currentGroupNumber = 8;  // no such group
    state.entryNumber = 1;
    StoreEntry(app, state);
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(675));
    EXPECT_EQ(keyFileText("AB"), before);
}

TEST_F(EntryEditorTest, ThePreviewShowsSeventyCharactersAndTheLabelsTheFields) {
    EntryEditorState state;
    state.mode = kChangeMode;
    state.entryNumberText = "05";
    state.entryKind = 'A';
    state.kindDescription = std::string(40, 'k');
    state.mainText = std::string(60, 'm');
    term.extended(kDown).key(kEnter);
    ChooseEntryCode(app, state);
    PrepareEntryForm(state);
    screen::DefineWindow(app.screen, 4, 3, 4, 74, 13, 1, app.values.codeWidth, 11);
    screen::DefineWindow(app.screen, 6, 3, 20, 74, 1, 0, app.values.codeWidth, 0);
    PaintEntryForm(app, state);
    const std::string expected = "A|02|        |        |" + std::string(47, 'm');
    EXPECT_NE(preview().find(expected + " "), std::string::npos) << preview();
    EXPECT_NE(term.rowText(7).find("[05]"), std::string::npos) << term.rowText(7);
    EXPECT_NE(term.rowText(8).find("[" + std::string(31, 'k') + "]"), std::string::npos);
    EXPECT_NE(term.rowText(9).find("[CB]"), std::string::npos) << term.rowText(9);
    EXPECT_NE(term.rowText(14).find("[" + std::string(31, 'm') + "]"), std::string::npos);
}

struct TabCase {
    const char* name;
    std::string line;
    std::vector<int> items;  // leading to the prompt
    int enters;  // then Enter, on the line for typing (file and group choices) or a first prompt
};

// Tab leaves a prompt at once with the field merely padded: like Esc, it changes nothing.
TEST_F(EntryEditorTest, TabAtAPromptChangesNothing) {
    testsupport::WriteFile(dir / "LOGO" / "STAR.LGO", std::string(3076, 'x'));
    const auto line = [](char kind, const std::string& mainText) {
        return EntryLine(kind, kSeparator, "10", "TERMS", "LOGO", mainText, "Days until payment");
    };
    const std::vector<TabCase> cases = {
        {"free field", line('E', ""), {4}, 0},
        {"logo name", line('D', ""), {5}, 1},
        {"second text", line('E', ""), {9}, 0},
        {"key file name", line('C', "ORDERS   and more"), {8}, 1},
        {"hot key", line('K', "S"), {8}, 0},
        {"group number", line('G', "3"), {8}, 1},
        {"first part", line('P', "PAYDAYS,30"), {8}, 0},
        {"second part", line('P', "PAYDAYS,30"), {8}, 1},
        {"escape form", line('A', "Dear #i"), {8}, 0},
        {"text of another kind", line('Q', "as it stands"), {8}, 0},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeKeyFile("AB", {kSep, GroupLine("07"), c.line});
        chooseLine(1);
        for (const int n : c.items) item(n);
        for (int i = 0; i < c.enters; ++i) term.key(kEnter);
        term.type("typed").key(9);
        typeInto(4, "CHANGED");  // the form is back, and the store writes the entry
        item(10);
        run(kChangeMode);
        std::string expected = c.line;
        expected.replace(5, 8, "CHANGED ");
        EXPECT_EQ(keyFileText("AB"), Dos({kSep, GroupLine("07"), expected}));
        EXPECT_FALSE(alarmed());
    }
}

struct LogoItemCase {
    char kind;  // a blank: none chosen yet
    bool offered;
};

// Item 5 is enabled for the kinds that have a logo field; with no logo file in the directory it
// answers with message 454 and the alarm. Disabled, it does nothing at all.
TEST_F(EntryEditorTest, TheLogoItemActsOnlyForTheKindsWithALogoField) {
    const std::vector<LogoItemCase> cases = {
        {'C', true}, {'D', true},  {'E', false}, {'G', true},  {'K', true},
        {'L', true}, {'M', false}, {'P', true},  {'U', false}, {'I', true},
        {'A', true}, {'Q', true},  {' ', false},
    };
    for (const LogoItemCase& c : cases) {
        SCOPED_TRACE(std::string("kind '") + c.kind + "'");
        term.tones.clear();
        if (c.kind == ' ') {
            writeKeyFile("AB", Group7(1));
            newEntryNumber("1");
        } else {
            writeKeyFile("AB", {kSep, GroupLine("07"), Entry("F", c.kind, "main")});
            chooseLine(1);
        }
        item(5);
        run(c.kind == ' ' ? kInsertMode : kChangeMode);
        EXPECT_EQ(alarmed(), c.offered);
    }
}

TEST_F(EntryEditorTest, TabAtTheNewEntryNumberChoosesNoEntry) {
    writeKeyFile("AB", Group7(1));
    const std::string before = keyFileText("AB");
    chooseLine(1);
    term.type("5").key(9);
    item(2);  // still disabled: no entry number
    item(10);
    run(kInsertMode);
    EXPECT_EQ(keyFileText("AB"), before);
    EXPECT_FALSE(alarmed());
}

// The list number is stored whatever its list line reads, here an empty message.
TEST_F(EntryEditorTest, AListNumberWithoutAListLineIsStoredBack) {
    changeTexts({{560, ""}});
    for (const std::string number : {"110", "10"}) {
        const std::string stored =
            EntryLine('L', kSeparator, "01", "LNUM" + number, "", number, "x");
        writeKeyFile("AB", {kSep, GroupLine("07"), stored});
        chooseLine(1);
        typeInto(9, "changed");
        item(10);
        run(kChangeMode);
        EXPECT_EQ(keyFileText("AB"),
                  Dos({kSep, GroupLine("07"),
                       EntryLine('L', kSeparator, "01", "LNUM" + number, "", number, "changed")}))
            << number;
    }
}

// A kind L chosen anew has no list number until a line of the list is chosen: it is stored blank.
TEST_F(EntryEditorTest, AKindLChosenAnewIsStoredWithoutANumber) {
    writeKeyFile("AB",
                 {kSep, GroupLine("07"), EntryLine('L', kSeparator, "01", "F", "", "12", "x")});
    chooseLine(1);
    chooseKind(6);  // L
    item(10);
    run(kChangeMode);
    EXPECT_EQ(keyFileText("AB"),
              Dos({kSep, GroupLine("07"), EntryLine('L', kSeparator, "01", "F", "", "", "")}));
}

}  // namespace
}  // namespace keyfile::testing
