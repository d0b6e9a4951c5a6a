// Values as a user meets them on a copy of the demo installation: every character a key file or
// a message can hold shows its code page 437 glyph in the terminal, and Tab at the entry
// editor's prompts leaves the key file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/entry_form_session.h"
#include "e2e/key_file_text.h"
#include "e2e/tmux_session.h"
#include "platform/files/cp437.h"
#include "support/key_lines.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;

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

class DemoRun : public e2e::EntryFormSession {
public:
    // Keys that open a prompt showing the text, then Tab; the prompt must close.
    void tabAt(const std::vector<std::string>& keys, const std::string& promptText) {
        TmuxSession& s = session();
        s.sendKeys(keys);
        ASSERT_TRUE(s.waitFor(promptText)) << s.screenText();
        s.sendText("typed");
        s.sendKeys({"Tab"});
        ASSERT_TRUE(e2e::Eventually([&] { return !showsText(promptText); })) << s.screenText();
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
        lines.push_back(
            KeyLine('E', '|', "", "G" + std::to_string(k + 1), "", chunks[k], chunks[k]));
    testsupport::WriteFile(run.language() / "GLYPHS.KEY", e2e::Text(lines));
    // Message 488, the second text prompt's second line, as the message file holds it.
    {
        std::fstream msg(run.language() / "UTILS.MSG",
                         std::ios::in | std::ios::out | std::ios::binary);
        const std::string text = std::string(
                                     "\x0d\x1a\x07\x08\x0a"
                                     "CR SUB") +
                                 '\0';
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
        EXPECT_NE(session.rowText(kMainTextRow).find(Glyphs(chunks[k].substr(0, 31))),
                  std::string::npos)
            << session.rowText(kMainTextRow);
        session.sendKeys({"F9"});
        ASSERT_TRUE(session.waitFor("Second text of the entry")) << session.screenText();
        EXPECT_NE(session.rowText(kPromptValueRow).find(glyphs), std::string::npos)
            << session.rowText(kPromptValueRow);
        EXPECT_NE(session.rowText(kPromptLine2Row)
                      .find(Glyphs("\x0d\x1a\x07\x08\x0a"
                                   "CR SUB")),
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
