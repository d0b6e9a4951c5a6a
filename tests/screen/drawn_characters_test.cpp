// Every character 0 to 255 drawn by the screen library lands in its cell as itself: nothing in a
// text read from a file (a bell, a backspace, a line end) is acted on, and the value prompt reads
// back what it drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "screen/cell_picture.h"
#include "screen/frames.h"
#include "screen/message_line.h"
#include "screen/title_screen.h"
#include "screen/value_prompt.h"

namespace {

using namespace screen;
namespace scan = platform::scan;

constexpr uint8_t kEnter = 13;

// The characters from..to (inclusive) of the code page, as a text.
std::string Characters(int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c) text += static_cast<char>(c);
    return text;
}

std::string Cells(const platform::PcScreen& pc, int column, int row, size_t count) {
    std::string cells;
    for (size_t i = 0; i < count; ++i)
        cells += static_cast<char>(pc.charAt(column + static_cast<int>(i), row));
    return cells;
}

// Draws the text on a fresh screen and returns the cells where it should stand.
using Draw = std::function<std::string(screentest::ScreenFixture&, const std::string&)>;

struct DrawCase {
    const char* name;
    int chunk;  // how many characters one drawing holds
    Draw draw;
};

std::string ItemLine(screentest::ScreenFixture& f, const std::string& text, int codeWidth) {
    DefineWindow(f.s, 3, 3, 5, 75, 6, 1, codeWidth, 3);  // item line 1 on row 8 from column 5
    const std::string codePart = codeWidth < 0 ? "" : "AB|123456789";
    DrawItemLine(f.s, 3, 1, codePart + text, 0);
    return Cells(f.pc(), 5, 8, text.size());
}

std::string FieldText(screentest::ScreenFixture& f, const std::string& text, bool centred) {
    DefineWindow(f.s, 6, 3, 20, 74, 1, 0, 11, 0);  // the entry form's preview window
    DrawFieldText(f.s, 6, 1, centred, text);
    const int start = centred ? 3 + 75 / 2 - static_cast<int>(text.size()) / 2 : 5;
    return Cells(f.pc(), start, 21, text.size());
}

// The prompt as it runs (seen from help), and the value it hands back after Enter, must both
// be the text.
std::string Prompt(screentest::ScreenFixture& f, const std::string& text) {
    platform::PcScreen shown;
    f.s.showHelp = [&](const std::string&, int16_t, bool) { shown = f.pc(); };
    f.term.extended(scan::CtrlF1).key(kEnter);
    std::string value = text;
    EXPECT_EQ(PromptValue(f.s, value, 70, EnableMask("103"), "", "", 0, 0), ItemResult(1));
    EXPECT_EQ(value, text) << "the value read back";
    return Cells(shown, 6, 16, text.size());  // a 70-wide prompt starts at column 4
}

const std::vector<DrawCase> kCases = {
    {"ItemLineWithCodePart", 60, [](auto& f, const auto& t) { return ItemLine(f, t, 0); }},
    {"ItemLineWithoutCodePart", 60, [](auto& f, const auto& t) { return ItemLine(f, t, -1); }},
    {"LeftAlignedFieldText", 70, [](auto& f, const auto& t) { return FieldText(f, t, false); }},
    {"CentredFieldText", 70, [](auto& f, const auto& t) { return FieldText(f, t, true); }},
    {"ValuePrompt", 70, Prompt},
    {"MessageLine", 49,
     [](auto& f, const auto& t) {
         ShowMessageLine(f.s, t);
         return Cells(f.pc(), 2, 25, t.size());
     }},
    {"TitleRow", 78,
     [](auto& f, const auto& t) {
         CentreOnRow(f.s, 1, t);
         return Cells(f.pc(), std::max(39 - static_cast<int>(t.size()) / 2, 1), 1, t.size());
     }},
};

TEST(DrawnCharacters, EveryCharacterStandsInItsCellAsItself) {
    for (const DrawCase& c : kCases) {
        for (int from = 0; from < 256; from += c.chunk) {
            SCOPED_TRACE(std::string(c.name) + " from character " + std::to_string(from));
            const std::string text = Characters(from, std::min(from + c.chunk - 1, 255));
            screentest::ScreenFixture f;
            const platform::TextWindow window = f.pc().window();
            EXPECT_EQ(c.draw(f, text), text);
            EXPECT_EQ(f.pc().window(), window);     // no line end scrolled or moved anything
            EXPECT_EQ(f.pc().charAt(80, 24), '.');  // nothing wrapped on to the next row
        }
    }
}

// A value ending in "@" is no menu item: it is shown and handed back as it stands.
TEST(DrawnCharacters, APromptValueEndingInAnAtSignComesBackUnchanged) {
    for (const int width : {8, 70}) {
        SCOPED_TRACE(width);
        screentest::ScreenFixture f;
        std::string value = "sales@";
        f.term.key(kEnter);
        EXPECT_EQ(PromptValue(f.s, value, width, EnableMask("103"), "", "", 0, 0), ItemResult(1));
        EXPECT_EQ(value, "sales@");
    }
}

}  // namespace
