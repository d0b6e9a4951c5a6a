// The code line screen: choosing, entering, storing and deleting codes on the scripted terminal
// and real key files.
#include "keyfile/code_line_screen.h"

#include "key_file_screens_fixture.h"
#include "keyfile/code_line_operations.h"
#include "model/key_file.h"
#include "platform/terminal/terminal.h"

namespace keyfile::testing {
namespace {

const std::string kSep = SeparatorLine();

std::string Entry(const std::string& text) {
    return EntryLine('A', kSeparator, "01", "", "", text, "");
}

// The keys are queued on term before the call that reads them. listLine and newCode only queue;
// choose and storeText also run the screen's function. The state carries the chosen code from
// ChooseCode to EditCodeText and DeleteCode, so the order of these calls matters.
class CodeLineScreenTest : public KeyFileScreens {
protected:
    CodeLineScreenTest() {
        app.values.currentKeyFileName = "AB";
        // Defined here because tests call ChooseCode and EditCodeText directly, without going
        // through CodeLineScreen.
        DefineCodeLineWindow(app);
    }

    std::string itemRow(int item) const {
        // Items count from 1, so item 1 is on the window's first row.
        return term.rowText(app.screen.windows[3].firstRow + item - 1);
    }
    // The n-th line of the code list (1: the new-code line).
    void listLine(int n) {
        // The bar starts on the new-code line, so line n takes n - 1 steps: listLine(3) queues two
        // Downs and Enter.
        for (int i = 1; i < n; ++i) term.extended(kDown);
        term.key(kEnter);
    }
    // Answers both the list and the prompt after it; ChooseCode must follow to read these keys.
    void newCode(const std::string& typed) {
        listLine(1);
        term.type(typed).key(kEnter);
    }
    // Chooses the n-th listed code into the state.
    void choose(int n) {
        // n counts the new-code line too: choose(2) takes the first code line of the file.
        listLine(n);
        ChooseCode(app, state);
    }
    void storeText(const std::string& text) {
        // Keys a test has queued before this call, such as Right or Backspace, reach the prompt
        // ahead of the text.
        term.type(text).key(kEnter);
        EditCodeText(app, state);
    }

    CodeLineState state;
};

TEST_F(CodeLineScreenTest, NewCodesFromThePrompt) {
    struct Case {
        std::string typed;
        uint8_t endKey;
        std::string code;  // afterwards; the code text is empty in every case
    };
    // A typed letter is raised to upper case and set right in the two columns, "a" giving " A";
    // digits, signs and the byte 0x84 stay as typed.
    const Case cases[] = {{"a", kEnter, " A"}, {"z", kEnter, " Z"}, {"Q", kEnter, " Q"},
                          {"7", kEnter, " 7"}, {"#", kEnter, " #"}, {"\x84", kEnter, " \x84"},
                          {"a", kEsc, ""},     {" ", kEnter, ""},   {"", kEnter, ""},
                          {"", 9, ""}};  // Tab gives no answer, like Esc
    writeKeyFile("AB", {CodeLine(" B", "beta")});
    for (const Case& c : cases) {
        // Put back for each case, so that an empty result shows the old code was cleared and not
        // just never set.
        state.currentCode = " B";
        state.codeText = "beta";
        listLine(1);
        term.type(c.typed).key(c.endKey);
        ChooseCode(app, state);
        EXPECT_TRUE(term.scriptDone()) << c.typed;
        EXPECT_EQ(state.currentCode, c.code) << c.typed;
        EXPECT_EQ(state.codeText, "") << c.typed;
    }
    EXPECT_FALSE(alarmed());
}

TEST_F(CodeLineScreenTest, AFileWithoutCodeLinesListsOnlyTheNewCodeLine) {
    for (const bool exists : {true, false}) {
        if (exists) writeKeyFile("AB", {FlagLine(), kSep, GroupLine("01"), Entry("x")});
        // A file that does not exist must list like one without code lines: no codes, but still
        // the new-code line.
        app.values.currentKeyFileName = exists ? "AB" : "GONE";
        // Down has no line to go to: Enter takes the new-code line and the prompt follows.
        term.extended(kDown).key(kEnter).type("k").key(kEnter);
        ChooseCode(app, state);
        EXPECT_TRUE(term.scriptDone()) << exists;
        EXPECT_EQ(state.currentCode, " K") << exists;
        EXPECT_TRUE(state.codeLineTable.empty()) << exists;
    }
}

TEST_F(CodeLineScreenTest, ChoosesAListedCodeWithItsText) {
    const std::string seventy(70, 'q');
    // Flag, separator, group and entry lines are not listed, while the code line after the
    // separator is. "bc" keeps its lower case, since only typed codes are raised. Leading blanks
    // of a text stay, trailing ones go, and 77 characters come back as 70.
    writeKeyFile("AB", {FlagLine(), CodeLine(" A", "alpha"), CodeLine("bc", "  two  blanks  "),
                        kSep, CodeLine(" D", seventy + "cut off"), GroupLine("01"), Entry("x")});
    struct Case {
        int line;
        std::string code, text;
    };
    const Case cases[] = {{2, " A", "alpha"}, {3, "bc", "  two  blanks"}, {4, " D", seventy}};
    for (const Case& c : cases) {
        choose(c.line);
        EXPECT_EQ(state.currentCode, c.code) << c.line;
        EXPECT_EQ(state.codeText, c.text) << c.line;
        EXPECT_EQ(state.codeLineTable.size(), 3u);
    }
    term.extended(kDown).extended(F(10));  // acts as Enter
    ChooseCode(app, state);
    EXPECT_EQ(state.currentCode, " A");

    // The bar stands on "bc" when Esc comes, yet the code chosen before must stay with its text.
    term.extended(kDown).extended(kDown).key(kEsc);
    ChooseCode(app, state);
    EXPECT_EQ(state.currentCode, " A");
    EXPECT_EQ(state.codeText, "alpha");
    EXPECT_TRUE(term.scriptDone());
}

TEST_F(CodeLineScreenTest, EveryCodeLineIsListedBeyondForty) {
    std::vector<std::string> lines;
    for (int i = 0; i < 45; ++i)
        lines.push_back(
            CodeLine(std::string(" ") + static_cast<char>('!' + i), "text " + std::to_string(i)));
    writeKeyFile("AB", lines);
    choose(46);  // the 45th code line
    EXPECT_EQ(state.codeLineTable.size(), 45u);
    EXPECT_EQ(state.currentCode, std::string(" ") + static_cast<char>('!' + 44));
    EXPECT_EQ(state.codeText, "text 44");
}

TEST_F(CodeLineScreenTest, ANewCodeGoesDirectlyBeforeTheFirstGroupLine) {
    writeKeyFile("AB", {FlagLine(), CodeLine(" A", "alpha"), kSep, GroupLine("01"), Entry("x"),
                        kSep, GroupLine("02")});
    newCode("n");
    ChooseCode(app, state);
    storeText("new text");
    // The new line lands between the separator and group 01, not ahead of the separator, and the
    // second group gets none.
    EXPECT_EQ(keyFileText("AB"),
              Dos({FlagLine(), CodeLine(" A", "alpha"), kSep, CodeLine(" N", "new text"),
                   GroupLine("01"), Entry("x"), kSep, GroupLine("02")}));
    EXPECT_EQ(state.currentCode, " N");  // storing leaves the code chosen
    EXPECT_FALSE(alarmed());
}

TEST_F(CodeLineScreenTest, StoringAnExistingCodeReplacesItsLineInPlace) {
    writeKeyFile("AB", {CodeLine(" A", "alpha"), CodeLine(" B", "beta"), kSep, GroupLine("01")});
    choose(2);
    // Right first edits the loaded text instead of replacing it; five steps pass "alpha".
    for (int i = 0; i < 5; ++i) term.extended(platform::scan::Right);
    storeText("!");
    EXPECT_EQ(keyFileText("AB"),
              Dos({CodeLine(" A", "alpha!"), CodeLine(" B", "beta"), kSep, GroupLine("01")}));
}

TEST_F(CodeLineScreenTest, TheSameCodeTwiceIsListedTwiceReplacedAndDeletedTogether) {
    writeKeyFile("AB", {CodeLine(" A", "first"), CodeLine(" B", "beta"), CodeLine(" A", "second"),
                        kSep, GroupLine("01"), CodeLine(" A", "after the group")});
    // The fourth list line is the second " A": the text comes from the line chosen, not from the
    // first line with that code.
    choose(4);
    EXPECT_EQ(state.codeText, "second");
    storeText("same");
    // Every line of the code takes the new text, even the one after the group line.
    EXPECT_EQ(keyFileText("AB"),
              Dos({CodeLine(" A", "same"), CodeLine(" B", "beta"), CodeLine(" A", "same"), kSep,
                   GroupLine("01"), CodeLine(" A", "same")}));
    // No new choice is needed: storing left " A" in the state, and deleting must clear it.
    DeleteCode(app, state);
    EXPECT_EQ(keyFileText("AB"), Dos({CodeLine(" B", "beta"), kSep, GroupLine("01")}));
    EXPECT_EQ(state.currentCode, "");
    EXPECT_EQ(state.codeText, "");
    EXPECT_FALSE(alarmed());
}

TEST_F(CodeLineScreenTest, EmptyTextOrACancelledPromptStoresNothing) {
    writeKeyFile("AB", {CodeLine(" A", "alpha"), kSep, GroupLine("01")});
    const std::string before = keyFileText("AB");
    struct Case {
        bool listed;  // else a new code
        std::string typed;
        uint8_t endKey;
    };
    const Case cases[] = {{false, "", kEnter}, {false, "   ", kEnter}, {false, "x", kEsc},
                          {false, "", 9},      {true, "", kEsc},       {true, "zz", kEsc},
                          {true, "", 9},       {true, "zz", 9}};  // 9: Tab
    for (const Case& c : cases) {
        if (c.listed)
            choose(2);
        else {
            newCode("n");
            ChooseCode(app, state);
        }
        // Taken after the choice, so the checks below show what the prompt alone did to the state.
        const CodeLineState chosen = state;
        if (c.listed) term.extended(kDown);  // a key that leaves the loaded text as it is
        term.type(c.typed).key(c.endKey);
        EditCodeText(app, state);
        EXPECT_TRUE(term.scriptDone());
        EXPECT_EQ(keyFileText("AB"), before) << c.listed << c.typed;
        EXPECT_EQ(state.currentCode, chosen.currentCode) << c.listed << c.typed;
        // For a new code ended with Enter or Tab only the code and the file are checked, not the
        // text in the state.
        if (c.endKey == kEsc || c.listed) {
            EXPECT_EQ(state.codeText, chosen.codeText) << c.typed;
        }
    }
    // A loaded line that differs from what this screen would write stays as it is after Esc
    // or Tab.
    const std::string foreign = "X| A|free    |logo    |alpha";
    for (const uint8_t endKey : {kEsc, uint8_t{9}}) {
        writeKeyFile("AB", {foreign});
        choose(2);
        term.key(endKey);
        EditCodeText(app, state);
        // The whole line is compared: a rewrite in the screen's own form would show here even with
        // the same code and text.
        EXPECT_EQ(keyFileText("AB"), Dos({foreign})) << int{endKey};
    }
    EXPECT_FALSE(alarmed());
}

TEST_F(CodeLineScreenTest, SeventyCharactersAreStoredWholeAndShownPaddedToThirty) {
    writeKeyFile("AB", {kSep, GroupLine("01")});
    std::string seventy;
    // The letters run on through the alphabet, so a lost or shifted character shows up in the
    // comparison.
    for (int i = 0; i < 70; ++i) seventy += static_cast<char>('a' + i % 26);
    newCode("s");
    ChooseCode(app, state);
    storeText(seventy);
    // Storing leaves the text padded to 80 columns, 70 + 10 here; choosing the line again gives it
    // without the trailing blanks.
    EXPECT_EQ(state.codeText, seventy + std::string(10, ' '));
    choose(2);
    EXPECT_EQ(state.codeText, seventy);
    EXPECT_EQ(keyFileText("AB"), Dos({kSep, CodeLine(" S", seventy), GroupLine("01")}));

    // A short stored text keeps its padded form: the form shows 30 characters, blanks included.
    storeText("short");
    EXPECT_EQ(state.codeText, "short" + std::string(75, ' '));
    PaintCodeLineForm(app, state);
    EXPECT_NE(itemRow(1).find("[ S]"), std::string::npos) << itemRow(1);
    // The form cuts the 80 columns to 30: "short" and 25 blanks.
    EXPECT_NE(itemRow(2).find("[short" + std::string(25, ' ') + "]"), std::string::npos)
        << itemRow(2);
}

TEST_F(CodeLineScreenTest, AFileWithoutGroupLinesGetsTheNewCodeAtItsEnd) {
    struct Case {
        std::vector<std::string> lines;
    };
    // An empty file, then one that has a code line but no group line to put the new code before.
    const Case cases[] = {{{}}, {{FlagLine(), CodeLine(" A", "alpha")}}};
    for (const Case& c : cases) {
        writeKeyFile("AB", c.lines);
        newCode("b");
        ChooseCode(app, state);
        storeText("beta");
        std::vector<std::string> after = c.lines;
        after.push_back(CodeLine(" B", "beta"));
        EXPECT_EQ(keyFileText("AB"), Dos(after)) << c.lines.size();
        storeText("once more");  // replaced now, not appended again
        after.back() = CodeLine(" B", "once more");
        EXPECT_EQ(keyFileText("AB"), Dos(after)) << c.lines.size();
    }
}

TEST_F(CodeLineScreenTest, DeletingKeepsEveryOtherLine) {
    // "A " and " a" are near misses: a code matches only with both columns and its case the same.
    // The blank, empty and one-character lines must survive as they are.
    const std::vector<std::string> lines = {FlagLine(),
                                            CodeLine(" A", "alpha"),
                                            CodeLine("A ", "not the same"),
                                            CodeLine(" a", "nor"),
                                            std::string(185, ' '),
                                            "",
                                            kSep,
                                            GroupLine("01"),
                                            Entry("x"),
                                            "X"};
    writeKeyFile("AB", lines);
    choose(2);
    DeleteCode(app, state);
    std::vector<std::string> after = lines;
    after.erase(after.begin() + 1);
    EXPECT_EQ(keyFileText("AB"), Dos(after));
    EXPECT_EQ(state.currentCode, "");
}

TEST_F(CodeLineScreenTest, AChangeThatDidNotTakePlaceIsReported) {
    // A code can be typed for a file that does not exist; the failure comes only when it is
    // stored.
    app.values.currentKeyFileName = "GONE";
    newCode("g");
    ChooseCode(app, state);
    storeText("text");
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(670));

    // Cleared so that the next alarm can only come from DeleteCode.
    term.tones.clear();
    DeleteCode(app, state);
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(670));
    EXPECT_EQ(state.currentCode, " G");  // still chosen
    // Neither attempt may create the missing key file.
    EXPECT_EQ(directoryNames(), std::vector<std::string>{"UTILS.MSG"});
}

// A typed code is a new one: a line of it that another user made since the list was shown is
// not overwritten. Once stored, the line is the user's own and is stored over while it stands.
TEST_F(CodeLineScreenTest, ATypedCodeIsNotStoredOverALineAnotherUserMadeMeanwhile) {
    writeKeyFile("AB", {kSep, GroupLine("01")});
    newCode("o");
    ChooseCode(app, state);
    const std::vector<std::string> theirs = {CodeLine(" O", "theirs"), kSep, GroupLine("01")};
    // Written between the choice and the storing, as another user's change would be.
    writeKeyFile("AB", theirs);
    storeText("mine");
    EXPECT_TRUE(alarmed());
    // A refusal has its own message, apart from 670 for a change that did not take place.
    EXPECT_TRUE(messageLineShows(675));
    EXPECT_EQ(keyFileText("AB"), Dos(theirs));

    term.tones.clear();
    writeKeyFile("AB", {CodeLine(" A", "alpha"), kSep, GroupLine("01")});
    newCode("n");
    ChooseCode(app, state);
    storeText("one");
    term.key(8).key(8).key(8);  // Backspace: the prompt starts with the stored text
    storeText("two");
    EXPECT_EQ(keyFileText("AB"),
              Dos({CodeLine(" A", "alpha"), kSep, CodeLine(" N", "two"), GroupLine("01")}));
    EXPECT_FALSE(alarmed());
    const std::vector<std::string> changed = {CodeLine(" A", "alpha"), kSep,
                                              CodeLine(" N", "changed"), GroupLine("01")};
    writeKeyFile("AB", changed);
    // The line no longer holds the "two" stored last, so the right to store over it has ended.
    storeText("three");
    EXPECT_TRUE(alarmed());
    EXPECT_EQ(keyFileText("AB"), Dos(changed));
}

// The whole screen, through its items.
class CodeLineScreenRunTest : public CodeLineScreenTest {};

TEST_F(CodeLineScreenRunTest, EntersStoresAndDeletesACode) {
    writeKeyFile("AB", {FlagLine(), kSep, GroupLine("01")});
    term.extended(F(1));
    newCode("c");
    term.extended(F(2)).type("coded").key(kEnter);
    term.extended(F(5)).key('x');  // the 'x' is left: item 5 ended the screen
    CodeLineScreen(app);
    // The unread 'x' proves that F5 ended the screen; had it gone to a prompt, the 'x' could have
    // been read too.
    EXPECT_FALSE(term.scriptDone());
    EXPECT_EQ(keyFileText("AB"), Dos({FlagLine(), kSep, CodeLine(" C", "coded"), GroupLine("01")}));

    term.extended(F(1));
    listLine(2);
    // Item 3 deletes the code stored by the first run; Esc then leaves the screen.
    term.extended(F(3)).key(kEsc);
    CodeLineScreen(app);
    EXPECT_EQ(keyFileText("AB"), Dos({FlagLine(), kSep, GroupLine("01")}));
    EXPECT_FALSE(alarmed());
}

TEST_F(CodeLineScreenRunTest, WithoutACodeItems2And3DoNothing) {
    writeKeyFile("AB", {CodeLine(" A", "alpha"), kSep, GroupLine("01")});
    const std::string before = keyFileText("AB");
    // No code at the start; then a new-code prompt left with Esc leaves none either.
    term.extended(F(2)).extended(F(3)).extended(F(4));
    term.extended(F(1));
    // Enter on the empty prompt, so the list was opened and answered but still no code is chosen.
    newCode("");
    term.extended(F(1));
    listLine(1);
    term.key(kEsc);
    // If item 2 opened its prompt here, F3 and F5 would go to the prompt instead of the screen.
    term.extended(F(2)).extended(F(3)).extended(F(5)).key('x');
    CodeLineScreen(app);
    EXPECT_FALSE(term.scriptDone());
    EXPECT_EQ(keyFileText("AB"), before);
    EXPECT_FALSE(alarmed());
}

TEST_F(CodeLineScreenRunTest, AnItemDisabledUnderTheBarDoesNothing) {
    writeKeyFile("AB", {CodeLine(" A", "alpha"), CodeLine(" B", "beta"), kSep, GroupLine("01")});
    term.extended(F(1));
    listLine(2);
    // Item 3 by the bar deletes " A"; the bar stays on item 3, disabled now.
    term.extended(kDown).extended(kDown).key(kEnter);
    // The first Enter falls on the disabled item and must do nothing; F5 then still has to leave
    // the screen.
    term.key(kEnter).extended(F(5)).key('x');
    CodeLineScreen(app);
    EXPECT_FALSE(term.scriptDone());
    EXPECT_EQ(keyFileText("AB"), Dos({CodeLine(" B", "beta"), kSep, GroupLine("01")}));
}

TEST_F(CodeLineScreenRunTest, StartsEmptyAndLeavesTheScreenAsItFoundIt) {
    writeKeyFile("AB", {CodeLine(" A", "alpha")});
    // Fills the screen with a running letter pattern, so that cells the window covered and did not
    // give back differ from before.
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            screen::PutCell(app.screen, static_cast<uint8_t>('a' + (row + column) % 26), 0x17,
                            column, row);
    const std::string before = term.rowText(8) + term.rowText(10);
    term.extended(F(5));
    CodeLineScreen(app);
    EXPECT_EQ(term.rowText(8) + term.rowText(10), before);  // window slot 3 closed

    // This run leaves with " A" chosen, to show that the next one does not take it over.
    term.extended(F(1));
    listLine(2);
    term.extended(F(5));
    CodeLineScreen(app);

    // The code chosen last time is gone: item 2 is disabled again, so F5 leaves.
    term.extended(F(2)).extended(F(5)).key('x');
    CodeLineScreen(app);
    EXPECT_FALSE(term.scriptDone());
    EXPECT_EQ(keyFileText("AB"), Dos({CodeLine(" A", "alpha")}));
}

TEST_F(CodeLineScreenRunTest, TheCodeWidthKeyCyclesTheWidth) {
    const int16_t before = app.values.codeWidth;
    term.extended(platform::scan::CtrlF2).key(kEsc);
    CodeLineScreen(app);
    EXPECT_NE(app.values.codeWidth, before);
    // The window keeps a code width of its own, which must follow the program's value; which width
    // comes next is not checked.
    EXPECT_EQ(app.screen.windows[3].codeWidth, app.values.codeWidth);
}

}  // namespace
}  // namespace keyfile::testing
