#include "lists/pick_list.h"

#include <algorithm>
#include <optional>

#include "lists/list_view.h"
#include "platform/terminal/terminal.h"
#include "screen/frames.h"
#include "screen/key_label_messages.h"
#include "screen/keys.h"
#include "screen/mouse.h"
#include "screen/screen_dump.h"
#include "screen/title_screen.h"
#include "screen/video.h"

namespace lists {

namespace {

constexpr int kColumnStep = 10;  // sideways scrolling
constexpr int16_t kChooseLabel = 699;

// The pick list's bar in the program's bar colour; its rows keep the window's own cells.
ListLook Look(const screen::ScreenLib& s) {
    return {s.colours[screen::BarText], s.colours[screen::NormalText], false, true};
}

void ShowPickListKeyLabels(screen::ScreenLib& s) {
    screen::ShowKeyLabelMessages(
        s, {{kChooseLabel, screen::key::Enter}, {screen::kCancelLabel, screen::key::Esc, 1}});
}

struct WaitEnd {
    bool ended = false;
    ListKey result = ListKey::Other;
    void end(ListKey key) {
        ended = true;
        result = key;
    }
};

// A left click, at the last position read while the button was held.
void LeftClick(screen::ScreenLib& s, PickList& p, int cx, int cy, int& line, WaitEnd& wait) {
    if (cy == screen::kKeyLabelRow) {
        if (const auto key = screen::KeyLabelAt(s, cx)) {
            screen::MouseHide(s);
            // A label's key ends the run only when it is one of the run's own keys.
            wait.end(static_cast<ListKey>(*key));
            if (*key == screen::key::Enter) line = p.lineUnderBar();
        }
    } else if (cy < p.top - 1) {
        screen::MouseHide(s);
        PageUp(s, p, Look(s));
    } else if (cy > p.bottom ||
               (cx == p.right + 1 && cy == p.bottom - 1)) {  // below the window, the down mark
        screen::MouseHide(s);
        PageDown(s, p, Look(s));
    } else if (p.left < cx && cx < p.right && p.top <= cy && cy < p.bottom) {
        screen::MouseHide(s);
        const int target = std::min(cy - p.top + 1, p.lines.count());
        while (target < p.barRow) LineUp(s, p, Look(s));
        while (target > p.barRow && p.lineUnderBar() < p.lines.count()) LineDown(s, p, Look(s));
        line = p.lineUnderBar();
        ShowBar(s, p, Look(s));
        p.mousePick = true;
        wait.end(ListKey::Enter);
    }
}

void ExtendedKey(screen::ScreenLib& s, PickList& p, uint8_t scanCode, WaitEnd& wait) {
    namespace scan = platform::scan;
    switch (scanCode) {
        case scan::Up: LineUp(s, p, Look(s)); break;
        case scan::Down: LineDown(s, p, Look(s)); break;
        case scan::PgUp: PageUp(s, p, Look(s)); break;
        case scan::PgDn: PageDown(s, p, Look(s)); break;
        case scan::Left: ScrollSideways(s, p, Look(s), -kColumnStep); break;
        case scan::Right: ScrollSideways(s, p, Look(s), kColumnStep); break;
        case scan::CtrlF3: screen::DumpScreen(s); break;
        default:
            if (scanCode >= scan::F1 && scanCode <= scan::F10)
                wait.end(static_cast<ListKey>(scanCode));
    }
}

// Polls mouse and keyboard in turn until a click or a key ends the wait.
ListKey WaitLoop(screen::ScreenLib& s, PickList& p, int& line) {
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
            wait.end(ListKey::Esc);
        }
        if (s.term.keyPressed()) {
            const uint8_t key = s.term.readKey();
            screen::MouseHide(s);
            if (key == 0) {
                TypeAheadReset(p.typeAhead);
                ExtendedKey(s, p, s.term.readKey(), wait);
                line = p.lineUnderBar();
            } else if (key == screen::key::Enter) {
                line = p.lineUnderBar();
                wait.end(ListKey::Enter);
            } else if (key == screen::key::Esc || key == screen::key::Tab) {
                wait.end(key == screen::key::Esc ? ListKey::Esc : ListKey::Tab);
            } else {
                if (IsTypeAheadCharacter(key)) {
                    TypeAheadKey(s, p, Look(s), key);
                    line = p.lineUnderBar();
                }
                wait.result = ListKey::Other;  // ends the wait only with a click of this pass
            }
        }
        if (wait.ended) return wait.result;
    }
}

bool EndsRun(ListKey key) {
    return key == ListKey::Other || key == ListKey::Tab || key == ListKey::Enter ||
           key == ListKey::Esc || (key >= ListKey::F1 && key <= ListKey::F10);
}

}  // namespace

void PickListOpen(screen::ScreenLib& s, PickList& p, int slot, int x, int y, int w, int h, int n,
                  const Titles& titles) {
    screen::DefineWindow(s, slot, x, y, w, h, n, 0, 1);
    if (slot > 0) {
        screen::DrawWindow(s, slot, true, "");
        screen::DrawScrollMarks(s, slot, true);
        // Fields count from 1 and titles from 0; n must not exceed 5, the size of Titles.
        for (int i = 1; i <= n; ++i) screen::DrawFieldText(s, slot, i, true, titles[i - 1]);
    }
    p.slot = slot;
    // Titles push the list down by n + 1 rows. With y = 3 and h = 10, no titles give rows 4 to 13,
    // and two titles give rows 7 to 13.
    OpenListView(p, x + 2, n <= 0 ? y + 1 : y + n + 2, x + w, y + h + 1);
}

void PickListAdd(PickList& p, const std::string& text) { p.lines.add(text, kPickListTabWidth); }

ListAnswer PickListRun(screen::ScreenLib& s, PickList& p, ListStart start) {
    if (p.lines.count() <= 0) return {ListKey::Esc, 0, ""};
    s.pc().setWindow(p.left, p.top, p.right, p.bottom);
    ShowPickListKeyLabels(s);
    TypeAheadReset(p.typeAhead);
    if (start == ListStart::FirstLine || !p.shown) {
        p.mousePick = false;
        p.columnOffset = 1;
        p.topLine = 1;
        p.barRow = 1;
        p.shown = true;
    }
    DrawListPage(s, p, Look(s));
    if (p.barRow < 1) p.barRow = 1;
    ShowBar(s, p, Look(s));
    int line = p.lineUnderBar();
    ListKey result;
    do {
        result = WaitLoop(s, p, line);
    } while (!EndsRun(result));
    return {result, line, p.lines.at(p.lineUnderBar())};
}

void PickListClose(PickList& p) {
    p.lines.clear();
    p.shown = false;
}

}  // namespace lists
