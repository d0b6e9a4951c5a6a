/*
 * Keeps the text page as bytes in memory and does its output by changing them. Written bytes go
 * through putAtCursor, which advances the cursor and calls lineFeed at the window's right edge. A
 * line feed on the last row, clearWindow and the public scroll calls all end in scroll. Cursor
 * positions count from 1 within the window, while scroll takes screen positions from 0, hence the
 * subtractions of 1. setWindow and gotoXY reject bad values whole, which keeps the cursor on a
 * valid cell.
 */
#include "platform/terminal/pc_screen.h"

#include <algorithm>

namespace platform {

namespace {

// Takes 1-based screen positions and checks nothing, so callers must stay in range. Column 1 of
// row 2 gives 160; column 80 of row 25 gives 3998, with its attribute at 3999.
int Offset(int column, int row) { return ((row - 1) * kScreenColumns + (column - 1)) * 2; }

}  // namespace

PcScreen::PcScreen() { setTextMode(3); }

uint8_t PcScreen::charAt(int column, int row) const { return memory_[Offset(column, row)]; }

uint8_t PcScreen::attrAt(int column, int row) const { return memory_[Offset(column, row) + 1]; }

void PcScreen::setTextMode(int mode) {
    videoMode_ = mode;
    // Covers 4000 bytes: the rest of the block, save pages included, keeps its contents.
    for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
        memory_[i * 2] = ' ';
        memory_[i * 2 + 1] = 7;
    }
    textAttr = 7;
    window_ = TextWindow{};
    cursorX_ = cursorY_ = 1;
}

bool PcScreen::cursorHidden() const {
    // 0x2000 hides the cursor through the bit test; 0x0708 has 0x07 in its high byte and stays
    // visible.
    return cursorShape_ == kHiddenCursor || ((cursorShape_ >> 8) & 0x20) != 0;
}

void PcScreen::setWindow(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
        top > bottom)
        return;
    window_ = TextWindow{left, top, right, bottom};
    // The old position could lie outside a smaller window.
    cursorX_ = cursorY_ = 1;
}

void PcScreen::gotoXY(int column, int row) {
    // Limits are the window's size, not screen positions: a window from column 10 to 20 accepts 1
    // to 11.
    if (column < 1 || row < 1 || column > window_.right - window_.left + 1 ||
        row > window_.bottom - window_.top + 1)
        return;
    cursorX_ = column;
    cursorY_ = row;
}

void PcScreen::write(std::string_view text) {
    for (char c : text) putAtCursor(static_cast<uint8_t>(c));
}

void PcScreen::writeLine(std::string_view text) {
    write(text);
    cursorX_ = 1;
    // Text that exactly fills the row has already wrapped, so this second line feed leaves an
    // empty row below it.
    lineFeed();
}

void PcScreen::clearWindow() {
    scrollUp(window_.left - 1, window_.top - 1, window_.right - 1, window_.bottom - 1, 0, textAttr);
    cursorX_ = cursorY_ = 1;
}

void PcScreen::putAtCursor(uint8_t ch) {
    const int off = Offset(cursorColumn(), cursorRow());
    memory_[off] = ch;
    memory_[off + 1] = textAttr;
    // The wrap happens at once, so filling the last cell of the window scrolls it immediately.
    if (++cursorX_ > window_.right - window_.left + 1) {
        cursorX_ = 1;
        lineFeed();
    }
}

void PcScreen::lineFeed() {
    if (cursorY_ < window_.bottom - window_.top + 1) {
        ++cursorY_;
        return;
    }
    scrollUp(window_.left - 1, window_.top - 1, window_.right - 1, window_.bottom - 1, 1, textAttr);
}

void PcScreen::scrollUp(int left, int top, int right, int bottom, int lines, uint8_t attr) {
    scroll(left, top, right, bottom, lines, attr, +1);
}

void PcScreen::scrollDown(int left, int top, int right, int bottom, int lines, uint8_t attr) {
    scroll(left, top, right, bottom, lines, attr, -1);
}

// direction +1 moves the contents up (rows come from below), -1 moves them down.
void PcScreen::scroll(int left, int top, int right, int bottom, int lines, uint8_t attr,
                      int direction) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kScreenColumns - 1);
    bottom = std::min(bottom, kScreenRows - 1);
    if (left > right || top > bottom) return;
    const int height = bottom - top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    for (int i = 0; i < height; ++i) {
        // Walk away from the side the rows come from, so that no row is read after it was written.
        const int r = direction > 0 ? top + i : bottom - i;
        // Scrolling rows 0 to 24 up by 1 fills row 0 from row 1; row 24 would need row 25, outside
        // the rectangle, and is blanked.
        const int from = r + direction * lines;
        for (int c = left; c <= right; ++c) {
            const int to = Offset(c + 1, r + 1);
            if (from >= top && from <= bottom) {
                const int src = Offset(c + 1, from + 1);
                memory_[to] = memory_[src];
                memory_[to + 1] = memory_[src + 1];
            } else {
                memory_[to] = ' ';
                memory_[to + 1] = attr;
            }
        }
    }
}

}  // namespace platform
