#include "platform/terminal/frame_encoder.h"

#include <algorithm>

#include "platform/files/utf8.h"

namespace platform {

namespace {

constexpr int kCheapGap = 4;      // cells rewritten rather than a move over them
constexpr int kMoveEstimate = 8;  // bytes of a move after an erase that leaves the cursor behind

bool SameAttributes(const CellStyle& a, const CellStyle& b) {
    return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
           a.underline == b.underline && a.reverse == b.reverse;
}

}  // namespace

void FrameEncoder::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    shown_.assign(static_cast<size_t>(std::max(rows, 0) * std::max(columns, 0)), Cell{});
    pageKnown_ = false;
    cursorRow_ = cursorColumn_ = -1;
}

void FrameEncoder::forget() {
    pageKnown_ = false;
    styleKnown_ = false;
    alternate_ = -1;
    cursorRow_ = cursorColumn_ = -1;
    visibility_ = -1;
}

void FrameEncoder::clearPage(std::string& out) {
    resetAttributes(out);
    out += strings_.clear;
    std::fill(shown_.begin(), shown_.end(), Cell{});
    pageKnown_ = true;
    cursorRow_ = cursorColumn_ = 0;
}

void FrameEncoder::frame(std::string& out, const PictureRows& picture, int columns, int pictureRows,
                         int cursorRow, int cursorColumn, int visibility) {
    if (!pageKnown_) clearPage(out);
    if (visibility == 0 && visibility_ != 0) {
        out += strings_.hideCursor;
        visibility_ = 0;
    }
    const int count = std::min(columns, columns_);
    for (int y = 0; y < std::min(pictureRows, rows_); ++y)
        row(out, y, picture(y), count, visibility > 0 && y == cursorRow ? cursorColumn : -1);
    if (visibility == 0) return;
    moveTo(out, cursorRow, cursorColumn, nullptr);
    if (visibility != visibility_) {
        const std::string& veryVisible = strings_.veryVisibleCursor;
        out += visibility == 2 && !veryVisible.empty() ? veryVisible : strings_.showCursor;
        visibility_ = visibility;
    }
}

// Two cells look alike when they show the same glyph on the same background; a blank shows
// no foreground (nor boldness), unless it is reversed, underlined or under the cursor (which
// some terminals draw in the cell's colours).
bool FrameEncoder::sameLook(const Cell& a, const Cell& b, bool strict) const {
    if (a.glyph != b.glyph) return false;
    const CellStyle &x = a.style, &y = b.style;
    if (x.background != y.background || x.underline != y.underline || x.reverse != y.reverse)
        return false;
    if (a.glyph == U' ' && !strict && !x.reverse && !x.underline) return true;
    return x.foreground == y.foreground && x.bold == y.bold;
}

bool FrameEncoder::erasable(const CellStyle& style) const {
    return !style.reverse && !style.underline && (strings_.backgroundErase || style.background < 0);
}

void FrameEncoder::row(std::string& out, int y, const Cell* cells, int count, int cursorColumn) {
    Cell* const shown = shown_.data() + static_cast<size_t>(y) * columns_;
    for (int x = 0; x < count;) {
        const Cell& want = cells[x];
        if (sameLook(want, shown[x], x == cursorColumn)) {
            ++x;
            continue;
        }
        moveTo(out, y, x, cells);
        if (want.glyph != U' ' || !erasable(want.style) || x == cursorColumn) {
            if (want.glyph == U' ' && x != cursorColumn)
                setBlankStyle(out, want.style);
            else
                setStyle(out, want.style);
            put(out, y, x, want);
            ++x;
            continue;
        }
        // A run of blanks that look alike, up to the cursor's cell; what of it is changed.
        int end = x + 1, lastChanged = x;
        while (end < count && end != cursorColumn && cells[end].glyph == U' ' &&
               sameLook(cells[end], want, false)) {
            if (!sameLook(cells[end], shown[end], false)) lastChanged = end;
            ++end;
        }
        setBlankStyle(out, want.style);
        // An erased cell takes the background alone: under the cursor its foreground counts.
        CellStyle erased;
        erased.background = style_.background;
        const int spaces = lastChanged - x + 1;
        // To the row's end, erasing paints the terminal's cells right of the picture too.
        const bool toRowEnd = end == count && (count == columns_ || style_.background < 0);
        const std::string& toEnd = strings_.clearToEnd;
        const std::string& erase = cached(erases_, strings_.eraseCharacters, spaces);
        const size_t eraseCost = erase.size() + (lastChanged + 1 < count ? kMoveEstimate : 0);
        if (toRowEnd && !toEnd.empty() && toEnd.size() < static_cast<size_t>(spaces) &&
            (erase.empty() || toEnd.size() <= eraseCost)) {
            out += toEnd;
            for (int i = x; i < columns_; ++i) shown[i] = Cell{U' ', erased};
            x = count;
        } else if (!erase.empty() && eraseCost < static_cast<size_t>(spaces)) {
            out += erase;
            for (int i = x; i <= lastChanged; ++i) shown[i] = Cell{U' ', erased};
            x = lastChanged + 1;
        } else {
            for (; x <= lastChanged; ++x) put(out, y, x, cells[x]);
        }
    }
}

// A move within the row over a few cells that the current attributes show as they are is
// cheaper as those cells written again.
void FrameEncoder::moveTo(std::string& out, int y, int x, const Cell* cells) {
    if (cursorRow_ == y && cursorColumn_ == x) return;
    if (cells != nullptr && styleKnown_ && cursorRow_ == y && cursorColumn_ >= 0 &&
        x > cursorColumn_ && x - cursorColumn_ <= kCheapGap) {
        const Cell* const shown = shown_.data() + static_cast<size_t>(y) * columns_;
        bool cheap = true;
        for (int i = cursorColumn_; i < x && cheap; ++i)
            cheap = shown[i].glyph < 0x80 && alternate_ == 0 &&
                    sameLook(Cell{shown[i].glyph, style_}, shown[i], true);
        if (cheap) {
            for (int i = cursorColumn_; i < x; ++i) out += static_cast<char>(shown[i].glyph);
            cursorColumn_ = x;
            return;
        }
    }
    const auto make = [this](int key) { return strings_.moveTo(key / 1000, key % 1000); };
    out += cached(moves_, make, y * 1000 + x);
    cursorRow_ = y;
    cursorColumn_ = x;
}

void FrameEncoder::setStyle(std::string& out, const CellStyle& style) {
    if (styleKnown_ && SameAttributes(style, style_)) return;
    const bool reset =
        !styleKnown_ || (style_.bold && !style.bold) || (style_.underline && !style.underline) ||
        (style_.reverse && !style.reverse) || (style_.foreground >= 0 && style.foreground < 0) ||
        (style_.background >= 0 && style.background < 0);
    if (reset) resetAttributes(out);
    if (style.bold && !style_.bold) out += strings_.bold;
    if (style.underline && !style_.underline) out += strings_.underline;
    if (style.reverse && !style_.reverse) out += strings_.reverse;
    if (style.foreground >= 0 && style.foreground != style_.foreground)
        out += cached(foregrounds_, strings_.foreground, style.foreground);
    if (style.background >= 0 && style.background != style_.background)
        out += cached(backgrounds_, strings_.background, style.background);
    style_ = style;
    style_.blank = false;
}

// A blank keeps the current foreground and boldness, which it does not show.
void FrameEncoder::setBlankStyle(std::string& out, const CellStyle& style) {
    CellStyle wanted = style;
    if (styleKnown_ && !style.reverse && !style.underline) {
        wanted.foreground = style_.foreground;
        wanted.bold = style_.bold;
    }
    setStyle(out, wanted);
}

// The attributes back to normal, the alternate character set left first: not every
// description's sgr0 leaves it.
void FrameEncoder::resetAttributes(std::string& out) {
    if (alternate_ != 0) out += strings_.exitAlternate;
    alternate_ = 0;
    out += strings_.sgr0;
    style_ = CellStyle{};
    styleKnown_ = true;
}

void FrameEncoder::spell(std::string& out, char32_t glyph) {
    if (!strings_.spellings) {
        AppendUtf8(out, glyph);
        return;
    }
    const auto found = strings_.spellings->find(glyph);
    static const Spelling kUnknown{"?"};
    const Spelling& spelling = found == strings_.spellings->end() ? kUnknown : found->second;
    if (static_cast<int>(spelling.alternate) != alternate_) {
        out += spelling.alternate ? strings_.enterAlternate : strings_.exitAlternate;
        alternate_ = spelling.alternate ? 1 : 0;
    }
    out += spelling.bytes;
}

void FrameEncoder::put(std::string& out, int y, int x, const Cell& cell) {
    Cell& shown = shown_[static_cast<size_t>(y) * columns_ + x];
    shown = Cell{cell.glyph, style_};
    // Where the last cell would scroll the page it stays as it is.
    if (strings_.lastCellScrolls && y == rows_ - 1 && x == columns_ - 1) return;
    spell(out, cell.glyph);
    cursorRow_ = y;
    // At the last column the terminal waits to wrap: where the cursor then is depends on it.
    cursorColumn_ = x + 1 < columns_ ? x + 1 : -1;
}

const std::string& FrameEncoder::cached(std::unordered_map<int, std::string>& cache,
                                        const std::function<std::string(int)>& make, int key) {
    static const std::string kNone;
    if (!make) return kNone;
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, make(key)).first;
    return found->second;
}

}  // namespace platform
