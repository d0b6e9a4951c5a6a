#include "screen/key_label_messages.h"

#include <algorithm>
#include <optional>
#include <string>

#include "screen/messages.h"
#include "screen/title_screen.h"

namespace screen {
namespace {

bool AnyInUse(const KeyLabelTable& table) {
    return std::any_of(table.begin() + 1, table.end(), [](const KeyLabel& l) { return l.inUse; });
}

}  // namespace

void ShowKeyLabelMessages(ScreenLib& s, const KeyLabelMessages& labels) {
    KeyLabelTable table{};
    const size_t count = std::min(labels.size(), static_cast<size_t>(kKeyLabels));
    for (size_t i = 0; i < count; ++i) {
        const std::optional<std::string> text = FindMessage(s, labels[i].message);
        KeyLabel& entry = table[i + 1];
        entry.inUse = text && !text->empty();
        entry.text = text.value_or("");
        entry.key = labels[i].key;
        entry.rightAligned = labels[i].rightAligned;
    }
    // None of them with a text: the bar is emptied only where it shows labels, which are
    // another screen's.
    if (!AnyInUse(table) && !AnyInUse(s.keyLabels)) return;
    ShowKeyLabels(s, table);
}

}  // namespace screen
