#include "lists/pick_list.h"

#include <algorithm>
#include <optional>

#include "platform/terminal.h"
#include "screen/frames.h"
#include "screen/key_label_messages.h"
#include "screen/mouse.h"
#include "screen/screen_dump.h"
#include "screen/title_screen.h"
#include "screen/video.h"

namespace lists {

namespace {

constexpr int kEnter = 13, kEsc = 27, kTab = 9;
constexpr int kColumnStep = 10;  // sideways scrolling
constexpr int16_t kChooseLabel = 699;

// Row r of the list area from the current node; the text window is the list area.
void DrawListRow(screen::ScreenLib& s, PickList& p, int r) {
    const auto width = static_cast<std::size_t>(p.R - p.L);
    s.pc().gotoXY(1, r);
    s.pc().write(std::string(width, ' '));
    s.pc().gotoXY(1, r);
    const std::string& text = p.currentNode->text;
    const auto from = static_cast<std::size_t>(p.columnOffset - 1);
    if (from < text.size()) s.pc().write(std::string_view(text).substr(from, width));
}

// Entered with the current node on the top line; leaves the current node on the top node.
void DrawListPage(screen::ScreenLib& s, PickList& p) {
    p.topNode = p.currentNode;
    int r = 1;
    for (; r <= p.V && p.currentNode != nullptr; ++r) {
        DrawListRow(s, p, r);
        p.currentNode = p.currentNode->next.get();
    }
    for (; r <= p.V; ++r) {
        s.pc().gotoXY(1, r);
        s.pc().write(std::string(static_cast<std::size_t>(p.R - p.L), ' '));
    }
    p.currentNode = p.topNode;
}

// The page again from the top node, the bar's line staying the current node.
void RedrawListPage(screen::ScreenLib& s, PickList& p) {
    ListNode* const underBar = p.currentNode;
    p.currentNode = p.topNode;
    DrawListPage(s, p);
    p.currentNode = underBar;
}

void DrawBar(screen::ScreenLib& s, const PickList& p) {
    SetRowAttribute(s, p.L, p.T + p.barRow - 1, p.R - p.L, s.colours[screen::BarText]);
}

void RemoveBar(screen::ScreenLib& s, const PickList& p) {
    SetRowAttribute(s, p.L, p.T + p.barRow - 1, p.R - p.L, s.colours[screen::NormalText]);
}

void StepForward(PickList& p, int lines) {
    for (int i = 0; i < lines && p.currentNode->next; ++i) {
        p.currentNode = p.currentNode->next.get();
        ++p.currentLine;
    }
}

void LineDown(screen::ScreenLib& s, PickList& p) {
    if (p.currentLine >= p.lines.count) return;
    RemoveBar(s, p);
    p.currentNode = p.currentNode->next.get();
    ++p.currentLine;
    if (p.barRow < p.V) {
        ++p.barRow;
    } else {
        screen::ScrollRect(s, p.L - 1, p.T - 1, p.R - 2, p.B - 2, 1, s.pc().textAttr);
        p.topNode = p.topNode->next.get();
        ++p.topLine;
        DrawListRow(s, p, p.V);
    }
    DrawBar(s, p);
}

void LineUp(screen::ScreenLib& s, PickList& p) {
    if (p.currentNode->previous == nullptr) return;
    RemoveBar(s, p);
    p.currentNode = p.currentNode->previous;
    --p.currentLine;
    if (p.barRow > 1) {
        --p.barRow;
    } else {
        screen::ScrollRectDown(s, p.L - 1, p.T - 1, p.R - 2, p.B - 2, 1, s.pc().textAttr);
        --p.topLine;
        p.topNode = p.currentNode;
        DrawListRow(s, p, 1);
    }
    DrawBar(s, p);
}

// Does nothing while the page shows the last line, wherever the bar is.
void PageDown(screen::ScreenLib& s, PickList& p) {
    if (p.topLine + p.V > p.lines.count) return;
    RemoveBar(s, p);
    StepForward(p, p.topLine + p.V - p.currentLine);
    p.topLine += p.V;
    DrawListPage(s, p);
    StepForward(p, p.barRow - 1);
    p.barRow = p.currentLine - p.topLine + 1;  // on the last line when the page is short
    DrawBar(s, p);
}

// Does nothing on the first page, wherever the bar is.
void PageUp(screen::ScreenLib& s, PickList& p) {
    if (p.topNode->previous == nullptr) return;
    RemoveBar(s, p);
    p.currentNode = p.topNode;
    for (int i = 0; i < p.V && p.currentNode->previous; ++i) {
        p.currentNode = p.currentNode->previous;
        --p.currentLine;
        --p.topLine;
    }
    DrawListPage(s, p);
    for (int i = 1; i < p.barRow; ++i) p.currentNode = p.currentNode->next.get();
    DrawBar(s, p);
}

void ScrollLeft(screen::ScreenLib& s, PickList& p) {
    p.columnOffset = std::max(1, p.columnOffset - kColumnStep);
    RedrawListPage(s, p);
    DrawBar(s, p);
}

// Only as far as the top line reaches, whatever the lines below hold.
void ScrollRight(screen::ScreenLib& s, PickList& p) {
    if (static_cast<int>(p.topNode->text.size()) <= p.columnOffset + kColumnStep) return;
    p.columnOffset += kColumnStep;
    RedrawListPage(s, p);
    DrawBar(s, p);
}

// Puts the bar on line n, the page moved only when it does not show line n.
void GoToLine(screen::ScreenLib& s, PickList& p, int n) {
    RemoveBar(s, p);
    if (const std::optional<int> top = TopLineFor(n, p.topLine, p.barRow, p.lines.count, p.V)) {
        p.topLine = *top;
        p.currentNode = NodeAt(p.lines, p.topLine);
        DrawListPage(s, p);
    }
    p.barRow = n - p.topLine + 1;
    p.currentNode = NodeAt(p.lines, n);
    p.currentLine = n;
    DrawBar(s, p);
}

void TypeAheadKey(screen::ScreenLib& s, PickList& p, uint8_t key) {
    const int64_t now = s.term.monotonicMs();
    if (const auto n = TypeAheadLine(p.typeAhead, key, now, p.lines, p.currentLine))
        GoToLine(s, p, *n);
}

void ShowPickListKeyLabels(screen::ScreenLib& s) {
    screen::ShowKeyLabelMessages(s, {{kChooseLabel, kEnter}, {screen::kCancelLabel, kEsc, 1}});
}

struct WaitEnd {
    bool ended = false;
    int result = 0;
    void end(int code) {
        ended = true;
        result = code;
    }
};

// A left click, at the last position read while the button was held.
void LeftClick(screen::ScreenLib& s, PickList& p, int cx, int cy, int& line, WaitEnd& wait) {
    if (cy == screen::kKeyLabelRow) {
        if (const auto key = screen::KeyLabelAt(s, cx)) {
            screen::MouseHide(s);
            wait.end(*key);
            if (*key == kEnter) line = p.currentLine;
        }
    } else if (cy < p.T - 1) {
        screen::MouseHide(s);
        PageUp(s, p);
    } else if (cy > p.B || (cx == p.R + 1 && cy == p.B - 1)) {  // below the window, the down mark
        screen::MouseHide(s);
        PageDown(s, p);
    } else if (p.L < cx && cx < p.R && p.T <= cy && cy < p.B) {
        screen::MouseHide(s);
        const int target = std::min(cy - p.T + 1, static_cast<int>(p.lines.count));
        while (target < p.barRow) LineUp(s, p);
        while (target > p.barRow && p.currentLine < p.lines.count) LineDown(s, p);
        line = p.currentLine;
        DrawBar(s, p);
        p.mousePick = true;
        wait.end(kEnter);
    }
}

void ExtendedKey(screen::ScreenLib& s, PickList& p, uint8_t scanCode, WaitEnd& wait) {
    namespace scan = platform::scan;
    switch (scanCode) {
        case scan::Up: LineUp(s, p); break;
        case scan::Down: LineDown(s, p); break;
        case scan::PgUp: PageUp(s, p); break;
        case scan::PgDn: PageDown(s, p); break;
        case scan::Left: ScrollLeft(s, p); break;
        case scan::Right: ScrollRight(s, p); break;
        case scan::CtrlF3: screen::DumpScreen(s); break;
        default:
            if (scanCode >= scan::F1 && scanCode <= scan::F10) wait.end(scanCode);
    }
}

// Polls mouse and keyboard in turn until a click or a key ends the wait.
int WaitLoop(screen::ScreenLib& s, PickList& p, int& line) {
    p.mousePick = false;
    int cx = 0, cy = 0;
    for (;;) {
        WaitEnd wait;
        screen::MouseShow(s);
        const uint16_t buttons = screen::MouseState(s, cx, cy);
        if (buttons == platform::kLeftButton) {
            while (screen::MouseState(s, cx, cy) & platform::kLeftButton) {}
            LeftClick(s, p, cx, cy, line, wait);
        } else if (buttons == platform::kRightButton) {
            while (screen::MouseState(s, cx, cy) & platform::kRightButton) {}
            screen::MouseHide(s);
            wait.end(kEsc);
        }
        if (s.term.keyPressed()) {
            const uint8_t key = s.term.readKey();
            screen::MouseHide(s);
            if (key == 0) {
                TypeAheadReset(p.typeAhead);
                ExtendedKey(s, p, s.term.readKey(), wait);
                line = p.currentLine;
            } else if (key == kEnter) {
                line = p.currentLine;
                wait.end(kEnter);
            } else if (key == kEsc || key == kTab) {
                wait.end(key);
            } else {
                if (IsTypeAheadCharacter(key)) {
                    TypeAheadKey(s, p, key);
                    line = p.currentLine;
                }
                wait.result = 0;  // ends the wait only together with a click of this pass
            }
        }
        if (wait.ended) return wait.result;
    }
}

bool EndsRun(int result) {
    return result == 0 || result == kTab || result == kEnter || result == kEsc ||
           (result >= platform::scan::F1 && result <= platform::scan::F10);
}

}  // namespace

void SetRowAttribute(screen::ScreenLib& s, int column, int row, int n, uint8_t attribute) {
    uint8_t* const cells =
        s.pc().memory() + ((row - 1) * platform::kScreenColumns + (column - 1)) * 2;
    for (int i = 0; i < n; ++i) cells[i * 2 + 1] = attribute;
}

void PickListOpen(screen::ScreenLib& s, PickList& p, int slot, int x, int y, int w, int h, int n,
                  const Titles& titles) {
    screen::DefineWindow(s, slot, x, y, w, h, n, 0, 1);
    if (slot > 0) {
        screen::DrawWindow(s, slot, true, "");
        screen::DrawScrollMarks(s, slot, true);
        for (int i = 1; i <= n; ++i) screen::DrawFieldText(s, slot, i, true, titles[i - 1]);
    }
    p.lines.clear();
    p.slot = slot;
    p.L = x + 2;
    p.R = x + w;
    p.T = n <= 0 ? y + 1 : y + n + 2;
    p.B = y + h + 1;
    p.V = p.B - p.T;
    p.columnOffset = 1;
    p.currentLine = 1;
    p.topLine = 1;
    p.topNode = p.currentNode = nullptr;
}

void PickListAdd(PickList& p, const std::string& text) {
    p.currentNode = p.lines.add(text, kPickListTabWidth);
}

int PickListRun(screen::ScreenLib& s, PickList& p, bool& first, int& line, std::string& text) {
    if (p.lines.count <= 0) return kEsc;
    s.pc().setWindow(p.L, p.T, p.R, p.B);
    ShowPickListKeyLabels(s);
    TypeAheadReset(p.typeAhead);
    if (first || p.topNode == nullptr) {
        p.mousePick = false;
        p.currentNode = p.lines.first.get();
        p.columnOffset = 1;
        p.topLine = 1;
        p.barRow = 1;
        p.currentLine = 1;
        line = 1;
        DrawListPage(s, p);
    } else {
        RedrawListPage(s, p);
    }
    if (p.barRow < 1) p.barRow = 1;
    DrawBar(s, p);
    if (line == -1 && !p.mousePick && p.currentLine <= p.lines.count) LineDown(s, p);
    int result;
    do {
        result = WaitLoop(s, p, line);
    } while (!EndsRun(result));
    first = false;
    text = p.currentNode->text;
    return result;
}

void PickListClose(PickList& p) {
    p.lines.clear();
    p.topNode = p.currentNode = nullptr;
}

}  // namespace lists
