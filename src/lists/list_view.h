#pragma once
// What the pick list and the help list share: their lines, the area of the screen that shows
// them, where the page and the bar stand, and how the bar and the page move.
#include <cstdint>
#include <string>

#include "lists/list_lines.h"
#include "lists/type_ahead.h"
#include "platform/terminal/terminal.h"
#include "screen/keys.h"
#include "screen/screen_lib.h"

namespace lists {

struct ListView {
    LineList lines;
    // The list area: columns left to right - 1, rows top to bottom - 1; rows = bottom - top.
    int left = 0, top = 0, right = 0, bottom = 0, rows = 0;
    int topLine = 1;  // the line on the area's first row
    int barRow = 1;   // the area's row under the bar
    int columnOffset = 1;
    bool shown = false;  // a page was drawn since the list was opened
    TypeAhead typeAhead;

    int lineUnderBar() const { return topLine + barRow - 1; }
};

// How a run of a list begins: from its first line, or where the last run left the page and the
// bar.
enum class ListStart { FirstLine, WhereItWas };

// The key that ended a run, by its code: a plain key's, or the scan code of F1 to F10.
enum class ListKey : int {
    Other = 0,  // a plain key typed in the same pass as a click that ended the wait
    Tab = screen::key::Tab,
    Enter = screen::key::Enter,  // also a click on a line
    Esc = screen::key::Esc,      // also the right button
    F1 = platform::scan::F1,     // F1 to F10 end a pick list run
    F10 = platform::scan::F10,
};

// What ended a run: the key, and the line under the bar (0 for an empty list) with its text.
struct ListAnswer {
    ListKey key = ListKey::Other;
    int line = 0;
    std::string text;
};

// How a list looks: the attribute of its bar and of its other lines; whether a drawn row gets the
// line attribute (else it keeps the cells' own); whether sideways scrolling stops where the top
// line ends.
struct ListLook {
    uint8_t bar = 0, line = 0;
    bool paintsRows = false;
    bool rightStopsAtTopLine = false;
};

// An empty list in the area of columns left to right - 1 and rows top to bottom - 1, its page and
// bar at the start.
void OpenListView(ListView& v, int left, int top, int right, int bottom);

// Row r of the area: its line from the column offset on, blanks past the list's end. The text
// window is the list area.
void DrawListRow(screen::ScreenLib& s, const ListView& v, const ListLook& look, int r);
// The page from the top line.
void DrawListPage(screen::ScreenLib& s, const ListView& v, const ListLook& look);
void ShowBar(screen::ScreenLib& s, const ListView& v, const ListLook& look);
void HideBar(screen::ScreenLib& s, const ListView& v, const ListLook& look);

// The bar one line down or up, the page scrolled by one row at its end; nothing at the list's
// last or first line.
void LineDown(screen::ScreenLib& s, ListView& v, const ListLook& look);
void LineUp(screen::ScreenLib& s, ListView& v, const ListLook& look);
// A page on, the bar in its row (on the last line when the page is short); nothing while the
// page shows the last line, wherever the bar is.
void PageDown(screen::ScreenLib& s, ListView& v, const ListLook& look);
// A page back; nothing on the first page, wherever the bar is.
void PageUp(screen::ScreenLib& s, ListView& v, const ListLook& look);
// Ten columns sideways (step -10 or 10).
void ScrollSideways(screen::ScreenLib& s, ListView& v, const ListLook& look, int step);
// The bar on line n, the page moved only when it does not show line n.
void GoToLine(screen::ScreenLib& s, ListView& v, const ListLook& look, int n);
// A typed character: the bar goes to the line that type-ahead finds, if any.
void TypeAheadKey(screen::ScreenLib& s, ListView& v, const ListLook& look, uint8_t key);

// Writes the attribute byte of n cells of the visible page from (column, row) on, leaving the
// characters alone: the bars of the pick list and the help list.
void SetRowAttribute(screen::ScreenLib& s, int column, int row, int n, uint8_t attribute);

}  // namespace lists
