#include "lists/list_view.h"

#include <algorithm>
#include <optional>
#include <string>

#include "screen/video.h"

namespace lists {

void SetRowAttribute(screen::ScreenLib& s, int column, int row, int n, uint8_t attribute) {
    // Each cell is two bytes, the character and then its attribute. With 80 columns, column 3 of
    // row 2 starts at byte (80 + 2) * 2 = 164, and its attribute is byte 165.
    uint8_t* const cells =
        s.pc().memory() + ((row - 1) * platform::kScreenColumns + (column - 1)) * 2;
    for (int i = 0; i < n; ++i) cells[i * 2 + 1] = attribute;
}

void OpenListView(ListView& v, int left, int top, int right, int bottom) {
    v.lines.clear();
    v.left = left;
    v.top = top;
    v.right = right;
    v.bottom = bottom;
    v.rows = bottom - top;
    v.topLine = 1;
    v.barRow = 1;
    v.columnOffset = 1;
    v.shown = false;
}

void DrawListRow(screen::ScreenLib& s, const ListView& v, const ListLook& look, int r) {
    const auto width = static_cast<std::size_t>(v.right - v.left);
    const int line = v.topLine + r - 1;
    std::string row;
    if (line <= v.lines.count()) {
        const std::string& text = v.lines.at(line);
        const auto from = static_cast<std::size_t>(v.columnOffset - 1);
        if (from < text.size()) row = text.substr(from, width);
    }
    row.resize(width, ' ');
    s.pc().gotoXY(1, r);
    s.pc().write(row);
    if (look.paintsRows && line <= v.lines.count())
        SetRowAttribute(s, v.left, v.top + r - 1, v.right - v.left, look.line);
}

void DrawListPage(screen::ScreenLib& s, const ListView& v, const ListLook& look) {
    for (int r = 1; r <= v.rows; ++r) DrawListRow(s, v, look, r);
}

void ShowBar(screen::ScreenLib& s, const ListView& v, const ListLook& look) {
    SetRowAttribute(s, v.left, v.top + v.barRow - 1, v.right - v.left, look.bar);
}

void HideBar(screen::ScreenLib& s, const ListView& v, const ListLook& look) {
    SetRowAttribute(s, v.left, v.top + v.barRow - 1, v.right - v.left, look.line);
}

void LineDown(screen::ScreenLib& s, ListView& v, const ListLook& look) {
    if (v.lineUnderBar() >= v.lines.count()) return;
    HideBar(s, v, look);
    if (v.barRow < v.rows) {
        ++v.barRow;
    } else {
        screen::ScrollRect(s, v.left - 1, v.top - 1, v.right - 2, v.bottom - 2, 1, s.pc().textAttr);
        ++v.topLine;
        DrawListRow(s, v, look, v.rows);
    }
    ShowBar(s, v, look);
}

void LineUp(screen::ScreenLib& s, ListView& v, const ListLook& look) {
    if (v.lineUnderBar() <= 1) return;
    HideBar(s, v, look);
    if (v.barRow > 1) {
        --v.barRow;
    } else {
        screen::ScrollRectDown(s, v.left - 1, v.top - 1, v.right - 2, v.bottom - 2, 1,
                               s.pc().textAttr);
        --v.topLine;
        DrawListRow(s, v, look, 1);
    }
    ShowBar(s, v, look);
}

void PageDown(screen::ScreenLib& s, ListView& v, const ListLook& look) {
    if (v.topLine + v.rows > v.lines.count()) return;
    HideBar(s, v, look);
    v.topLine += v.rows;
    DrawListPage(s, v, look);
    v.barRow = std::min(v.barRow, v.lines.count() - v.topLine + 1);
    ShowBar(s, v, look);
}

void PageUp(screen::ScreenLib& s, ListView& v, const ListLook& look) {
    if (v.topLine == 1) return;
    HideBar(s, v, look);
    v.topLine = std::max(1, v.topLine - v.rows);
    DrawListPage(s, v, look);
    ShowBar(s, v, look);
}

void ScrollSideways(screen::ScreenLib& s, ListView& v, const ListLook& look, int step) {
    // From offset 1, a step of 10 needs a top line of at least 12 characters.
    if (step > 0 && look.rightStopsAtTopLine &&
        static_cast<int>(v.lines.at(v.topLine).size()) <= v.columnOffset + step)
        return;
    v.columnOffset = std::max(1, v.columnOffset + step);
    DrawListPage(s, v, look);
    ShowBar(s, v, look);
}

void GoToLine(screen::ScreenLib& s, ListView& v, const ListLook& look, int n) {
    HideBar(s, v, look);
    if (const std::optional<int> top =
            TopLineFor(n, v.topLine, v.barRow, v.lines.count(), v.rows)) {
        v.topLine = *top;
        DrawListPage(s, v, look);
    }
    v.barRow = n - v.topLine + 1;
    ShowBar(s, v, look);
}

void TypeAheadKey(screen::ScreenLib& s, ListView& v, const ListLook& look, uint8_t key) {
    if (const auto n =
            TypeAheadLine(v.typeAhead, key, s.term.monotonicMs(), v.lines, v.lineUnderBar()))
        GoToLine(s, v, look, *n);
}

}  // namespace lists
