/*
 * Sets up what a key file screen needs to run in a test: an App on a scripted terminal, a
 * temporary LANG directory and a message file written from a table of texts. A test writes its key
 * files, queues keys on the terminal, calls a screen, and then looks at the files, the tones and
 * the painted rows. EntryScreens builds on KeyFileScreens and replaces the message file with a
 * larger one, adding a logo directory and a current group. Expected messages come from the same
 * tables as the message file, so the two agree.
 */
#pragma once
// A program context on the scripted terminal with a temporary language directory, for the tests
// of the key file screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app.h"
#include "keyfile/main_menu.h"
#include "keyfile/model_names.h"
#include "platform/terminal/scripted_terminal.h"
#include "screen/messages.h"
#include "screen/video.h"
#include "support/test_support.h"

namespace keyfile::testing {

namespace fs = std::filesystem;

// These two are character codes for term.key(). kDown below is a scan code and goes through
// term.extended(), as do the values of F().
inline constexpr uint8_t kEnter = 13, kEsc = 27;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kTitleScreenFill = 219;

inline uint8_t F(int n) { return static_cast<uint8_t>(58 + n); }  // scan codes of F1 to F10

inline const std::map<int, std::string> kTexts = {
    {451, "Key file maintenance"},
    {453, "<new key file>"},
    {455, "Key file "},
    {460, "<new group>"},
    {461, "Key files"},
    {462, "*.KEY"},
    {465, "No key file found"},
    {466, "Group "},
    {473, "Not a valid group number"},
    {467, "Insert entries"},
    {468, "Delete entries"},
    {469, "Change entries"},
    {470, "Back"},
    {475, "Delete the group"},
    {474, "Groups"},
    {520, "The group exists"},
    {670, "The file was not changed"},
    {671, "Not a valid file name"},
    {674, "Lines not kept"},
    {675, "Changed meanwhile"},
    {496, "Text"},
    {497, "(up to 70 characters)"},
    {511, "Codes"},
    {526, "Code "},
    {527, "Text "},
    {528, "Delete the code"},
    {529, "Back"},
    {665, "New code"},
    {666, "(one character)"},
};

using testsupport::MessageFile;

// The last line gets its CR LF too, and an empty list gives an empty text, so writeKeyFile("AB",
// {}) creates a file of zero bytes.
inline std::string Dos(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class KeyFileScreens : public ::testing::Test {
protected:
    KeyFileScreens() : app(term) {
        fs::create_directories(lang());
        testsupport::WriteFile(lang() / "UTILS.MSG", MessageFile(kTexts));
        // The directory ends in a backslash because file names are appended to it directly, as
        // with UTILS.MSG below.
        app.values.languageDirectory = dir.dos() + "LANG\\";
        app.values.titleText = "keyedit ";
        app.values.versionText = "V5.11 ";
        screen::InitScreenLibrary(app.screen);
        screen::SetMessageFile(app.screen, app.values.languageDirectory + "UTILS.MSG");
        DefineMainMenuWindow(app);
    }

    fs::path lang() const { return dir / "LANG"; }
    fs::path keyFile(const std::string& name) const { return lang() / (name + ".KEY"); }
    void writeKeyFile(const std::string& name, const std::vector<std::string>& lines) const {
        testsupport::WriteFile(keyFile(name), Dos(lines));
    }
    std::string keyFileText(const std::string& name) const {
        return testsupport::ReadFile(keyFile(name));
    }
    // The names in the language directory, sorted.
    std::vector<std::string> directoryNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(lang()))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted to make comparisons
        // repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }
    // at() throws for a number that is not in the table, so a mistyped message number fails the
    // test instead of matching an empty text.
    std::string message(int n) const { return kTexts.at(n); }
    // Any tone since the start of the test or the last term.tones.clear() counts, so a test with
    // several calls has to clear the list between them.
    bool alarmed() const { return !term.tones.empty(); }
    bool messageLineShows(int n) const {
        return term.rowText(25).find(message(n)) != std::string::npos;
    }
    // The title screen fills the screen body; nothing else in these tests draws that character.
    bool titleScreenPainted() const { return term.charAt(1, 12) == kTitleScreenFill; }

    // The order of these members matters: app is constructed from term, so term must be declared
    // before it. Destruction runs the other way, with the directory last.
    testsupport::TempDir dir;
    platform::ScriptedTerminal term;
    App app;
};

// The key file screens with the texts of the entry editor and the entry kinds, a logo directory
// and a current group (07 of AB.KEY).
inline std::map<int, std::string> EntryTexts() {
    std::map<int, std::string> texts = kTexts;
    const std::map<int, std::string> more = {
        {452, "*.LGO"},
        {454, "No logo files"},
        {463, "Key file name"},
        {464, "(1 to 8)"},
        {471, "Group number"},
        {472, "(1 to 99)"},
        {476, "Delete entry"},
        {477, "Entry "},
        {478, "Kind "},
        {479, "Code "},
        {480, "Free "},
        {481, "Logo "},
        {482, "Main "},
        {483, "Second "},
        {484, "Back"},
        {485, "Logo name"},
        {486, "(8)"},
        {487, "Second text"},
        {488, "(70)"},
        {489, "Entries"},
        {490, "Entry number"},
        {491, "(1 to 40)"},
        {492, "Entry codes"},
        {494, "Free field"},
        {495, "(8)"},
        {496, "Text"},
        {497, "(70)"},
        {498, "Kinds"},
        {499, "Store"},
        {513, "New entry "},
        {514, "Hot key"},
        {515, "(1)"},
        {516, "Name"},
        {517, "(40)"},
        {518, "Value"},
        {519, "(30)"},
        {523, "Logos"},
        {524, "First mark \xfb"},
        {525, "Second mark \xfb"},
        {529, "BK back"},
        {550, "Selection lists"},
        {672, "Bad character"},
    };
    // insert() does not replace a number that is already present, so 497 keeps "(up to 70
    // characters)" from kTexts. The assignments that follow do replace.
    texts.insert(more.begin(), more.end());
    for (const EntryKind& kind : kEntryKinds)
        texts[kind.message] = std::string(1, kind.letter) + "  kind " + kind.letter;
    // Fills 530 to 549, from "CA code" to "CT code".
    for (int i = 1; i <= 20; ++i)
        texts[529 + i] = "C" + std::string(1, static_cast<char>('A' + i - 1)) + " code";
    // Fills 551 to 657. The number is padded to three digits in front, so i = 7 gives "007 list
    // 7"; with 107 as the highest, the count of zeros cannot go below 0.
    for (int i = 1; i <= 107; ++i) {
        std::string number = std::to_string(i);
        texts[550 + i] = std::string(3 - number.size(), '0') + number + " list " + number;
    }
    return texts;
}

class EntryScreens : public KeyFileScreens {
protected:
    EntryScreens() {
        // The base constructor has already written this file from kTexts and set its path, so only
        // the content is replaced. texts is filled by now, although it is declared last, because
        // members are initialised before the constructor body runs.
        testsupport::WriteFile(lang() / "UTILS.MSG", MessageFile(texts));
        fs::create_directories(dir / "LOGO");
        app.values.logoDirectory = dir.dos() + "LOGO\\";
        app.values.currentKeyFileName = "AB";
        app.group.currentGroupNumber = 7;
        app.group.groupText = "07";
    }
    std::string text(int n) const { return texts.at(n); }
    // Looks in this object's texts, so it follows changeTexts, while messageLineShows keeps to the
    // fixed kTexts.
    bool messageLineShowsText(int n) const {
        return term.rowText(25).find(text(n)) != std::string::npos;
    }
    // Rewrites the message file with some texts changed.
    void changeTexts(const std::map<int, std::string>& changed) {
        // The table and the file are changed together, so that text(n) goes on matching what the
        // message file holds. Numbers not named in changed keep their texts.
        for (const auto& [number, value] : changed) texts[number] = value;
        testsupport::WriteFile(lang() / "UTILS.MSG", MessageFile(texts));
    }

    // A copy for each fixture object, and GoogleTest makes a new object for each test, so changed
    // texts do not carry over to another test.
    std::map<int, std::string> texts = EntryTexts();
};

}  // namespace keyfile::testing
