// Changes that must not take place: a key file whose lines cannot all be kept, and a file that
// another user changed under the entry or code line chosen. Each is refused with its message and
// leaves the file byte for byte as it was.
#include <functional>

#include "key_file_screens_fixture.h"
#include "keyfile/code_line_operations.h"
#include "keyfile/entry_operations.h"
#include "keyfile/group_maintenance.h"
#include "keyfile/group_operations.h"
#include "keyfile/key_file_choice.h"
#include "keyfile/main_menu.h"
#include "model/key_file.h"

namespace keyfile::testing {
namespace {

using Lines = std::vector<std::string>;

std::string Entry(const std::string& free) {
    return EntryLine('E', kSeparator, "01", free, "", "", "text " + free);
}
const std::string kCode = CodeLine(" A", "code text");
const Lines kBase = {kCode, SeparatorLine(), GroupLine("07"), Entry("E1"), Entry("E2")};

std::string JoinedBy(const Lines& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

class RewriteRefusal : public EntryScreens {
protected:
    // An entry of group 07 loaded for a change (mode 3) or a deletion (mode 2), as its list left
    // it: the line in its slot of the entry table.
    EntryEditorState loadedEntry(int mode, int number, const std::string& line) {
        EntryEditorState state;
        state.mode = mode;
        state.entryNumber = number;
        state.entryNumberText = TwoDigits(number);
        state.entryTable.slot(number) = line;
        LoadEntry(app, state, line);
        return state;
    }
    // The code " A" as the code list left it: the first code line of the file.
    CodeLineState listedCode() {
        CodeLineState state;
        state.currentCode = " A";
        state.codeText = "code text";
        state.codeLineTable = {kCode};
        state.listedLine = 0;
        return state;
    }
    void storeCodeText(CodeLineState state) {
        term.key(kEnter);  // the text confirmed as it stands
        EditCodeText(app, state);
    }
};

// ---- files that do not read whole ----

TEST_F(RewriteRefusal, AFileWhoseLinesCannotAllBeKeptIsLeftAsItIs) {
    const std::pair<const char*, std::string> files[] = {
        {"a line of 256 characters", Dos(kBase) + std::string(256, 'L') + "\r\n"},
        {"data after a character 26", Dos(kBase) + "\x1a" + Dos({Entry("E3")})},
        {"Unix line ends", JoinedBy(kBase, "\n")},
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"flag line",
         [&] {
             bool flagState = false;
             SwitchFlagLine(app, flagState);
             EXPECT_FALSE(flagState);
         }},
        {"group append",
         [&] {
             term.extended(F(1)).key(kEnter).type("9").key(kEnter).extended(F(6));
             GroupMaintenance(app, kCreateMode);
         }},
        {"group deletion", [&] { DeleteGroup(app); }},
        {"entry store",
         [&] {
             EntryEditorState state = loadedEntry(kChangeMode, 1, Entry("E1"));
             StoreEntry(app, state);
         }},
        {"entry deletion",
         [&] {
             EntryEditorState state = loadedEntry(kDeleteEntryMode, 2, Entry("E2"));
             DeleteEntry(app, state);
         }},
        {"code line store", [&] { storeCodeText(listedCode()); }},
    };
    for (const auto& [fileName, bytes] : files) {
        for (const auto& [changeName, change] : changes) {
            testsupport::WriteFile(keyFile("AB"), bytes);
            std::vector<std::string> before;
            ScanKeyFile(KeyFilePathsOf(app).keyFile, [&](std::string_view line) {
                before.emplace_back(line);
                return true;
            });
            term.tones.clear();
            change();
            EXPECT_EQ(keyFileText("AB"), bytes) << fileName << ", " << changeName;
            EXPECT_TRUE(alarmed()) << fileName << ", " << changeName;
            EXPECT_TRUE(messageLineShowsText(674))
                << fileName << ", " << changeName << ": " << term.rowText(25);
            EXPECT_EQ(directoryNames(), (Lines{"AB.KEY", "UTILS.MSG"}))
                << fileName << ", " << changeName;
            std::vector<std::string> after;
            ScanKeyFile(KeyFilePathsOf(app).keyFile, [&](std::string_view line) {
                after.emplace_back(line);
                return true;
            });
            EXPECT_EQ(after, before) << fileName << ", " << changeName;
        }
    }
}

// ---- another user changed the file since the list was read ----

// The other user's change, then this user's: the file is as the other user left it, and the
// refusal says that it changed meanwhile.
struct Meanwhile {
    const char* name;
    Lines changedTo;  // what the other user made of kBase
};
const Meanwhile kChangesMeanwhile[] = {
    {"an entry inserted before",
     {kCode, SeparatorLine(), GroupLine("07"), Entry("NEW"), Entry("E1"), Entry("E2")}},
    {"the entry deleted", {kCode, SeparatorLine(), GroupLine("07"), Entry("E2")}},
    {"the entry changed", {kCode, SeparatorLine(), GroupLine("07"), Entry("E1*"), Entry("E2")}},
    {"the group deleted", {kCode}},
};

TEST_F(RewriteRefusal, AStoreOrDeletionOfAnEntryChangedMeanwhileIsRefused) {
    struct Action {
        const char* name;
        int mode;
    };
    for (const Meanwhile& m : kChangesMeanwhile) {
        for (const Action action :
             {Action{"change", kChangeMode}, Action{"delete", kDeleteEntryMode},
              Action{"insert before it", kInsertMode}}) {
            writeKeyFile("AB", m.changedTo);
            EntryEditorState state = loadedEntry(action.mode, 1, Entry("E1"));
            term.tones.clear();
            if (action.mode == kDeleteEntryMode)
                DeleteEntry(app, state);
            else
                StoreEntry(app, state);
            EXPECT_EQ(keyFileText("AB"), Dos(m.changedTo)) << m.name << ", " << action.name;
            EXPECT_TRUE(messageLineShowsText(675)) << m.name << ", " << action.name;
            EXPECT_TRUE(alarmed()) << m.name << ", " << action.name;
        }
    }
}

// An entry number typed beyond the group's entries puts the new entry at the group's end, unless
// another user has put an entry at that number meanwhile.
TEST_F(RewriteRefusal, AnInsertAtANumberTakenMeanwhileIsRefused) {
    writeKeyFile("AB", kBase);
    EntryEditorState state = loadedEntry(kInsertMode, 3, Entry("X"));
    state.entryTable.slot(3).clear();  // the list had no entry 3
    StoreEntry(app, state);
    EXPECT_EQ(keyFileText("AB"),
              Dos({kCode, SeparatorLine(), GroupLine("07"), Entry("E1"), Entry("E2"), Entry("X")}));
    EXPECT_FALSE(alarmed());
    EXPECT_EQ(state.entryTable.slot(3), Entry("X"));  // it stands at that number now

    const Lines taken = {kCode,       SeparatorLine(), GroupLine("07"),
                         Entry("E1"), Entry("E2"),     Entry("OTHER")};
    writeKeyFile("AB", taken);
    state.entryTable.slot(3).clear();
    StoreEntry(app, state);
    EXPECT_EQ(keyFileText("AB"), Dos(taken));
    EXPECT_TRUE(messageLineShowsText(675));
}

TEST_F(RewriteRefusal, StoringTwiceKeepsTrackOfTheStoredLine) {
    writeKeyFile("AB", kBase);
    EntryEditorState state = loadedEntry(kChangeMode, 2, Entry("E2"));
    state.freeField = "CHANGED";
    StoreEntry(app, state);
    state.freeField = "AGAIN";
    StoreEntry(app, state);
    EXPECT_FALSE(alarmed());
    const std::string stored = keyFileText("AB");
    EXPECT_NE(stored.find("AGAIN"), std::string::npos);
    EXPECT_EQ(stored.find("CHANGED"), std::string::npos);

    state = loadedEntry(kInsertMode, 1, Entry("E1"));  // insert before entry 1, twice
    StoreEntry(app, state);
    StoreEntry(app, state);
    EXPECT_FALSE(alarmed());
    std::vector<std::string> lines;
    ScanKeyFile(KeyFilePathsOf(app).keyFile, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], lines[4]);  // the two inserted lines
    EXPECT_EQ(lines[5], Entry("E1"));
}

TEST_F(RewriteRefusal, ACodeLineChangedMeanwhileIsNeitherStoredNorDeleted) {
    const Lines cases[] = {
        {CodeLine(" A", "changed by another user"), SeparatorLine(), GroupLine("07")},
        {CodeLine(" B", "inserted before"), kCode, SeparatorLine(), GroupLine("07")},
        {SeparatorLine(), GroupLine("07")},  // deleted
    };
    for (const Lines& changedTo : cases) {
        for (const bool deleting : {false, true}) {
            writeKeyFile("AB", changedTo);
            term.tones.clear();
            CodeLineState state = listedCode();
            if (deleting)
                DeleteCode(app, state);
            else
                storeCodeText(state);
            EXPECT_EQ(keyFileText("AB"), Dos(changedTo))
                << changedTo[0] << (deleting ? " delete" : " store");
            EXPECT_TRUE(messageLineShowsText(675)) << changedTo[0];
        }
    }
    // Unchanged, the listed line is stored over as ever.
    writeKeyFile("AB", kBase);
    term.tones.clear();
    CodeLineState state = listedCode();
    term.type("new text").key(kEnter);
    EditCodeText(app, state);
    EXPECT_FALSE(alarmed());
    EXPECT_EQ(keyFileText("AB").substr(0, 185), CodeLine(" A", "new text"));
}

}  // namespace
}  // namespace keyfile::testing
