#pragma once
// The state of one RunForm call, shared by the files of the form engine. Not for other callers.
#include <cstdint>
#include <optional>
#include <string>

#include "screen/form_engine.h"
#include "screen/keys.h"
#include "screen/screen_lib.h"

namespace screen::form {

enum class Direction { None, Down, Up };

inline constexpr int kMinMaskLength = 20;

struct FormRun {
    FormRun(ScreenLib& screenLib, WindowSlot& slot, int row, int width,
            const EnableMask& enableMask, int number, const std::string& key)
            : s(screenLib),
              w(slot),
              valueRow(row),
              valueWidth(width),
              mask(enableMask.characters()),
              maskLength(static_cast<int>(enableMask.characters().size())),
              helpNumber(number),
              helpKey(key) {}

    ScreenLib& s;
    WindowSlot& w;
    int valueRow;
    int valueWidth;
    std::string mask;  // extended with "0" to at least 20 characters
    int maskLength;    // as the caller gave it: the bar's skip wraps by it
    int helpNumber;
    const std::string& helpKey;

    int barRow = 0;
    int cursorCol = 0;
    int barWidth = 0;
    bool insertMode = false;
    bool firstKeyBlanking = true;
    Direction pending = Direction::None;
    std::optional<FormResult> resultCode;  // none: the item under the bar
    bool done = false;
    std::optional<FormResult> leftAtOnce;  // Tab and the right button: nothing stored
    int mouseColumn = 0, mouseRow = 0;

    int item() const { return barRow - w.firstRow + 1; }
    // Mask character n; a position outside the mask counts as "0".
    char maskChar(int n) const {
        return n >= 1 && n <= static_cast<int>(mask.size()) ? mask[static_cast<size_t>(n - 1)]
                                                            : '0';
    }
    bool enabled(int n) const { return maskChar(n) != '0'; }
    bool onValueRow() const { return barRow == valueRow; }
    int fieldFirst() const { return w.left + 2; }
    int fieldLast() const { return w.left + valueWidth + 1; }
};

// Paint the bar row in the bar's colours, or back in the normal ones.
void HighlightRow(FormRun& run);
void UnhighlightRow(FormRun& run);
// Moves the bar one row, wrapping over the window's item lines, with the mouse cursor hidden.
void MoveBar(FormRun& run, Direction direction);
void ShowFormHelp(FormRun& run);
void HandleKey(FormRun& run, uint8_t key);
void HandleExtendedKey(FormRun& run, uint8_t scanCode);

}  // namespace screen::form
