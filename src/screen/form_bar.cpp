#include "screen/form_run.h"
#include "screen/frames.h"
#include "screen/mouse.h"
#include "screen/video.h"

namespace screen::form {

namespace {

// Bracketed parts and check marks take the marker colour, the code part the code colour; every
// other cell of the bar row takes the text colour.
void PaintBarRow(FormRun& run, uint8_t text, uint8_t marker, uint8_t code) {
    ScreenLib& s = run.s;
    uint8_t running = text;
    for (int c = run.w.left + 2; c <= run.w.left + run.barWidth; ++c) {
        const uint8_t ch = GetCellChar(s, c, run.barRow);
        if (ch == '[') running = marker;
        SetCellAttr(s, running, c, run.barRow);
        if (ch == ']') {
            running = text;
        } else if (ch == kCheckMark) {
            SetCellAttr(s, marker, c, run.barRow);
            running = text;
        }
    }
    if (run.w.codeWidth >= 0) FillRowAttr(s, run.w.left + 2, run.barRow, run.w.codeWidth, code);
}

}  // namespace

void HighlightRow(FormRun& run) {
    const ColourSettings& c = run.s.colours;
    PaintBarRow(run, c[BarText], c[MarkerInBar], c[CodeInBar]);
}

void UnhighlightRow(FormRun& run) {
    const ColourSettings& c = run.s.colours;
    PaintBarRow(run, c[NormalText], c[MarkerText], c[CodeText]);
}

void MoveBar(FormRun& run, Direction direction) {
    const WindowSlot& w = run.w;
    MouseHide(run.s);
    UnhighlightRow(run);
    if (direction == Direction::Up)
        run.barRow = run.item() <= 1 ? w.firstRow + w.rows - 1 : run.barRow - 1;
    else
        run.barRow = run.item() >= w.rows ? w.firstRow : run.barRow + 1;
    HighlightRow(run);
    MouseShow(run.s);
}

}  // namespace screen::form
