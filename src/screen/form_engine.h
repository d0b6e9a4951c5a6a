#pragma once
// RunForm: the one input loop behind every menu, form and prompt.
#include <cstdint>
#include <string>
#include <utility>

#include "screen/screen_lib.h"

namespace screen {

// Keys of key labels that stand for no PC key: a click on one ends the form with it.
inline constexpr uint16_t kCodeWidthKey = 252, kUndoKey = 253;
// The key of a key label that shows help as Ctrl+F1 does (its scan code); the form goes on.
inline constexpr uint16_t kHelpLabelKey = platform::scan::CtrlF1;

// Which items of a form can be chosen: character n is item n's key, or "0" where item n is
// disabled. The items past the mask's end are disabled.
class EnableMask {
public:
    explicit EnableMask(std::string characters) : characters_(std::move(characters)) {}
    const std::string& characters() const { return characters_; }
    bool enables(int item) const {
        return item >= 1 && item <= static_cast<int>(characters_.size()) &&
               characters_[static_cast<size_t>(item - 1)] != '0';
    }

private:
    std::string characters_;
};

// What ended a form run: the number of the item chosen (ItemResult), a key label's own key, or
// one of these.
enum class FormResult : int {
    Cancelled = -255,  // Esc, the right button, a key label with key 27
    LeftByTab = -1,
    CodeWidth = kCodeWidthKey,  // Ctrl+F2
    Undo = kUndoKey,            // Alt+Backspace or Alt+Z in a form without a value field
};
constexpr FormResult ItemResult(int item) { return static_cast<FormResult>(item); }

FormResult RunForm(ScreenLib& s, int slot, int valueRow, int valueWidth, std::string& value,
                   const EnableMask& mask, int helpNumber, const std::string& helpKey);

}  // namespace screen
