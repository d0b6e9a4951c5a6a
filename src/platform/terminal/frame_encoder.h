#pragma once
// The bytes that bring a terminal from the picture it shows to the next one: only the cells
// that look different, a run of blanks through the terminal's erase operations where its
// description offers them and they cost less, attributes changed only where they differ. Pure:
// the terminal description comes in as its strings, and a frame is one text to write at once.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/terminal/glyph_spelling.h"
#include "platform/terminal/pc_colours.h"

namespace platform {

// What the encoder needs of a terminal description, each string as the terminal is to be sent
// it (padding done). The parameterised strings are asked for through the functions (each answer
// is kept); an empty answer means the terminal has none.
struct TerminalStrings {
    std::string clear, sgr0, bold, underline, reverse,
        clearToEnd;                                         // clear, sgr0, bold, smul, rev, el
    std::string hideCursor, showCursor, veryVisibleCursor;  // civis, cnorm, cvvis
    bool backgroundErase = false;  // bce: erasing paints the current background
    bool lastCellScrolls = false;  // am without xenl: writing the last cell would scroll
    std::function<std::string(int row, int column)> moveTo;         // cup, 0-based
    std::function<std::string(int colour)> foreground, background;  // setaf, setab
    std::function<std::string(int count)> eraseCharacters;          // ech
    std::string enterAlternate, exitAlternate;                      // smacs, rmacs
    // How each glyph is sent where the terminal does not speak UTF-8; absent: as UTF-8.
    std::optional<Spellings> spellings;
};

struct Cell {
    char32_t glyph = U' ';
    CellStyle style;  // its `blank` is not looked at: a blank is the glyph U' '
};

class FrameEncoder {
public:
    explicit FrameEncoder(TerminalStrings strings) : strings_(std::move(strings)) {}

    // The terminal's size. Forgets what it shows: the next frame starts from a cleared page.
    void resize(int rows, int columns);
    // Forgets what the terminal shows, its attributes and its cursor (after the library or
    // another program wrote to it).
    void forget();

    // The picture one row at a time: the `columns` cells of a row (0-based), valid until the
    // next row is asked for. A caller that converts its own cells keeps one row, not a page.
    using PictureRows = std::function<const Cell*(int row)>;

    // Appends to out what makes the terminal show the picture: `columns` cells for each of the
    // terminal's first `pictureRows` rows (the rest of the page stays blank), and the cursor at
    // its place (0-based) with its visibility (0 hidden, 1 normal, 2 very visible).
    void frame(std::string& out, const PictureRows& picture, int columns, int pictureRows,
               int cursorRow, int cursorColumn, int visibility);

private:
    // Appends a page cleared in the terminal's own colours, the attributes back to normal.
    void clearPage(std::string& out);
    void row(std::string& out, int y, const Cell* cells, int count, int cursorColumn);
    bool sameLook(const Cell& a, const Cell& b, bool strict) const;
    void moveTo(std::string& out, int y, int x, const Cell* cells);
    void setStyle(std::string& out, const CellStyle& style);
    void setBlankStyle(std::string& out, const CellStyle& style);
    void resetAttributes(std::string& out);
    void spell(std::string& out, char32_t glyph);
    void put(std::string& out, int y, int x, const Cell& cell);
    bool erasable(const CellStyle& style) const;
    const std::string& cached(std::unordered_map<int, std::string>& cache,
                              const std::function<std::string(int)>& make, int key);

    TerminalStrings strings_;
    int rows_ = 0, columns_ = 0;
    bool pageKnown_ = false;   // shown_ holds what the terminal shows
    std::vector<Cell> shown_;  // rows_ x columns_
    bool styleKnown_ = false;
    CellStyle style_;
    int alternate_ = -1;  // the alternate character set: 0 off, 1 on, -1 not known
    int cursorRow_ = -1, cursorColumn_ = -1;  // -1: not known
    int visibility_ = -1;
    std::unordered_map<int, std::string> foregrounds_, backgrounds_, erases_, moves_;
};

}  // namespace platform
