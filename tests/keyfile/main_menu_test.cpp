// The main menu, the key file choice and the flag line on the scripted terminal and real files.
#include "keyfile/main_menu.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <map>

#include "key_file_screens_fixture.h"
#include "keyfile/key_file_choice.h"
#include "keyfile/screen_support.h"
#include "model/key_file.h"
#include "platform/files/dos_files.h"
#include "support/key_lines.h"

namespace keyfile::testing {
namespace {

using testsupport::ReadFile;

void SetLastChange(const fs::path& file, int year, int month, int day, int hour, int minute) {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const time_t when = std::mktime(&local);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

std::string EntryLineNumbered(int n) {
    return EntryLine('A', kSeparator, "01", "", "", "entry " + std::to_string(n), "");
}

class MainMenuTest : public KeyFileScreens {
protected:
    std::string itemRow(int item) const {
        return term.rowText(app.screen.windows[1].firstRow + item - 1);
    }
    // Chooses the n-th listed key file.
    void chooseListed(int n) {
        for (int i = 0; i < n; ++i) term.extended(kDown);
        term.key(kEnter);
    }
    void nameAtPrompt(const std::string& name) { term.key(kEnter).type(name).key(kEnter); }
    FileList keyFiles;
    bool flagState = false;
};

TEST_F(MainMenuTest, WithoutKeyFileOnlyItems1And7React) {
    writeKeyFile("AB", {EntryLineNumbered(1)});
    const std::string before = keyFileText("AB");
    for (int item = 2; item <= 7; ++item) term.extended(F(item));
    term.key('x');  // left over when item 7 ended the menu
    MainMenu(app);
    EXPECT_FALSE(term.scriptDone());
    EXPECT_FALSE(alarmed());             // item 5 would have tried a rewrite
    EXPECT_FALSE(titleScreenPainted());  // items 2, 3, 4 and 6 paint it before their screens
    EXPECT_TRUE(app.values.currentKeyFileName.empty());
    EXPECT_EQ(keyFileText("AB"), before);

    PaintMainForm(app, false);
    EXPECT_NE(itemRow(1).find("[]"), std::string::npos) << itemRow(1);
}

// The main menu defines its own window: slot 1, item lines for its seven items.
TEST_F(MainMenuTest, RunsInItsOwnWindowInSlot1) {
    app.screen.windows[1] = {};
    term.extended(F(7));
    MainMenu(app);
    const screen::WindowSlot& w = app.screen.windows[1];
    EXPECT_EQ(w.left, 3);
    EXPECT_EQ(w.top, 5);
    EXPECT_EQ(w.width, 73 + 1);
    EXPECT_EQ(w.height, 9 + 1);
    EXPECT_EQ(w.titleRows, 1);
    EXPECT_EQ(w.codeWidth, 11);
    EXPECT_EQ(w.rows, 7);
}

TEST_F(MainMenuTest, ListsKeyFilesInDirectoryOrderWithDateTimeAndSize) {
    writeKeyFile("AB", {EntryLineNumbered(1)});
    writeKeyFile("CD", {});
    writeKeyFile("EF", {EntryLineNumbered(1), EntryLineNumbered(2)});
    SetLastChange(keyFile("AB"), 1994, 3, 5, 9, 5);
    SetLastChange(keyFile("CD"), 2026, 12, 22, 23, 59);
    SetLastChange(keyFile("EF"), 2001, 10, 1, 12, 0);
    fs::create_directory(lang() / "SUB.KEY");  // a plain directory is skipped
    testsupport::WriteFile(lang() / "NOTE.TXT", "x");

    term.key(kEsc);
    ChooseKeyFile(app, keyFiles, flagState);

    // The order in which the host's directory gives its entries, read past the program's own
    // directory search: only the key files, nothing else in between.
    std::vector<std::string> expectedOrder;
    for (const fs::directory_entry& e : fs::directory_iterator(lang()))
        if (e.is_regular_file() && e.path().extension() == ".KEY")
            expectedOrder.push_back(e.path().stem().string());
    ASSERT_EQ(expectedOrder.size(), 3u);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"AB", {"AB      ", " 5.03.94", " 9:05", "187"}},
        {"CD", {"CD      ", "22.12.126", "23:59", "0"}},
        {"EF", {"EF      ", " 1.10.101", "12:00", "374"}},
    };
    ASSERT_EQ(keyFiles.size(), expectedOrder.size());
    for (size_t i = 0; i < expectedOrder.size(); ++i) {
        const KeyFileRecord& record = keyFiles[i];
        const std::vector<std::string>& fields = expected.at(expectedOrder[i]);
        EXPECT_EQ(record.name, fields[0]);
        EXPECT_EQ(record.date, fields[1]);
        EXPECT_EQ(record.time, fields[2]);
        EXPECT_EQ(std::to_string(record.size), fields[3]);
    }

    // The list shows the new-file line and then one line per record, in the same order.
    ShowKeyFileList(app, keyFiles);
    const lists::LineList& shown = app.pickList.lines;
    ASSERT_EQ(shown.count(), static_cast<int>(keyFiles.size()) + 1);
    EXPECT_EQ(shown.at(1), message(453));
    for (size_t i = 0; i < keyFiles.size(); ++i)
        EXPECT_EQ(shown.at(static_cast<int>(i) + 2), FileListLine(keyFiles[i]));
    lists::PickListClose(app.pickList);
}

TEST(KeyFileRecordTest, FormatsNameDateTimeAndListLine) {
    struct Case {
        std::string fileName;
        int year, month, day, hour, minute;
        int32_t size;
        std::string line;
    };
    const Case cases[] = {
        {"AB.KEY", 1994, 3, 5, 9, 5, 10, "AB         5.03.94  9:05       10"},
        {"LONGNAME.KEY", 2026, 12, 22, 23, 59, 12345678, "LONGNAME  22.12.126 23:59  12345678"},
        {"NOEXT", 1905, 1, 1, 0, 0, 0, "NOEXT      1.01. 5  0:00        0"},
        {"A.B.KEY", 1999, 11, 30, 10, 10, 1234567, "A.B       30.11.99 10:10  1234567"},
    };
    for (const Case& c : cases) {
        platform::DirectoryEntry entry;
        entry.name = c.fileName;
        entry.year = c.year;
        entry.month = c.month;
        entry.day = c.day;
        entry.hour = c.hour;
        entry.minute = c.minute;
        entry.size = c.size;
        EXPECT_EQ(FileListLine(MakeKeyFileRecord(entry)), c.line) << c.fileName;
    }
}

TEST_F(MainMenuTest, ChoosingAListedFilePadsItsNameAndReadsTheFlagState) {
    writeKeyFile("AB", {CodeLine(" A", "code"), FlagLine()});  // a flag line anywhere counts
    for (const uint8_t key : {kEnter, F(10)}) {
        app.values.currentKeyFileName.clear();
        flagState = false;
        term.extended(kDown);
        if (key == kEnter)
            term.key(kEnter);
        else
            term.extended(key);  // F10 acts as Enter
        ChooseKeyFile(app, keyFiles, flagState);
        EXPECT_EQ(app.values.currentKeyFileName, "AB      ");
        EXPECT_TRUE(flagState);
        EXPECT_EQ(KeyFilePathsOf(app).keyFile, app.values.languageDirectory + "AB.KEY");
        PaintMainForm(app, flagState);
        EXPECT_NE(itemRow(1).find("[AB      ]"), std::string::npos) << itemRow(1);
    }
}

// Every listed name must lead back to its own file: the program works on the file through the
// name alone (language directory + name + ".KEY", looked up case-insensitively).
TEST_F(MainMenuTest, OnlyNamesThatLeadBackToTheirOwnFileAreListed) {
    struct Case {
        const char* hostName;
        bool listed;
    };
    const Case cases[] = {
        {"TB .KEY", false},  // trailing blanks are no part of a name: it would open TB.KEY
        {"TB.KEY", true},          {"DUP.KEY", true},  // found exactly under its own name
        {"dup.key", false},                            // "dup.KEY" would find either of the two
        {"Mixed.key", true},        // the only file of that name whatever the case
        {"LONGNAME12.KEY", false},  // the 8-character name would be another file
        {"A.B.KEY", false},         // no DOS name
        {"LINK.KEY", true},         // a link into the directory: its own name
        {"$TMP$.KEY", false},       // the temporary key file is never a key file
    };
    testsupport::WriteFile(lang() / "REAL.DAT", Dos({EntryLineNumbered(0)}));
    for (const Case& c : cases) {
        if (std::string(c.hostName) == "LINK.KEY")
            fs::create_symlink("REAL.DAT", lang() / c.hostName);
        else
            testsupport::WriteFile(lang() / c.hostName, Dos({EntryLineNumbered(1)}));
    }
    fs::create_directory(lang() / "RODIR.KEY");  // a directory, read-only too, is no key file
    ASSERT_EQ(::chmod((lang() / "RODIR.KEY").c_str(), 0555), 0);
    testsupport::WriteFile(lang() / "SUB\\X.KEY", "");  // a backslash would lead into a directory

    term.key(kEsc);
    ChooseKeyFile(app, keyFiles, flagState);
    std::vector<std::string> listed;
    for (const KeyFileRecord& r : keyFiles) listed.push_back(r.name);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        if (!c.listed) continue;
        std::string name = std::string(c.hostName).substr(0, std::string(c.hostName).rfind('.'));
        name.resize(8, ' ');
        expected.push_back(name);
    }
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    // Choosing each listed name and switching its flag line on changes that one file only.
    std::map<fs::path, std::string> before;
    for (const auto& entry : fs::directory_iterator(lang()))
        if (fs::is_regular_file(fs::symlink_status(entry.path())))
            before[entry.path()] = ReadFile(entry.path());
    for (int position = 1; position <= static_cast<int>(listed.size()); ++position) {
        term.key(kEsc);
        ChooseKeyFile(app, keyFiles, flagState);  // the list as the directory has it now
        const std::string name = RecordAt(keyFiles, position)->name;
        chooseListed(position);
        ChooseKeyFile(app, keyFiles, flagState);
        ASSERT_EQ(app.values.currentKeyFileName, name);
        const bool wasOn = flagState;
        SwitchFlagLine(app, flagState);
        ASSERT_NE(flagState, wasOn) << name;
        // The host file of the path the program builds from the chosen name.
        const fs::path changed = platform::HostPath(KeyFilePathsOf(app).keyFile);
        ASSERT_EQ(changed.filename().string().substr(0, WithoutTrailingBlanks(name).size()),
                  WithoutTrailingBlanks(name));
        for (const auto& entry : fs::directory_iterator(lang())) {
            if (!fs::is_regular_file(fs::symlink_status(entry.path()))) continue;
            const std::string now = ReadFile(entry.path());
            const bool own = fs::equivalent(entry.path(), changed);
            EXPECT_EQ(now != before[entry.path()], own) << name << " changed " << entry.path();
            before[entry.path()] = now;
        }
    }
    EXPECT_TRUE(fs::is_symlink(lang() / "LINK.KEY"));
    EXPECT_EQ(ReadFile(lang() / "REAL.DAT"), Dos({FlagLine(), EntryLineNumbered(0)}));
    ASSERT_EQ(::chmod((lang() / "RODIR.KEY").c_str(), 0755), 0);
}

TEST_F(MainMenuTest, EscInTheListChangesNothing) {
    writeKeyFile("AB", {});
    writeKeyFile("CD", {FlagLine()});
    app.values.currentKeyFileName = "CD";
    flagState = true;
    term.extended(kDown).key(kEsc);
    ChooseKeyFile(app, keyFiles, flagState);
    EXPECT_EQ(app.values.currentKeyFileName, "CD");
    EXPECT_TRUE(flagState);
    EXPECT_FALSE(alarmed());
}

TEST_F(MainMenuTest, ANewNameCreatesAnEmptyKeyFile) {
    writeKeyFile("AB", {FlagLine()});
    flagState = true;
    nameAtPrompt("XYZ");
    ChooseKeyFile(app, keyFiles, flagState);
    EXPECT_EQ(app.values.currentKeyFileName, "XYZ");
    ASSERT_TRUE(fs::exists(keyFile("XYZ")));
    EXPECT_EQ(fs::file_size(keyFile("XYZ")), 0u);
    EXPECT_FALSE(flagState);
    EXPECT_FALSE(alarmed());
}

TEST_F(MainMenuTest, NamingAnExistingFileChoosesItUnchanged) {
    writeKeyFile("AB", {FlagLine(), EntryLineNumbered(1)});
    const std::string before = keyFileText("AB");
    nameAtPrompt("ab");
    ChooseKeyFile(app, keyFiles, flagState);
    EXPECT_EQ(app.values.currentKeyFileName, "AB");  // names are taken in the case of new names
    EXPECT_TRUE(flagState);
    EXPECT_EQ(keyFileText("AB"), before);
    EXPECT_EQ(directoryNames(), (std::vector<std::string>{"AB.KEY", "UTILS.MSG"}));
}

// The switch starts from what the file holds in the rewrite's turn: a flag line that another
// program wrote (or removed) since the file was chosen is not written twice (or removed again),
// and the mark then shows the file as it is.
TEST_F(MainMenuTest, AFlagLineSwitchedMeanwhileIsNotSwitchedAgain) {
    for (const bool addedMeanwhile : {true, false}) {
        const std::vector<std::string> now = addedMeanwhile
                                                 ? std::vector{FlagLine(), EntryLineNumbered(1)}
                                                 : std::vector{EntryLineNumbered(1)};
        app.values.currentKeyFileName = "AB";
        flagState = !addedMeanwhile;  // what the file held when it was chosen
        writeKeyFile("AB", now);
        term.tones.clear();
        SwitchFlagLine(app, flagState);
        EXPECT_EQ(keyFileText("AB"), Dos(now)) << addedMeanwhile;
        EXPECT_EQ(flagState, addedMeanwhile);
        EXPECT_TRUE(alarmed());
        EXPECT_TRUE(messageLineShows(675));
    }
}

// After the new-name prompt the flag state is read again in every case: Esc and a refused name
// too.
TEST_F(MainMenuTest, TheFlagStateIsReadAgainAfterTheNewNamePromptWhateverItsEnd) {
    for (const std::string ending : {"esc", "refused"}) {
        writeKeyFile("AB", {EntryLineNumbered(1)});
        app.values.currentKeyFileName = "AB";
        flagState = false;
        writeKeyFile("AB", {FlagLine(), EntryLineNumbered(1)});  // another program's change
        term.key(kEnter);
        if (ending == "esc")
            term.key(kEsc);
        else
            term.type("A*").key(kEnter);
        ChooseKeyFile(app, keyFiles, flagState);
        EXPECT_EQ(app.values.currentKeyFileName, "AB") << ending;
        EXPECT_TRUE(flagState) << ending;
        SwitchFlagLine(app, flagState);
        EXPECT_EQ(keyFileText("AB"), Dos({EntryLineNumbered(1)})) << ending;
    }
}

TEST_F(MainMenuTest, ATypedNameLeadsToThatNameNotToAnotherSpellingOfIt) {
    writeKeyFile("Orders", {EntryLineNumbered(1)});
    writeKeyFile("ORDERS", {});
    const std::string other = keyFileText("Orders");
    nameAtPrompt("orders");
    ChooseKeyFile(app, keyFiles, flagState);
    SwitchFlagLine(app, flagState);
    EXPECT_EQ(keyFileText("ORDERS"), Dos({FlagLine()}));
    EXPECT_EQ(keyFileText("Orders"), other);
}

TEST_F(MainMenuTest, AnEmptyAnswerLeavesNoKeyFileChosen) {
    writeKeyFile("AB", {});
    app.values.currentKeyFileName = "AB";
    term.key(kEnter).key(' ').key(kEnter);  // the first key blanks the field
    ChooseKeyFile(app, keyFiles, flagState);
    EXPECT_FALSE(KeyFileChosen(app));
    EXPECT_EQ(directoryNames(), (std::vector<std::string>{"AB.KEY", "UTILS.MSG"}));
}

TEST_F(MainMenuTest, AnInvalidNameIsRefusedAndCreatesNothing) {
    writeKeyFile("AB", {});
    const std::vector<std::string> before = directoryNames();
    // The rule itself has its table (KeyFileNameTest): here a path and a device.
    for (const std::string name : {"A\\B", "CON"}) {
        app.values.currentKeyFileName = "AB";
        term.tones.clear();
        nameAtPrompt(name);
        ChooseKeyFile(app, keyFiles, flagState);
        EXPECT_TRUE(alarmed()) << name;
        EXPECT_TRUE(messageLineShows(671)) << name;
        EXPECT_EQ(app.values.currentKeyFileName, "AB") << name;
        EXPECT_EQ(directoryNames(), before) << name;
    }
}

TEST(KeyFileNameTest, AcceptsOnlyDosNamesOfOneToEightCharacters) {
    for (const std::string& name :
         std::vector<std::string>{"XYZ", "A", "12345678", "COM10", "LPT0", "CONSOLE", "A-B_C$~!",
                                  std::string("\x8E"
                                              "B")})
        EXPECT_TRUE(IsValidKeyFileName(name)) << name;
    for (const std::string& name : std::vector<std::string>{"",
                                                            "123456789",
                                                            "A.KEY",
                                                            "A:",
                                                            "A\\",
                                                            "/A",
                                                            "A*",
                                                            "?",
                                                            "A B",
                                                            "A|B",
                                                            "A\"B",
                                                            "A+B",
                                                            "A,B",
                                                            "A;B",
                                                            "A<B",
                                                            "A=B",
                                                            "A>B",
                                                            "A[B",
                                                            "A]B",
                                                            std::string("A\x01"),
                                                            std::string("A\x7F"),
                                                            "CON",
                                                            "con",
                                                            "PRN",
                                                            "AUX",
                                                            "NUL",
                                                            "COM1",
                                                            "COM9",
                                                            "LPT1",
                                                            "lpt9",
                                                            "CLOCK$",
                                                            "$TMP$",
                                                            "$tmp$"})
        EXPECT_FALSE(IsValidKeyFileName(name)) << name;
}

TEST_F(MainMenuTest, AKeyFileThatCannotBeCreatedIsRefused) {
    writeKeyFile("AB", {});
    fs::create_directory(keyFile("XYZ"));  // the name is taken by a directory
    app.values.currentKeyFileName = "AB";
    nameAtPrompt("XYZ");
    ChooseKeyFile(app, keyFiles, flagState);
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(671));
    EXPECT_EQ(app.values.currentKeyFileName, "AB");
    EXPECT_TRUE(fs::is_directory(keyFile("XYZ")));
}

TEST_F(MainMenuTest, AnEmptyLanguageDirectoryStillOffersTheNewFileLine) {
    nameAtPrompt("FIRST");
    ChooseKeyFile(app, keyFiles, flagState);
    EXPECT_TRUE(alarmed());  // no key file found
    EXPECT_EQ(app.values.currentKeyFileName, "FIRST");
    EXPECT_TRUE(fs::exists(keyFile("FIRST")));
}

TEST_F(MainMenuTest, TheFlagLineSwitchedOnComesFirst) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 10; ++n) lines.push_back(EntryLineNumbered(n));
    writeKeyFile("AB", lines);
    app.values.currentKeyFileName = "AB      ";
    SwitchFlagLine(app, flagState);
    EXPECT_TRUE(flagState);
    std::vector<std::string> expected = {testsupport::KeyLine('R', '|', "")};
    expected.insert(expected.end(), lines.begin(), lines.end());
    EXPECT_EQ(keyFileText("AB"), Dos(expected));
}

TEST_F(MainMenuTest, TheFlagLineSwitchedOnForAnEmptyFileIsItsOnlyLine) {
    writeKeyFile("AB", {});
    app.values.currentKeyFileName = "AB";
    SwitchFlagLine(app, flagState);
    EXPECT_TRUE(flagState);
    EXPECT_EQ(keyFileText("AB"), Dos({FlagLine()}));
}

TEST_F(MainMenuTest, TheFlagLineSwitchedOffDropsEveryRLine) {
    writeKeyFile("AB", {FlagLine(), EntryLineNumbered(1), SeparatorLine(), "R short",
                        GroupLine("01"), EntryLineNumbered(2), FlagLine()});
    app.values.currentKeyFileName = "AB";
    flagState = true;
    SwitchFlagLine(app, flagState);
    EXPECT_FALSE(flagState);
    EXPECT_EQ(keyFileText("AB"),
              Dos({EntryLineNumbered(1), SeparatorLine(), GroupLine("01"), EntryLineNumbered(2)}));
}

TEST_F(MainMenuTest, AFlagSwitchThatDidNotTakePlaceIsReported) {
    app.values.currentKeyFileName = "GONE";
    SwitchFlagLine(app, flagState);
    EXPECT_FALSE(flagState);
    EXPECT_TRUE(alarmed());
    EXPECT_TRUE(messageLineShows(670));
    EXPECT_EQ(directoryNames(), std::vector<std::string>{"UTILS.MSG"});
}

TEST_F(MainMenuTest, RunsChoiceAndFlagSwitchUntilLeft) {
    writeKeyFile("AB", {EntryLineNumbered(1)});
    const std::string before = keyFileText("AB");
    // Choose AB, switch the flag line on, leave with item 7.
    term.extended(F(1));
    chooseListed(1);
    term.extended(F(5)).extended(F(7));
    MainMenu(app);
    EXPECT_TRUE(term.scriptDone());
    EXPECT_EQ(keyFileText("AB"), Dos({FlagLine(), EntryLineNumbered(1)}));

    // Again: switched on and off, left with Esc.
    writeKeyFile("AB", {EntryLineNumbered(1)});
    term.extended(F(1));
    chooseListed(1);
    term.extended(F(5)).extended(F(5)).key(kEsc);
    MainMenu(app);
    EXPECT_TRUE(term.scriptDone());
    EXPECT_EQ(keyFileText("AB"), before);
    EXPECT_FALSE(alarmed());
}

TEST_F(MainMenuTest, AnItemDisabledUnderTheBarDoesNothing) {
    writeKeyFile("AB", {SeparatorLine(), GroupLine("01")});
    term.extended(F(1));
    chooseListed(1);
    // Item 3 by the bar; deleting the only group deletes the key file under it.
    term.extended(kDown).extended(kDown).key(kEnter);
    term.extended(F(1)).key(kEnter).extended(F(3)).extended(F(6));
    // The bar is still on item 3, disabled now: Enter does nothing and item 7 leaves.
    term.key(kEnter).extended(F(7)).key('x');
    MainMenu(app);
    EXPECT_FALSE(fs::exists(keyFile("AB")));
    EXPECT_FALSE(KeyFileChosen(app));
    EXPECT_FALSE(term.scriptDone());  // the 'x' is left: item 7 ended the menu
}

TEST_F(MainMenuTest, SubScreensOpenOverANewTitleScreen) {
    writeKeyFile("AB", {SeparatorLine(), GroupLine("01")});
    const std::string before = keyFileText("AB");
    for (const int item : {2, 3, 4, 6}) {
        term.screen().scrollUp(0, 0, 79, 24, 0, 7);  // a blank screen
        term.extended(F(1));
        chooseListed(1);
        term.extended(F(item));
        term.extended(F(item == 6 ? 5 : 6));  // leaves the code line screen or the group screen
        term.extended(F(7));
        MainMenu(app);
        EXPECT_TRUE(term.scriptDone()) << item;
        EXPECT_TRUE(titleScreenPainted()) << item;
        EXPECT_EQ(keyFileText("AB"), before) << item;
    }
}

}  // namespace
}  // namespace keyfile::testing
