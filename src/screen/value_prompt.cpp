/*
 * Asks for one value in a pop-up: the window is drawn with the prompts and current value, the form
 * engine edits the caller's string in place, and closing puts back the screen underneath.
 */
#include "screen/value_prompt.h"

#include <string>

#include "screen/form_engine.h"
#include "screen/frames.h"
#include "screen/key_label_messages.h"
#include "screen/keys.h"
#include "screen/video.h"
#include "screen/window_slots.h"

namespace screen {

namespace {

constexpr int kPromptTop = 12, kPromptHeight = 4, kPromptTitleRows = 2;
// Must equal the firstRow that DefineWindow computes, top + title rows + 2: 12 + 2 + 2 = 16.
constexpr int kValueRow = 16;
constexpr int kNarrowValueWidth = 34;  // up to this width the window has its standard size
constexpr int kNarrowLeft = 40, kNarrowWidth = 36;
constexpr int16_t kTakeLabel = 701;

void ShowPromptKeyLabels(ScreenLib& s) {
    ShowKeyLabelMessages(
        s, {{kTakeLabel, key::Enter}, {kHelpLabel, kHelpLabelKey}, {kCancelLabel, key::Esc, 1}});
}

}  // namespace

FormResult PromptValue(ScreenLib& s, std::string& value, int valueWidth, const EnableMask& mask,
                       const std::string& prompt1, const std::string& prompt2, int topicNumber,
                       int helpNumber) {
    // The frame always ends at column 77.
    const bool narrow = valueWidth <= kNarrowValueWidth;
    // Both cases keep left + width + 1 at 77: 40 + 36 + 1, or for a value width of 50, 24 + 52 +
    // 1. A width above 73 would put left below column 1.
    const int left = narrow ? kNarrowLeft : 74 - valueWidth;
    const int width = narrow ? kNarrowWidth : valueWidth + 2;
    DefineWindow(s, kPromptSlot, left, kPromptTop, width, kPromptHeight, kPromptTitleRows, -1, 1);
    DrawWindow(s, kPromptSlot, true, "");
    DrawFieldText(s, kPromptSlot, 1, true, prompt1);
    DrawFieldText(s, kPromptSlot, 2, true, prompt2);
    const std::string copy = value;
    DrawItemLine(s, kPromptSlot, 1, copy, 0);
    ShowPromptKeyLabels(s);
    const std::string helpKey = "-T" + std::to_string(topicNumber);
    const FormResult result =
        RunForm(s, kPromptSlot, kValueRow, valueWidth, value, mask, helpNumber, helpKey);
    // RunForm works on value itself, so a cancel has to undo the edits from the copy.
    if (result == FormResult::Cancelled) value = copy;
    CloseWindow(s, kPromptSlot);
    return result;
}

// After LeftByTab value is not restored, so test this before using it.
bool PromptGaveValue(FormResult result) {
    return result != FormResult::Cancelled && result != FormResult::LeftByTab;
}

}  // namespace screen
