/*
 * Paints the title screen and keeps the key-label bar. ShowKeyLabels copies a table into
 * s.keyLabels while drawing it and records the columns that each drawn label covers; KeyLabelAt
 * later turns a column back into a key from that record. The title screen redraws the bar by
 * passing in the stored table.
 */
#include "screen/title_screen.h"

#include <algorithm>

#include "screen/video.h"

namespace screen {

const char kMakersNotice[] = "keyedit: key catalogue tool";
static_assert(sizeof(kMakersNotice) - 1 == 27, "the notice fills columns 53 to 79");

namespace {

constexpr int kTitleRow = 1, kBottomRow = 25;
constexpr int kNoticeColumn = 53;
constexpr uint8_t kTitleScreenFill = 219, kTitleScreenFillAttr = 0x77;
constexpr size_t kMaxCentred = 78;
constexpr int kCentreColumn = 39;  // not the middle of 80 columns: the text centres on 39
constexpr size_t kMaxLabelText = 20;
constexpr uint8_t kLabelBar = 179;

void BlankBar(ScreenLib& s, int row) {
    FillRowChars(s, 1, row, platform::kScreenColumns, ' ');
    FillRowAttr(s, 1, row, platform::kScreenColumns, s.colours[StatusLineText]);
}

void PutLabelCell(ScreenLib& s, char character, int column) {
    PutCell(s, static_cast<uint8_t>(character), s.colours[KeyLabelText], column, kKeyLabelRow);
}

}  // namespace

void ShowTitleScreen(ScreenLib& s, const std::string& title) {
    HideTextCursor(s);
    FillScreenBody(s, kTitleScreenFill, kTitleScreenFillAttr);
    BlankBar(s, kTitleRow);
    BlankBar(s, kBottomRow);
    SetTextAttr(s, s.colours[StatusLineText]);
    // CentreOnRow sets no colour itself, so the attribute has to be chosen before the call.
    CentreOnRow(s, kTitleRow, title);
    SetTextAttr(s, s.colours[AccentText]);
    s.pc().gotoXY(kNoticeColumn, kBottomRow);
    s.pc().write(kMakersNotice);
    SetTextAttr(s, s.colours[NormalText]);
    s.pc().gotoXY(1, 2);
    ShowKeyLabels(s, s.keyLabels);
}

void CentreOnRow(ScreenLib& s, int row, const std::string& text) {
    const std::string shown = text.substr(0, kMaxCentred);
    // A text of 10 characters starts at column 34; one of 78 would start at 39 - 39 = 0 and is
    // lifted to column 1.
    const int column = std::max(kCentreColumn - static_cast<int>(shown.size()) / 2, 1);
    s.pc().gotoXY(column, row);
    s.pc().write(shown);
}

void ShowKeyLabels(ScreenLib& s, const KeyLabelTable& table) {
    const KeyLabelTable given = table;  // the title screen passes the shared table itself
    PutLabelCell(s, ' ', 1);
    int c = 1;
    for (int i = 1; i <= kKeyLabels; ++i) {
        KeyLabel& label = s.keyLabels[i];
        label = given[i];
        label.text.resize(std::min(label.text.size(), kMaxLabelText));
        if (!label.inUse || label.rightAligned != 0) continue;
        // A first label "Help" takes columns 2 to 5, then blank, bar and blank take 6 to 8, and
        // the next label starts at 9. Its endColumn is 2 + 4 = 6, so the blank after the text
        // counts as part of the label.
        ++c;
        label.startColumn = static_cast<uint8_t>(c);
        for (const char ch : label.text) PutLabelCell(s, ch, c++);
        PutLabelCell(s, ' ', c);
        PutLabelCell(s, static_cast<char>(kLabelBar), c + 1);
        PutLabelCell(s, ' ', c + 2);
        c += 2;
        label.endColumn = static_cast<uint8_t>(label.startColumn + label.text.size());
    }
    // Blanks the rest of the row, which is why the right-aligned labels are drawn only after this.
    for (; c <= platform::kScreenColumns; ++c) PutLabelCell(s, ' ', c);

    c = platform::kScreenColumns;
    // Runs backwards from the right edge so that the labels read in table order. "Esc" as the last
    // one takes columns 77 to 79 and gets startColumn 79 - 3 = 76, the blank before it.
    for (int i = kKeyLabels; i >= 1; --i) {
        KeyLabel& label = s.keyLabels[i];
        if (!label.inUse || label.rightAligned != 1) continue;
        --c;
        label.endColumn = static_cast<uint8_t>(c);
        for (auto ch = label.text.rbegin(); ch != label.text.rend(); ++ch)
            PutLabelCell(s, *ch, c--);
        PutLabelCell(s, ' ', c);
        PutLabelCell(s, static_cast<char>(kLabelBar), c - 1);
        PutLabelCell(s, ' ', c - 2);
        c -= 2;
        label.startColumn = static_cast<uint8_t>(label.endColumn - label.text.size());
    }
}

void ClearKeyLabels(ScreenLib& s) {
    // Row 24 is not redrawn; the labels merely stop answering in KeyLabelAt.
    for (KeyLabel& label : s.keyLabels) label.inUse = false;
}

std::optional<uint16_t> KeyLabelAt(const ScreenLib& s, int column) {
    std::optional<uint16_t> key;
    for (int i = 1; i <= kKeyLabels; ++i) {
        const KeyLabel& label = s.keyLabels[i];
        // The search goes on after a match, so where two labels overlap the higher entry wins.
        if (label.inUse && label.startColumn <= column && column <= label.endColumn)
            key = label.key;
    }
    return key;
}

}  // namespace screen
