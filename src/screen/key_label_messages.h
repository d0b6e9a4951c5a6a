#pragma once
// Key labels whose texts are messages of the program message file: how a screen declares the
// keys that act on it, for the key-label bar on row 24.
#include <cstdint>
#include <vector>

#include "screen/screen_lib.h"

namespace screen {

struct KeyLabelMessage {
    int16_t message;  // the label's text
    uint16_t key;     // what a click on it stands for, as the screen's loop takes it
    uint8_t rightAligned = 0;
};
using KeyLabelMessages = std::vector<KeyLabelMessage>;

// Label texts that several screens show.
inline constexpr int16_t kHelpLabel = 694, kCancelLabel = 700;

// Fills the key-label table with the labels as entries 1, 2, ... (ten at most) and draws row 24.
// A label whose message is missing or empty is not in use. When none of the labels has a text,
// the bar is emptied of the labels of the screen before, and where it shows none it stays as it
// is, so that a message file without label texts shows and does what it always did.
void ShowKeyLabelMessages(ScreenLib& s, const KeyLabelMessages& labels);

}  // namespace screen
