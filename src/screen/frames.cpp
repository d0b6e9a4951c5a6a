#include "screen/frames.h"

#include <algorithm>

#include "screen/video.h"

namespace screen {

namespace {

constexpr int kMaxItemText = 80;
constexpr int kCodePart = 12;  // code (2), separator (1), the rest shown only with code width 11
const std::string kHelpMarker = "[^";
const std::string kHelpMarkerKey = "-I";

// 1-based position of the first occurrence, 0 when there is none.
int PositionOf(const std::string& text, const std::string& what) {
    const size_t at = text.find(what);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

int PositionOf(const std::string& text, char what) {
    return PositionOf(text, std::string(1, what));
}

// Pascal's Copy: the characters from 1-based position `from`, nothing when it lies beyond.
std::string From(const std::string& text, int from) {
    return from > static_cast<int>(text.size()) ? std::string() : text.substr(from - 1);
}

std::string ApplyCodeWidth(const std::string& text, int codeWidth) {
    switch (codeWidth) {
        case 0: return From(text, kCodePart + 1);
        case 2: return text.substr(0, 2) + ' ' + From(text, kCodePart + 1);
        case 11: return text.substr(0, 2) + ' ' + From(text, 4);
        default: return text;
    }
}

// Text through the platform's text output; the text window is the whole screen here, so the
// cursor position is a screen position.
void WriteAt(ScreenLib& s, int column, int row, const std::string& text) {
    s.pc().gotoXY(column, row);
    s.pc().write(text);
}

}  // namespace

// Cells off the screen are skipped by the cell operations, so a frame at the screen's border
// loses the part of its shadow that would fall outside.
void DrawFrame(ScreenLib& s, int x1, int y1, int x2, int y2, int separator, uint8_t attribute) {
    for (int c = x1 + 1; c <= x2 - 1; ++c) {
        PutCell(s, kUpperHalfBlock, attribute, c, y1);
        PutCell(s, kLowerHalfBlock, attribute, c, y2);
    }
    for (int r = y1; r <= y2; ++r) {
        PutCell(s, kFullBlock, attribute, x1, r);
        PutCell(s, kFullBlock, attribute, x2, r);
    }
    if (separator > 0)
        for (int c = x1 + 1; c <= x2 - 1; ++c)
            PutCell(s, kHorizontalLine, attribute, c, y1 + separator + 1);
    for (int r = y1 + 1; r <= y2; ++r) SetCellAttr(s, kShadow, x2 + 1, r);
    for (int c = x1 + 1; c <= x2 + 1; ++c) SetCellAttr(s, kShadow, c, y2 + 1);
}

void DrawWindow(ScreenLib& s, int slot, bool popUp, const std::string& title) {
    SaveBackground(s, slot, s.colours[WindowFill], true);
    SetTextAttr(s, popUp ? kPopUpFrame : kPlainFrame);
    const WindowSlot& w = s.windows[slot];
    DrawFrame(s, w.left, w.top, w.left + w.width, w.top + w.height, w.titleRows, s.pc().textAttr);
    if (!title.empty()) {
        const std::string shown = title.substr(0, std::max(w.width - 4, 0));
        const int start = w.width / 2 - static_cast<int>(shown.size()) / 2;
        for (int i = 1; i <= static_cast<int>(shown.size()); ++i)
            PutCell(s, static_cast<uint8_t>(shown[i - 1]), s.pc().textAttr, w.left + start + i,
                    w.top);
    }
    SetTextAttr(s, s.colours[NormalText]);
}

void DrawScrollMarks(ScreenLib& s, int slot, bool active) {
    const uint8_t attribute = s.colours[active ? AccentText : NormalText];
    const WindowSlot& w = s.windows[slot];
    PutCell(s, kUpMark, attribute, w.left + w.width, w.top + 1);
    PutCell(s, kDownMark, attribute, w.left + w.width, w.top + w.height - 1);
    SetTextAttr(s, s.colours[NormalText]);
}

void DrawFieldText(ScreenLib& s, int slot, int row, bool centred, const std::string& text) {
    WindowSlot& w = s.windows[slot];
    const int screenRow = w.top + row;
    std::string shown = text;
    if (centred) {
        shown.resize(std::min<size_t>(shown.size(), std::max(w.width - 2, 0)));
        const int start = w.width / 2 - static_cast<int>(shown.size()) / 2;
        for (int i = 1; i <= static_cast<int>(shown.size()); ++i)
            PutCell(s, static_cast<uint8_t>(shown[i - 1]), s.colours[CentredText],
                    w.left + start + i - 1, screenRow);
        // Set by every centred text, so a later one without a marker moves them off the marker.
        w.markerStart = static_cast<int16_t>(w.left + start + PositionOf(shown, kHelpMarker) - 1);
        w.markerEnd = static_cast<int16_t>(w.left + start + PositionOf(shown, ']') - 1);
    } else {
        for (int i = 1; i <= static_cast<int>(shown.size()); ++i)
            PutCell(s, static_cast<uint8_t>(shown[i - 1]), s.colours[NormalText], w.left + 1 + i,
                    screenRow);
    }
    if (PositionOf(shown, kHelpMarker) > 0) {
        w.markerRow = static_cast<int16_t>(screenRow);
        w.markerHelpKey = kHelpMarkerKey;
    }
}

void DrawItemLine(ScreenLib& s, int slot, int n, const std::string& text, int checkState) {
    const WindowSlot& w = s.windows[slot];
    std::string line = ApplyCodeWidth(text.substr(0, kMaxItemText), w.codeWidth);
    // Only a line with a code part is a menu item that may lead on: the value prompt (code
    // width -1) shows its value as it stands, a final "@" included.
    if (w.codeWidth >= 0 && !line.empty() && line.back() == '@') {
        line.pop_back();
        line.resize(std::max<size_t>(line.size(), std::max(w.width - 4, 0)), ' ');
        line += static_cast<char>(kSubmenuArrow);
    }
    const char checkMark = static_cast<char>(kCheckMark);
    if (checkState == kCheckBlanked)
        if (const size_t at = line.find(checkMark); at != std::string::npos) line[at] = ' ';

    const int row = w.firstRow + n - 1;
    const int column = w.left + 2;
    WriteAt(s, column, row, line);
    if (w.codeWidth < 0) return;

    FillRowAttr(s, column, row, w.codeWidth, s.colours[CodeText]);
    if (const int a = PositionOf(line, '['); a > 0) {
        const int b = PositionOf(line, ']');
        // A "]" before the first "[" gives no positive count: nothing is coloured then.
        const int count = b > 0 ? b - a + 1 : static_cast<int>(line.size()) - a + 1;
        FillRowAttr(s, column + a - 1, row, count, s.colours[MarkerText]);
    }
    if (const int m = PositionOf(line, checkMark); m > 0)
        SetCellAttr(s, s.colours[MarkerText], column + m - 1, row);
}

void ClearItemLine(ScreenLib& s, int slot, int n) {
    const WindowSlot& w = s.windows[slot];
    WriteAt(s, w.left + 1, w.firstRow + n - 1, std::string(std::max(w.width - 1, 0), ' '));
}

}  // namespace screen
