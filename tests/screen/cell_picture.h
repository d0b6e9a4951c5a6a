#pragma once
// Pictures of screen cells for the screen tests, and a fixture with a screen library whose
// colours are all told apart by one hex digit.
//
// Character legend (UTF-8, one glyph per cell): the code page 437 glyphs of frames, marks and
// the key-label bar (█ ▀ ▄ ─ ▲ ▼ ► √ │ for 219 223 220 196 30 31 16 251 179), printable ASCII as
// it is, "·" for any other byte.
// Attribute legend: one character per cell; attributes 0 to 15 as a hex digit, 0x7F "W" (plain
// frame), 0x7B "P" (pop-up frame), 0x77 "g" (the title screen's grey), anything else "?".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/scripted_terminal.h"
#include "program_values.h"
#include "screen/screen_lib.h"
#include "screen/video.h"

namespace screentest {

inline std::string Glyph(uint8_t ch) {
    switch (ch) {
        case 219: return "█";
        case 223: return "▀";
        case 220: return "▄";
        case 196: return "─";
        case 30: return "▲";
        case 31: return "▼";
        case 16: return "►";
        case 251: return "√";
        case 179: return "│";
        default: return ch >= 32 && ch < 127 ? std::string(1, static_cast<char>(ch)) : "·";
    }
}

inline char AttrGlyph(uint8_t attr) {
    if (attr < 16) return "0123456789ABCDEF"[attr];
    switch (attr) {
        case 0x7F: return 'W';
        case 0x7B: return 'P';
        case 0x77: return 'g';
        default: return '?';
    }
}

// Rows top..bottom, columns left..right (screen positions, inclusive), one string per row.
inline std::vector<std::string> CharPicture(const platform::PcScreen& pc, int left, int top,
                                            int right, int bottom) {
    std::vector<std::string> rows;
    for (int r = top; r <= bottom; ++r) {
        std::string row;
        for (int c = left; c <= right; ++c) row += Glyph(pc.charAt(c, r));
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> AttrPicture(const platform::PcScreen& pc, int left, int top,
                                            int right, int bottom) {
    std::vector<std::string> rows;
    for (int r = top; r <= bottom; ++r) {
        std::string row;
        for (int c = left; c <= right; ++c) row += AttrGlyph(pc.attrAt(c, r));
        rows.push_back(row);
    }
    return rows;
}

inline std::string CharRow(const platform::PcScreen& pc, int row, int left = 1, int right = 80) {
    return CharPicture(pc, left, row, right, row)[0];
}

inline std::string AttrRow(const platform::PcScreen& pc, int row, int left = 1, int right = 80) {
    return AttrPicture(pc, left, row, right, row)[0];
}

// The colours as hex digits in pictures (8 is left to the shadow; the unused positions are 0).
inline void SetTestColours(screen::ScreenLib& s) {
    using namespace screen;
    s.colours[NormalText] = 0x1;
    s.colours[WindowFill] = 0x3;
    s.colours[MarkerText] = 0x4;
    s.colours[MarkerInBar] = 0x5;
    s.colours[CodeText] = 0x6;
    s.colours[CodeInBar] = 0x7;
    s.colours[BarText] = 0x9;
    s.colours[KeyLabelText] = 0xA;
    s.colours[CursorCell] = 0xB;
    s.colours[CursorOverwrite] = 0xC;
    s.colours[CursorInsert] = 0xD;
    s.colours[CentredText] = 0xE;
    s.colours[StatusLineText] = 0xF;
    s.colours[AccentText] = 0x2;
}

// A screen library on a scripted terminal: initialised, test colours, the visible page filled
// with "." in attribute 0 (so untouched cells show), NormalText as the text attribute.
struct ScreenFixture {
    platform::ScriptedTerminal term;
    ProgramValues values;
    screen::ScreenLib s{term, values};

    ScreenFixture() {
        screen::InitScreenLibrary(s);
        SetTestColours(s);
        for (int r = 1; r <= platform::kScreenRows; ++r)
            for (int c = 1; c <= platform::kScreenColumns; ++c) screen::PutCell(s, '.', 0, c, r);
        screen::SetTextAttr(s, s.colours[screen::NormalText]);
    }
    const platform::PcScreen& pc() const { return term.screen(); }
    std::vector<uint8_t> memory() const {
        const uint8_t* m = term.screen().memory();
        return {m, m + platform::kPageSize * platform::kPageCount};
    }
};

}  // namespace screentest
