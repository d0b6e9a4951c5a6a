// Values as a user meets them on a copy of the demo installation: every character a key file or
// a message can hold shows its code page 437 glyph in the terminal, and Tab at the entry
// editor's prompts leaves the key file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "platform/cp437.h"
#include "support/key_lines.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;

constexpr int kFileListRow1 = 6, kListRow1 = 7;
constexpr int kFileListColumn = 32, kListColumn = 52;
constexpr int kMainTextRow = 14, kPreviewRow = 21, kPromptLine2Row = 14, kPromptValueRow = 16;
constexpr size_t kChunk = 47;  // the preview shows the first 47 characters of a main text

using testsupport::KeyLine;
using testsupport::PaddedField;

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The glyphs that the terminal shows for the bytes.
std::string Glyphs(const std::string& bytes) {
    std::string text;
    for (const char b : bytes) text += Utf8(platform::Cp437ToUnicode(static_cast<uint8_t>(b)));
    return text;
}

class DemoRun : public e2e::DemoSession {
public:
    // From the main menu: the key file, main menu item 4, the group, the entry form in mode 3.
    void openEntryForm(const std::string& keyFile, const std::string& group) {
        TmuxSession& s = session();
        ASSERT_TRUE(s.waitFor("Leave keyedit")) << s.screenText();
        s.sendKeys({"F1"});
        ASSERT_TRUE(s.waitFor("<Type a name>")) << s.screenText();
        pickListLine(PaddedField(keyFile, 9), kFileListColumn, kFileListRow1);
        ASSERT_TRUE(s.waitFor("Key file [" + PaddedField(keyFile, 8) + "]")) << s.screenText();
        s.sendKeys({"F4"});
        ASSERT_TRUE(s.waitFor("Back to the main menu")) << s.screenText();
        chooseGroup(group);
        s.sendKeys({"F4"});
        ASSERT_TRUE(s.waitFor("Back to the group screen")) << s.screenText();
    }
    void chooseGroup(const std::string& group) {
        session().sendKeys({"F1"});
        ASSERT_TRUE(session().waitFor("Groups")) << session().screenText();
        pickListLine(group, kListColumn, kListRow1);
        ASSERT_TRUE(session().waitFor("Group [" + group + "]")) << session().screenText();
    }
    // Item 1 and the listed entry whose line begins with the text (after its number).
    void chooseEntry(const std::string& text) {
        session().sendKeys({"F1"});
        ASSERT_TRUE(session().waitFor("Entries")) << session().screenText();
        pickListLine(text, kListColumn + 4, kListRow1);
        ASSERT_TRUE(e2e::Eventually([&] { return !showsText("Entries"); }));
    }
    bool showsText(const std::string& text) {
        return session().screenText().find(text) != std::string::npos;
    }
    // Keys that open a prompt showing the text, then Tab; the prompt must close.
    void tabAt(const std::vector<std::string>& keys, const std::string& promptText) {
        TmuxSession& s = session();
        s.sendKeys(keys);
        ASSERT_TRUE(s.waitFor(promptText)) << s.screenText();
        s.sendText("typed");
        s.sendKeys({"Tab"});
        ASSERT_TRUE(e2e::Eventually([&] { return !showsText(promptText); })) << s.screenText();
    }
    void leaveAll() {
        TmuxSession& s = session();
        s.sendKeys({"S-F1"});
        ASSERT_TRUE(s.waitFor("Back to the main menu")) << s.screenText();
        s.sendKeys({"F6"});
        ASSERT_TRUE(s.waitFor("Leave keyedit")) << s.screenText();
        s.sendKeys({"F7"});
        EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    }
};

// Every byte a key file line can hold (all but 13, which ends the line, and 26, which ends the
// file) in the main text and the second text of entries, and 13 and 26 in a message: the item
// line, the preview, the prompt's value and its prompt lines show the glyphs.
TEST(ConfirmedValuesE2E, EveryCharacterShowsItsGlyph) {
    DemoRun run;
    TmuxSession& session = run.session();
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        if (b != 13 && b != 26) bytes += static_cast<char>(b);
    std::vector<std::string> chunks;
    std::vector<std::string> lines = {KeyLine('!', '|', ""), KeyLine('*', '|', "01")};
    for (size_t at = 0; at < bytes.size(); at += kChunk) chunks.push_back(bytes.substr(at, kChunk));
    for (size_t k = 0; k < chunks.size(); ++k)
        lines.push_back(KeyLine('E', '|', "", "G" + std::to_string(k + 1), "", chunks[k], chunks[k]));
    testsupport::WriteFile(run.language() / "GLYPHS.KEY", e2e::Text(lines));
    // Message 488, the second text prompt's second line, as the message file holds it.
    {
        std::fstream msg(run.language() / "UTILS.MSG", std::ios::in | std::ios::out | std::ios::binary);
        const std::string text = std::string("\x0d\x1a\x07\x08\x0a" "CR SUB") + '\0';
        msg.seekp((488 - 1) * 62 + 1);
        msg.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    ASSERT_NO_FATAL_FAILURE(run.openEntryForm("GLYPHS", "01"));
    for (size_t k = 0; k < chunks.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_NO_FATAL_FAILURE(run.chooseEntry("E|  |G" + std::to_string(k + 1) + " "));
        const std::string glyphs = Glyphs(chunks[k]);
        ASSERT_TRUE(e2e::Eventually([&] {
            return session.rowText(kPreviewRow).find(glyphs) != std::string::npos;
        })) << session.rowText(kPreviewRow);
        EXPECT_NE(session.rowText(kMainTextRow).find(Glyphs(chunks[k].substr(0, 31))), std::string::npos)
            << session.rowText(kMainTextRow);
        session.sendKeys({"F9"});
        ASSERT_TRUE(session.waitFor("Second text of the entry")) << session.screenText();
        EXPECT_NE(session.rowText(kPromptValueRow).find(glyphs), std::string::npos)
            << session.rowText(kPromptValueRow);
        EXPECT_NE(session.rowText(kPromptLine2Row).find(Glyphs("\x0d\x1a\x07\x08\x0a" "CR SUB")),
                  std::string::npos)
            << session.rowText(kPromptLine2Row);
        session.sendKeys({"Escape"});
        ASSERT_TRUE(e2e::Eventually([&] { return !run.showsText("Second text of the entry"); }));
    }
    run.leaveAll();
    EXPECT_EQ(e2e::DirectoryContents(run.language()).at("GLYPHS.KEY"), e2e::Text(lines));
}

// Tab at every prompt of the entry editor, then the entry stored: the key file is unchanged.
TEST(ConfirmedValuesE2E, TabAtEveryEntryEditorPromptLeavesTheFileUnchanged) {
    DemoRun run;
    TmuxSession& session = run.session();
    ASSERT_NO_FATAL_FAILURE(run.openEntryForm("CUSTOMER", "03"));
    ASSERT_NO_FATAL_FAILURE(run.chooseEntry("P|10|TERMS"));
    ASSERT_NO_FATAL_FAILURE(run.tabAt({"F4"}, "(up to 8 characters)"));
    ASSERT_NO_FATAL_FAILURE(run.tabAt({"F5", "Enter"}, "(up to 8 characters, no extension)"));
    ASSERT_NO_FATAL_FAILURE(run.tabAt({"F8"}, "(up to 40 characters)"));
    ASSERT_NO_FATAL_FAILURE(run.tabAt({"F8", "Enter"}, "(up to 30 characters)"));
    ASSERT_NO_FATAL_FAILURE(run.tabAt({"F9"}, "Second text of the entry"));
    session.sendKeys({"F10"});
    ASSERT_NO_FATAL_FAILURE(run.chooseEntry("K|17|CREDIT"));
    ASSERT_NO_FATAL_FAILURE(run.tabAt({"F8"}, "(one character)"));
    session.sendKeys({"F10"});
    session.sendKeys({"S-F1"});
    ASSERT_TRUE(session.waitFor("Back to the main menu")) << session.screenText();
    ASSERT_NO_FATAL_FAILURE(run.chooseGroup("01"));
    session.sendKeys({"F4"});
    ASSERT_TRUE(session.waitFor("Back to the group screen")) << session.screenText();
    ASSERT_NO_FATAL_FAILURE(run.chooseEntry("C|11|ORDERS"));
    ASSERT_NO_FATAL_FAILURE(run.tabAt({"F8", "Enter"}, "(1 to 8 characters, without .KEY)"));
    session.sendKeys({"F10"});
    ASSERT_NO_FATAL_FAILURE(run.chooseEntry("G|04|"));
    ASSERT_NO_FATAL_FAILURE(run.tabAt({"F8", "Enter"}, "(1 to 99)"));
    session.sendKeys({"F10"});
    run.leaveAll();
    EXPECT_EQ(e2e::DifferingFiles(run.files(), run.originalFiles()), "");
}

}  // namespace
