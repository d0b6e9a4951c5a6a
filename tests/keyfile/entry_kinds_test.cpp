// The entry kinds: the stored and the edited form of the main text, and the kind-dependent
// choices of items 5 and 8, on the scripted terminal and real files.
#include "keyfile/entry_kinds.h"

#include <algorithm>

#include "key_file_screens_fixture.h"
#include "keyfile/entry_file_choice.h"
#include "model/key_file.h"

namespace keyfile::testing {
namespace {

std::string Line(char kind, const std::string& mainText) {
    return EntryLine(kind, kSeparator, "01", "FREE", "LOGO", mainText, "second");
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

// A main text as the entry line holds it: 80 columns.
std::string Field(std::string text) {
    text.resize(80, ' ');
    return text;
}

class EntryKindsTest : public EntryScreens {
protected:
    EntryKindsTest() { state.entryKind = 'A'; }
    // Loads a line as the editor does: the kind first, then the main text.
    void load(const std::string& line) {
        state.entryKind = line[0];
        LoadMainText(app, state, line);
    }
    // The names of the file list on the screen, in the list's order: the 8 characters after
    // each line's start, below the line for typing a name.
    std::vector<std::string> listedNames() const {
        std::vector<std::string> names;
        int row = 1;
        size_t column = std::string::npos;
        for (; row <= platform::kScreenRows && column == std::string::npos; ++row)
            column = term.rowText(row).find(text(453));
        for (; row <= platform::kScreenRows; ++row) {
            const std::string name = term.rowText(row).substr(column, 8);
            if (name == Blanks(8)) break;
            names.push_back(name);
        }
        return names;
    }
    void writeLogo(const std::string& name, size_t size) const {
        testsupport::WriteFile(dir / "LOGO" / name, std::string(size, 'x'));
    }
    EntryEditorState state;
};

struct EscapeCase {
    std::string stored, edited;
};

TEST(EscapeFormTest, ControlCharactersAndTheEscapeCharacterTakeTwoCharacters) {
    const std::vector<EscapeCase> cases = {
        {"\x01X\x1a", "#aX#z"},
        {std::string(1, '\0') + "a", "#`a"},
        {"plain text", "plain text"},
        {"a#b",
         "a#\x83"
         "b"},  // a "#" of the stored text stays a "#"
        {"\t\t", "#i#i"},
        {"\x1b", "\x1b"},  // 27 and above stand as themselves
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(EscapeForm(c.stored), c.edited) << c.edited;
        EXPECT_EQ(DecodeEscapeForm(c.edited), c.stored) << c.edited;
    }
}

TEST(EscapeFormTest, DecodingTable) {
    const std::vector<EscapeCase> cases = {
        {"abc#", "abc#"},  // a "#" at the end is itself
        {"\xe1", "#A"},    // 65 - 96 modulo 256
        {"\x01"
         "b",
         "#ab"},
        {"#", "#\x83"},
        {"", ""},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(DecodeEscapeForm(c.edited), c.stored) << c.edited;
}

TEST_F(EntryKindsTest, KindAShowsTheEscapeFormAndStoresTheSameCharacters) {
    load(Line('A', "\x01X\x1a"));
    EXPECT_EQ(state.mainText, "#aX#z" + Blanks(65));
    const std::string stored = StoredMainText(state);
    EXPECT_EQ(stored.size(), 80u);
    EXPECT_EQ(stored, "\x01X\x1a" + Blanks(77));
}

TEST_F(EntryKindsTest, KindAWithTenControlCharactersKeepsAllSeventyStoredCharacters) {
    const std::string text = std::string(10, '\x05') + std::string(60, 'y');
    load(Line('A', text));
    EXPECT_EQ(state.mainText.size(), 80u);  // the escape form is longer than the field
    EXPECT_EQ(StoredMainText(state), text + Blanks(10));
}

TEST_F(EntryKindsTest, KindALongEscapeFormConfirmedUnchangedKeepsItsEnd) {
    const std::string text = std::string(10, '\x05') + std::string(60, 'y');
    load(Line('A', text));
    state.entryKind = 'A';
    term.key(kEnter);  // the prompt, which shows the first 70 characters, confirmed as it stands
    EditMainText(app, state);
    EXPECT_TRUE(term.scriptDone());
    EXPECT_EQ(StoredMainText(state), text + Blanks(10));
}

TEST_F(EntryKindsTest, KindAConfirmedUnchangedKeepsAllEightyColumns) {
    const std::string text = std::string(70, 'y') + "0123456789";
    load(Line('A', text));
    term.key(kEnter);
    EditMainText(app, state);
    EXPECT_TRUE(term.scriptDone());
    EXPECT_EQ(StoredMainText(state), text);
}

TEST_F(EntryKindsTest, KindAStoredTextWithAHashIsStoredBackUnchanged) {
    load(Line('A', "#a is no control"));
    EXPECT_EQ(StoredMainText(state), "#a is no control" + Blanks(64));
}

// The whole field, also the ten columns beyond what the item line and the prompt show.
TEST_F(EntryKindsTest, OtherKindsTakeTheWholeFieldAsItStands) {
    const std::string text = "KEYFILE" + Blanks(63) + "0123456789";
    for (const char kind : std::string("CDEGKMUI?")) {
        load(Line(kind, text));
        EXPECT_EQ(state.mainText, text) << kind;
        EXPECT_EQ(StoredMainText(state), text) << kind;
    }
}

struct PartsCase {
    std::string stored, firstPart, secondPart;
};

TEST_F(EntryKindsTest, KindPSplitsAtTheFirstComma) {
    const std::vector<PartsCase> cases = {
        {"name,value", "name", "value" + Blanks(70)},
        {"a,b,c", "a", "b,c" + Blanks(75)},
        {"no comma here", "", "no comma here" + Blanks(67)},
        {std::string(40, 'f') + "," + std::string(30, 's'), std::string(40, 'f'),
         std::string(30, 's') + Blanks(9)},
        {"a," + std::string(78, 's'), "a", std::string(78, 's')},
    };
    for (const PartsCase& c : cases) {
        load(Line('P', c.stored));
        EXPECT_EQ(state.firstPart, c.firstPart) << c.stored;
        EXPECT_EQ(state.secondPart, c.secondPart) << c.stored;
    }
}

TEST_F(EntryKindsTest, KindPOfSeventyOneCharactersLoadsAgainWhole) {
    state.entryKind = 'P';
    term.type(std::string(40, 'f')).key(kEnter).type(std::string(30, 's')).key(kEnter);
    EditMainText(app, state);
    const std::string stored = StoredMainText(state);
    EXPECT_EQ(stored, std::string(40, 'f') + "," + std::string(30, 's'));
    load(Line('P', stored));
    EXPECT_EQ(state.firstPart, std::string(40, 'f'));
    EXPECT_EQ(state.secondPart, std::string(30, 's') + Blanks(9));
    EXPECT_EQ(StoredMainText(state).substr(0, 71), stored);
}

// Each part confirmed as the prompt shows it keeps its whole text: the first up to the first ","
// of the stored text, the second all of it after that ",", though its prompt shows 30 characters.
struct PartsAnswerCase {
    const char* name;
    std::string stored;
    std::string first, second;  // typed; empty: confirmed as it stands
    std::string mainText;
};

TEST_F(EntryKindsTest, KindPPartsConfirmedUnchangedKeepTheirWholeText) {
    const std::string bees(38, 'B');
    const std::vector<PartsAnswerCase> cases = {
        {"a comma in the second part", "A," + bees + ",CCCC", "", "", "A," + bees + ",CCCC"},
        {"the first part changed", "A," + bees + ",CCCC", "Z", "", "Z," + bees + ",CCCC"},
        {"the second part changed", "A," + bees + ",CCCC", "", "X", "A,X"},
        {"both parts fill the field", std::string(40, 'f') + "," + std::string(39, 's'), "", "",
         std::string(40, 'f') + "," + std::string(39, 's')},
        {"no comma: the text stays without one", std::string(80, 'n'), "", "",
         std::string(80, 'n')},
        {"no comma, a first part typed", "plain", "F", "", "F,plain" + Blanks(75)},
        {"a long first part stays whole; what passes the field is cut", std::string(50, 'f') + ",s",
         "", "X" + std::string(29, 'x'), std::string(50, 'f') + ",X" + std::string(29, 'x')},
        {"a blank before the comma", "AB  ,CD", "", "", "AB  ,CD"},
    };
    for (const PartsAnswerCase& c : cases) {
        load(Line('P', c.stored));
        for (const std::string& typed : {c.first, c.second}) {
            if (!typed.empty()) term.type(typed);
            term.key(kEnter);
        }
        EditMainText(app, state);
        EXPECT_TRUE(term.scriptDone()) << c.name;
        EXPECT_EQ(Field(StoredMainText(state)), Field(c.mainText)) << c.name;
        EXPECT_FALSE(alarmed()) << c.name;
    }
}

// A "," in the first part would split the text there when it is loaded again.
TEST_F(EntryKindsTest, KindPRefusesACommaTypedIntoTheFirstPart) {
    load(Line('P', "old,value"));
    const std::string before = state.mainText;
    term.type("A,B").key(kEnter);
    EditMainText(app, state);
    EXPECT_TRUE(term.scriptDone());  // the second part is not asked for
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShowsText(672));
    EXPECT_EQ(state.firstPart, "old");
    EXPECT_EQ(state.mainText, before);
}

// The prompt over a text longer than its field: an answer that is what it showed (trailing
// blanks aside) keeps the text whole; any other answer is handed back.
struct OverTextCase {
    const char* name;
    std::string typed;  // empty: Enter on the text as shown; the first key typed blanks the field
    Answer answer;
    std::string value;
};

TEST_F(EntryKindsTest, APromptOverALongerTextTellsWhetherTheUserChangedIt) {
    const std::string text = "shown" + Blanks(65) + "hidden end";
    const std::vector<OverTextCase> cases = {
        {"confirmed", "", Answer::Unchanged, "shown"},
        {"typed over", "other", Answer::Changed, "other"},
        {"blanked", " ", Answer::Changed, ""},
    };
    for (const OverTextCase& c : cases) {
        if (!c.typed.empty()) term.type(c.typed);
        term.key(kEnter);
        std::string answer = "before";
        EXPECT_EQ(PromptOverText(app, text, 70, 487, 488, answer), c.answer) << c.name;
        EXPECT_EQ(answer, c.value) << c.name;
    }
    term.type("typed").key(kEsc);
    std::string answer;
    EXPECT_EQ(PromptOverText(app, text, 70, 487, 488, answer), Answer::None);
    EXPECT_TRUE(term.scriptDone());
}

TEST_F(EntryKindsTest, KindPSecondEscapeKeepsTheNewFirstPartAndTheMainText) {
    load(Line('P', "old,value"));
    const std::string before = state.mainText;
    term.type("new").key(kEnter).key(kEsc);
    EditMainText(app, state);
    EXPECT_EQ(state.firstPart, "new");
    EXPECT_EQ(state.mainText, before);
}

struct ListCase {
    std::string stored;
    int listNumber;
    std::string mainText;
};

TEST_F(EntryKindsTest, KindLShowsTheListLineOfItsNumber) {
    const std::vector<ListCase> cases = {
        {"5", 5, "005 list 5"},
        {"107", 107, "107 list 107"},
        {"0", 0, "Selection lists"},
        {"abc", 0, "Selection lists"},
        {"", 0, ""},  // stored without a chosen line: stays without one
    };
    for (const ListCase& c : cases) {
        load(Line('L', c.stored));
        EXPECT_EQ(state.listNumber, c.listNumber) << c.stored;
        EXPECT_EQ(state.mainText, c.mainText) << c.stored;
        EXPECT_EQ(StoredMainText(state), c.stored == "abc" ? "0" : c.stored) << c.stored;
    }
}

TEST_F(EntryKindsTest, KindLListWithGapsIsScannedFromItsFirstLine) {
    changeTexts({{551, "001 one"},
                 {552, "003 three"},
                 {553, "007 seven"},
                 {557, "  9 nine"},
                 {559, "nine?"}});
    EXPECT_EQ(LListText(app.screen.messages, 3), "003 three");  // message 553 begins with 7
    EXPECT_EQ(LListText(app.screen.messages, 9), "  9 nine");   // leading blanks read as a number
    // No line up to message 552 begins with 2: message 552 itself.
    EXPECT_EQ(LListText(app.screen.messages, 2), "003 three");
    EXPECT_EQ(LListText(app.screen.messages, 100000), "Selection lists");
    // The highest number whose own message number exists: the scan ends at message 32767.
    EXPECT_EQ(LListText(app.screen.messages, 32767 - 550), "[32767]");
}

TEST_F(EntryKindsTest, KindLChoiceSetsTextAndNumber) {
    state.entryKind = 'L';
    term.extended(kDown).extended(kDown).key(kEnter);
    EditMainText(app, state);
    EXPECT_EQ(state.mainText, "003 list 3");
    EXPECT_EQ(state.listNumber, 3);
    EXPECT_EQ(StoredMainText(state), "3");
    term.key(kEsc);
    EditMainText(app, state);
    EXPECT_EQ(state.mainText, "003 list 3");
}

TEST_F(EntryKindsTest, KindKTakesOneCharacter) {
    state.entryKind = 'K';
    state.mainText = "Q";
    term.type("z").key(kEnter);
    EditMainText(app, state);
    EXPECT_EQ(state.mainText, "z");
    term.type("y").key(kEsc);
    EditMainText(app, state);
    EXPECT_EQ(state.mainText, "z");
}

struct GroupCase {
    std::string typed, mainText;
    bool refused;
};

TEST_F(EntryKindsTest, KindGTypedGroupNumber) {
    writeKeyFile("AB", {SeparatorLine(), GroupLine("05")});
    const std::vector<GroupCase> cases = {
        {"7", "07", false}, {"99", "99", false}, {"0", "old", true},
        {"x", "old", true}, {"", "old", true},
    };
    state.entryKind = 'G';
    for (const GroupCase& c : cases) {
        state.mainText = "old";
        term.tones.clear();
        term.key(kEnter).type(c.typed).key(kEnter);
        if (c.typed.empty()) term.extended(83);  // Delete: empties the starting value
        EditMainText(app, state);
        EXPECT_EQ(state.mainText, c.mainText) << c.typed;
        EXPECT_EQ(alarmed(), c.refused) << c.typed;
    }
}

TEST_F(EntryKindsTest, KindGChoosesAGroupOfTheFile) {
    writeKeyFile("AB", {SeparatorLine(), GroupLine("05"), SeparatorLine(), GroupLine("12")});
    state.entryKind = 'G';
    term.extended(kDown).extended(kDown).key(kEnter);
    EditMainText(app, state);
    EXPECT_EQ(state.mainText, "12");
}

TEST_F(EntryKindsTest, KindATextThatWouldBreakTheFileIsRefused) {
    for (const std::string typed : {"line#mbreak", "end#zfile"}) {
        state.mainText = "kept";
        term.tones.clear();
        term.type(typed).key(kEnter);
        EditMainText(app, state);
        EXPECT_EQ(state.mainText, "kept") << typed;
        EXPECT_TRUE(alarmed()) << typed;
        EXPECT_TRUE(messageLineShowsText(672)) << typed;
    }
    term.type("tab#iok#").key(kEnter);
    EditMainText(app, state);
    EXPECT_EQ(state.mainText, "tab#iok#");
    EXPECT_EQ(StoredMainText(state), "tab\tok#" + Blanks(73));
}

TEST_F(EntryKindsTest, KindsWithoutAMainTextOfTheirOwnDoNothing) {
    for (const char kind : std::string("DEIMU")) {
        state.entryKind = kind;
        state.mainText = "loaded";
        EditMainText(app, state);
        EXPECT_EQ(state.mainText, "loaded");
    }
    EXPECT_TRUE(term.scriptDone());
}

TEST_F(EntryKindsTest, LogoChoiceListsOnlyFilesOfTheLogoSize) {
    writeLogo("TOOBIG.LGO", 3077);
    writeLogo("AB.LGO", 3076);
    term.extended(kDown).key(kEnter);
    EditLogoField(app, state);
    EXPECT_EQ(state.logoField, "AB      ");
    EXPECT_FALSE(alarmed());
}

TEST_F(EntryKindsTest, LogoChoiceWithoutAFittingFileShowsMessage454) {
    writeLogo("TOOBIG.LGO", 3077);
    state.logoField = "KEPT    ";
    EditLogoField(app, state);
    EXPECT_EQ(state.logoField, "KEPT    ");
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShowsText(454));
    EXPECT_TRUE(term.scriptDone());
}

TEST_F(EntryKindsTest, LogoNameTypedOnTheFirstLine) {
    writeLogo("STAR.LGO", 3076);
    state.logoField = "OLD     ";
    term.key(kEnter).type("NEW").key(kEnter);
    EditLogoField(app, state);
    EXPECT_EQ(state.logoField, "NEW");
    term.key(kEnter).type("X").key(kEsc);
    EditLogoField(app, state);
    EXPECT_EQ(state.logoField, "NEW");
}

TEST_F(EntryKindsTest, KeyFileChoiceGivesTheBaseNamePadded) {
    testsupport::WriteFile(lang() / "XY.KEY", "");
    state.entryKind = 'C';
    term.extended(kDown).key(kEnter);
    EditMainText(app, state);
    EXPECT_EQ(state.mainText, "XY      ");
}

TEST_F(EntryKindsTest, KeyFileChoiceOffersOnlyNamesTheFieldCanHold) {
    testsupport::WriteFile(lang() / "LONGNAMES.KEY", "");  // nine characters: never listed
    testsupport::WriteFile(lang() / "ABCDEFGH.KEY", "");
    testsupport::WriteFile(lang() / "XY.KEY", "");
    state.entryKind = 'C';
    // The list waits for its first key: the end of the script leaves it on the screen.
    EXPECT_THROW(EditMainText(app, state), platform::ScriptExhausted);
    std::vector<std::string> names = listedNames();
    const auto xy = std::find(names.begin(), names.end(), "XY      ") - names.begin();
    ASSERT_LT(xy, static_cast<long>(names.size()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ABCDEFGH", "XY      "}));

    for (long n = 0; n <= xy; ++n) term.extended(kDown);  // the typing line comes first
    term.key(kEnter);
    EditMainText(app, state);
    EXPECT_EQ(state.mainText, "XY      ");
}

TEST_F(EntryKindsTest, FileChoiceRecordNamesAreEightCharacters) {
    testsupport::WriteFile(dir / "LOGO" / "NOEXT", std::string(3076, 'x'));
    FileChoice choice{app.values.logoDirectory, 0, 3076, 523, 485, 486, 454};
    changeTexts({{1, "NOEXT"}});
    choice.patternMessage = 1;
    std::string field = "x";
    term.extended(kDown).key(kEnter);
    ChooseFile(app, choice, field, 8);
    EXPECT_EQ(field, "NOEXT   ");
}

}  // namespace
}  // namespace keyfile::testing
