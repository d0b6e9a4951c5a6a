#include "screen/video.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "screen/messages.h"
#include "screen/title_screen.h"

namespace screen {

namespace {

constexpr int kVisibleBytes = platform::kScreenColumns * platform::kScreenRows * 2;
constexpr int kFixedRowBytes = 160;  // FillRowAttr and FillRowChars ignore the platform's width
constexpr int kMaxText = 255;
constexpr int kMonochromeMode = 7, kColourMode = 3;
// The settings text of the monochrome display as the suite ships it (its label word, then the 19
// settings): normal, bright and reverse text.
constexpr const char* kMonochromeSettings =
    "Monochrome 7 7 7 15 112 15 112 7 112 7 7 7 7 15 15 1 15 112 15";

// Byte offset of a cell of the visible page; nullopt for a position off the screen, so that
// nothing (a shadow on column 81, say) ever reaches the save pages behind the visible page.
std::optional<int> CellOffset(ScreenLib& s, int column, int row) {
    if (column < 1 || column > s.pc().columns() || row < 1 || row > platform::kScreenRows)
        return std::nullopt;
    return ((row - 1) * s.pc().columns() + (column - 1)) * 2;
}

// Sets one byte (0 character, 1 attribute) of `count` cells from (column, row) on, addressed
// with 160 bytes per row; a run past column 80 goes on in the next row, as the memory lies, but
// never beyond the visible page.
void FillRowByte(ScreenLib& s, int column, int row, int count, int byteInCell, uint8_t value) {
    uint8_t* memory = s.pc().memory();
    int offset = (row - 1) * kFixedRowBytes + (column - 1) * 2 + byteInCell;
    for (int i = 0; i < count; ++i, offset += 2)
        if (offset >= 0 && offset < kVisibleBytes) memory[offset] = value;
}

// A signed decimal integer as the whole token; nullopt when it is not one.
std::optional<long> SaturatedInteger(const std::string& token) {
    size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    if (i == token.size()) return std::nullopt;
    long value = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return std::nullopt;
        value = std::min(value * 10 + (token[i] - '0'), 100000L);  // saturates far above 255
    }
    return token[0] == '-' ? -value : value;
}

}  // namespace

void PutCell(ScreenLib& s, uint8_t character, uint8_t attribute, int column, int row) {
    if (const auto offset = CellOffset(s, column, row)) {
        s.pc().memory()[*offset] = character;
        s.pc().memory()[*offset + 1] = attribute;
    }
}

uint8_t GetCellChar(ScreenLib& s, int column, int row) {
    const auto offset = CellOffset(s, column, row);
    return offset ? s.pc().memory()[*offset] : 0;
}

void SetCellAttr(ScreenLib& s, uint8_t attribute, int column, int row) {
    if (const auto offset = CellOffset(s, column, row)) s.pc().memory()[*offset + 1] = attribute;
}

void FillRowAttr(ScreenLib& s, int column, int row, int count, uint8_t attribute) {
    FillRowByte(s, column, row, count, 1, attribute);
}

void FillRowChars(ScreenLib& s, int column, int row, int count, uint8_t character) {
    FillRowByte(s, column, row, count, 0, character);
}

void FillScreenBody(ScreenLib& s, uint8_t character, uint8_t attribute) {
    constexpr int kBodyCells = 1840;  // the cells after row 1: rows 2 to 24
    uint8_t* memory = s.pc().memory();
    for (int i = 0; i < kBodyCells; ++i) {
        const int offset = (platform::kScreenColumns + i) * 2;
        memory[offset] = character;
        memory[offset + 1] = attribute;
    }
}

void ScrollRect(ScreenLib& s, int left, int top, int right, int bottom, int lines,
                uint8_t attribute) {
    s.pc().scrollUp(left, top, right, bottom, lines, attribute);
}

void ScrollRectDown(ScreenLib& s, int left, int top, int right, int bottom, int lines,
                    uint8_t attribute) {
    s.pc().scrollDown(left, top, right, bottom, lines, attribute);
}

void SetTextMode(ScreenLib& s) {
    s.pc().setTextMode(s.pc().videoMode() == kMonochromeMode ? kMonochromeMode : kColourMode);
}

void ShowTextCursor(ScreenLib& s) { s.pc().setCursorShape(platform::kUnderlineCursor); }

void HideTextCursor(ScreenLib& s) { s.pc().setCursorShape(platform::kHiddenCursor); }

void SetTextAttr(ScreenLib& s, uint8_t attribute) { s.pc().textAttr = attribute; }

void SetFullScreenTextWindow(ScreenLib& s) {
    s.pc().setWindow(1, 1, platform::kScreenColumns, platform::kScreenRows);
}

void InitScreenLibrary(ScreenLib& s) {
    s.pageSize = platform::kPageSize;
    ClearKeyLabels(s);
    s.dumpCounter = 0;
}

void LoadColourSettings(ScreenLib& s) {
    // The monochrome and the colour text memory are the same block here; the video mode still
    // decides which pair of settings messages applies.
    const bool monochrome = s.pc().videoMode() == kMonochromeMode;
    const std::optional<std::string> first =
        model::FindStandardMessage(s.messages, monochrome ? 27 : 29);
    const std::optional<std::string> second =
        model::FindStandardMessage(s.messages, monochrome ? 28 : 30);
    // Without them every setting would read as 0, black on black: nothing could be read on the
    // screen. The monochrome display's settings show every text instead; the end of the run
    // says why.
    s.monochromeFallback = !first || !second;
    std::string text = s.monochromeFallback ? kMonochromeSettings : *first + *second;
    text.resize(std::min<size_t>(text.size(), kMaxText));
    if (const size_t blank = text.find(' '); blank != std::string::npos) text.erase(0, blank + 1);
    for (int position = 1; position <= kColourCount; ++position)
        s.colours[position] = ParseNextNumber(text);
}

// A value above 255 is no attribute byte: it is refused like any other token that is not a
// colour, so it reads as 0. Clamping would turn a typo (1120 for 112) into a colour that looks
// intended; 0 (black on black) shows the user which setting to fix, and the values around it
// keep their positions.
uint8_t ParseNextNumber(std::string& text) {
    while (text.size() > 1 && text[0] == ' ') text.erase(0, 1);
    const size_t blank = text.find(' ');
    const std::string token = text.substr(0, blank);
    if (blank != std::string::npos) text.erase(0, blank + 1);
    const long value = SaturatedInteger(token).value_or(0);
    return value >= 1 && value <= 255 ? static_cast<uint8_t>(value) : 0;
}

void DefineWindow(ScreenLib& s, int slot, int left, int top, int width, int height, int titleRows,
                  int codeWidth, int rows) {
    if (slot < 1 || slot > kWindowSlots) return;
    WindowSlot& w = s.windows[slot];
    w.left = static_cast<int16_t>(left);
    w.top = static_cast<int16_t>(top);
    w.width = static_cast<int16_t>(width + 1);
    w.height = static_cast<int16_t>(height + 1);
    w.titleRows = static_cast<int16_t>(titleRows);
    w.codeWidth = static_cast<int16_t>(codeWidth);
    w.rows = static_cast<int16_t>(rows);
    w.firstRow = static_cast<int16_t>(titleRows > 0 ? top + titleRows + 2 : top + 1);
    w.cursorCol = static_cast<int16_t>(left + 2);
    w.cursorRow = w.firstRow;
    w.markerRow = 0;
}

void SaveBackground(ScreenLib& s, int slot, uint8_t attribute, bool clear) {
    if (slot < 1 || slot > kWindowSlots - 1) return;  // slot 7 has no save page
    uint8_t* memory = s.pc().memory();
    std::memcpy(memory + slot * s.pageSize, memory, s.pageSize);
    s.savedKeyLabels[static_cast<size_t>(slot)] = s.keyLabels;
    if (!clear) return;
    const WindowSlot& w = s.windows[slot];
    // lines = height on a rectangle of height + 1 rows: the top row gets the old bottom row,
    // which the frame drawn next covers.
    ScrollRect(s, w.left - 1, w.top - 1, w.left + w.width - 1, w.top + w.height - 1, w.height,
               attribute);
}

void CloseWindow(ScreenLib& s, int slot) {
    if (slot < 1 || slot > kWindowSlots - 1) return;
    uint8_t* memory = s.pc().memory();
    std::memcpy(memory, memory + slot * s.pageSize, s.pageSize);
    s.keyLabels = s.savedKeyLabels[static_cast<size_t>(slot)];
}

void CycleCodeWidth(ScreenLib& s, int slot, int16_t& codeWidth) {
    switch (codeWidth) {
        case 0: codeWidth = 2; break;
        case 2: codeWidth = 11; break;
        case 11: codeWidth = 0; break;
        default: break;
    }
    if (slot >= 1 && slot <= kWindowSlots) s.windows[slot].codeWidth = codeWidth;
}

}  // namespace screen
