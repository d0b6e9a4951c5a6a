#pragma once
// The PC text screen as the program sees it: the text memory (visible page and six save pages
// in one block), the video mode, the cursor shape, and the text output at the cursor inside a
// text window with its current text attribute. Pure memory: a Terminal presents page 0.
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kPageSize = 4096;
inline constexpr int kPageCount = 7;  // the visible page and six save pages
inline constexpr uint16_t kHiddenCursor = 0xFFFF;
inline constexpr uint16_t kUnderlineCursor = 0x0708;

struct TextWindow {
    int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;  // screen positions
    bool operator==(const TextWindow&) const = default;
};

class PcScreen {
public:
    PcScreen();

    // The whole block: page k at offset k * kPageSize, cell (c, r) of the visible page at
    // ((r - 1) * columns() + (c - 1)) * 2, character first.
    uint8_t* memory() { return memory_.data(); }
    const uint8_t* memory() const { return memory_.data(); }
    int columns() const { return kScreenColumns; }
    uint8_t charAt(int column, int row) const;
    uint8_t attrAt(int column, int row) const;

    int videoMode() const { return videoMode_; }  // 7 monochrome, 3 colour
    void setVideoMode(int mode) { videoMode_ = mode; }
    // Switches to the given text mode: the visible page is blanked in attribute 7, the text
    // window becomes the whole screen and the cursor goes home.
    void setTextMode(int mode);

    uint16_t cursorShape() const { return cursorShape_; }
    void setCursorShape(uint16_t shape) { cursorShape_ = shape; }
    bool cursorHidden() const;

    // Text output at the cursor (positions of gotoXY and whereX/whereY count within the window).
    uint8_t textAttr = 7;
    void setWindow(int left, int top, int right, int bottom);  // ignored unless valid
    void setWindow(const TextWindow& w) { setWindow(w.left, w.top, w.right, w.bottom); }
    TextWindow window() const { return window_; }
    void gotoXY(int column, int row);  // ignored outside the window
    int whereX() const { return cursorX_; }
    int whereY() const { return cursorY_; }
    // The screen position of the cursor.
    int cursorColumn() const { return window_.left + cursorX_ - 1; }
    int cursorRow() const { return window_.top + cursorY_ - 1; }
    // Writes in textAttr and wraps at the window's right edge. Every byte, 0 to 31 included,
    // goes into its cell as the character it shows: texts read from files may hold any of them,
    // and what was drawn must read back unchanged.
    void write(std::string_view text);
    // write, then a line end: a line end on the window's last row scrolls the window up.
    void writeLine(std::string_view text);
    void clearWindow();  // blanks the window in textAttr, cursor home

    // The BIOS scroll services, 0-based inclusive rectangle, clipped to the screen. lines 0 (or
    // at least the rectangle's height) blanks the rectangle.
    void scrollUp(int left, int top, int right, int bottom, int lines, uint8_t attr);
    void scrollDown(int left, int top, int right, int bottom, int lines, uint8_t attr);

private:
    void scroll(int left, int top, int right, int bottom, int lines, uint8_t attr, int direction);
    void putAtCursor(uint8_t ch);
    void lineFeed();

    std::array<uint8_t, kPageSize * kPageCount> memory_{};
    int videoMode_ = 3;
    uint16_t cursorShape_ = kUnderlineCursor;
    TextWindow window_;
    int cursorX_ = 1, cursorY_ = 1;
};

}  // namespace platform
