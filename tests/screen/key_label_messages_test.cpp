#include "screen/key_label_messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screen/cell_picture.h"
#include "screen/message_file.h"
#include "screen/messages.h"
#include "screen/title_screen.h"
#include "screen/video.h"
#include "support/test_support.h"

namespace {

using screentest::AttrRow;
using screentest::CharRow;
using namespace screen;

const std::string kBar = "│";

// A screen library whose program message file holds the given texts.
struct LabelFixture : screentest::ScreenFixture {
    testsupport::TempDir dir;

    explicit LabelFixture(const std::map<int, std::string>& texts) {
        screentest::WriteMessageFile(dir / "UTILS.MSG", texts);
        SetMessageFile(s, dir.dos() + "UTILS.MSG");
    }
    std::string bar() const { return CharRow(pc(), kKeyLabelRow); }
};

TEST(ShowKeyLabelMessages, TextsComeFromTheMessagesAndMissingOrEmptyOnesAreNotShown) {
    // Message 3 is left out of the file (an empty text), 40 lies past its end (missing).
    LabelFixture f({{1, "Help"}, {2, "Esc Back"}, {4, "Width"}, {5, "Five"}});
    ShowKeyLabelMessages(f.s, {{1, 94}, {3, 13}, {40, 60}, {4, 252}, {2, 27, 1}});
    EXPECT_EQ(f.bar(),
              " Help " + kBar + " Width " + kBar + std::string(54, ' ') + kBar + " Esc Back ");
    EXPECT_EQ(AttrRow(f.pc(), kKeyLabelRow), std::string(80, 'A'));
    EXPECT_EQ(KeyLabelAt(f.s, 2), 94);
    EXPECT_EQ(KeyLabelAt(f.s, 6), 94);
    EXPECT_EQ(KeyLabelAt(f.s, 7), std::nullopt);
    EXPECT_EQ(KeyLabelAt(f.s, 9), 252);
    EXPECT_EQ(KeyLabelAt(f.s, 70), std::nullopt);
    EXPECT_EQ(KeyLabelAt(f.s, 71), 27);
    EXPECT_EQ(KeyLabelAt(f.s, 79), 27);
    EXPECT_FALSE(f.s.keyLabels[2].inUse);
    EXPECT_FALSE(f.s.keyLabels[3].inUse);
    EXPECT_FALSE(f.s.keyLabels[6].inUse);
}

TEST(ShowKeyLabelMessages, TenLabelsAtMost) {
    std::map<int, std::string> texts;
    KeyLabelMessages labels;
    for (int n = 1; n <= 12; ++n) {
        texts[n] = std::string(1, static_cast<char>('A' + n - 1));
        labels.push_back({static_cast<int16_t>(n), static_cast<uint16_t>(n)});
    }
    LabelFixture f(texts);
    ShowKeyLabelMessages(f.s, labels);
    std::string row = " ";
    for (char c = 'A'; c <= 'J'; ++c) row += std::string(1, c) + " " + kBar + " ";
    row += std::string(80 - 1 - 10 * 4, ' ');
    EXPECT_EQ(f.bar(), row);
    EXPECT_EQ(KeyLabelAt(f.s, 38), 10);
    EXPECT_EQ(KeyLabelAt(f.s, 42), std::nullopt);
}

// A screen without label texts shows none: the labels of the screen before neither stay on the
// bar nor answer clicks. A bar that shows no labels stays as it is.
TEST(ShowKeyLabelMessages, WithoutAnyLabelTextTheLabelsBeforeAreGone) {
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "the file lacks the texts" : "no message file");
        LabelFixture f({{1, "Esc"}, {2, ""}});
        KeyLabelTable table{};
        table[1] = {true, "Old", 27, 0, 0, 0};
        ShowKeyLabels(f.s, table);
        if (!withFile) SetMessageFile(f.s, f.dir.dos() + "NONE.MSG");
        ShowKeyLabelMessages(f.s, {{2, 13}, {30, 27}});
        EXPECT_EQ(f.bar(), std::string(80, ' '));
        EXPECT_EQ(AttrRow(f.pc(), kKeyLabelRow), std::string(80, 'A'));
        EXPECT_EQ(KeyLabelAt(f.s, 3), std::nullopt);
    }
    // A screen painted over a bar that was never drawn leaves it untouched.
    LabelFixture f({});
    ShowKeyLabelMessages(f.s, {{1, 13}});
    EXPECT_EQ(f.bar(), std::string(80, '.'));
}

// A window keeps the labels of the screen under it with that screen: closed, the bar and the
// clicks on it are the ones of the screen that shows again, windows nested or not.
TEST(ShowKeyLabelMessages, ClosingAWindowGivesBackTheLabelsOfTheScreenUnderIt) {
    LabelFixture f({{1, "Menu"}, {2, "List"}, {3, "Prompt"}});
    ShowKeyLabelMessages(f.s, {{1, 13}});
    const std::string menuBar = f.bar();
    SaveBackground(f.s, 4, 0, false);  // a list over the menu
    ShowKeyLabelMessages(f.s, {{2, 27, 1}});
    const std::string listBar = f.bar();
    SaveBackground(f.s, 2, 0, false);  // a prompt over the list
    ShowKeyLabelMessages(f.s, {{3, 60}});
    EXPECT_EQ(KeyLabelAt(f.s, 3), 60);

    CloseWindow(f.s, 2);
    EXPECT_EQ(f.bar(), listBar);
    EXPECT_EQ(KeyLabelAt(f.s, 3), std::nullopt);
    EXPECT_EQ(KeyLabelAt(f.s, 76), 27);
    CloseWindow(f.s, 4);
    EXPECT_EQ(f.bar(), menuBar);
    EXPECT_EQ(KeyLabelAt(f.s, 3), 13);
    EXPECT_EQ(KeyLabelAt(f.s, 76), std::nullopt);
}

}  // namespace
