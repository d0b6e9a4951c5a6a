#include "keyfile/entry_editor.h"

#include "keyfile/entry_editor_state.h"
#include "keyfile/entry_kinds.h"
#include "keyfile/entry_operations.h"
#include "screen/form_engine.h"
#include "screen/frames.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/video.h"

namespace keyfile {
namespace {

constexpr int kFormSlot = 4, kPreviewSlot = 6;
constexpr int kEntryHelp = 4;
constexpr int kLeaveItem = 11;
constexpr int kLeaveEditor = -254;
constexpr int kCheckShown = 2, kCheckBlanked = 1, kCheckLeftAlone = 0;
constexpr size_t kShownLength = 31;
constexpr size_t kPreviewLength = 70;
constexpr size_t kFieldWidth = 8;

std::string Bracketed(const std::string& text) { return "[" + text + "]"; }

std::string Padded(std::string text) {
    if (text.size() < kFieldWidth) text.resize(kFieldWidth, ' ');
    return text;
}

std::string EnableMask(const EntryEditorState& state) {
    if (state.entryNumberText.empty()) return "1000000000B";
    if (state.mode == kDeleteEntryMode) return "1004000000B";
    switch (state.entryKind) {
        case ' ': return "1234000090B";
        case 'D':
        case 'I': return "123456709AB";
        case 'M':
        case 'U':
        case 'E': return "123406709AB";
        default: return "123456789AB";
    }
}

void RunItem(App& app, EntryEditorState& state, int item) {
    switch (item) {
        case 1: ChooseEntry(app, state); break;
        case 2: ChooseEntryKind(app, state); break;
        case 3: ChooseEntryCode(app, state); break;
        case 4:
            if (state.mode == kDeleteEntryMode)
                DeleteEntry(app, state);
            else
                EditFreeField(app, state);
            break;
        case 5: EditLogoField(app, state); break;
        case 6: SwitchFirstMark(state); break;
        case 7: SwitchSecondMark(state); break;
        case 8: EditMainText(app, state); break;
        case 9: EditSecondText(app, state); break;
        case 10: StoreEntry(app, state); break;
        default: break;
    }
}

}  // namespace

void PrepareEntryForm(EntryEditorState& state) {
    state.freeField = Padded(state.freeField);
    state.logoField = Padded(state.logoField);
    std::string line(1, state.entryKind);
    line += Marker(state);
    line += state.entryCode + "|" + state.freeField + "|" + state.logoField + "|";
    line += StoredMainText(state);
    state.previewLine = line;
}

void PaintEntryForm(App& app, const EntryEditorState& state) {
    screen::ScreenLib& s = app.screen;
    screen::DrawWindow(s, kFormSlot, false, "");
    screen::DrawWindow(s, kPreviewSlot, false, "");
    screen::DrawFieldText(s, kFormSlot, 1, true, screen::GetMessage(s, 451));
    screen::DrawFieldText(s, kPreviewSlot, 1, false, state.previewLine.substr(0, kPreviewLength));
    for (int i = 1; i <= kLeaveItem; ++i) screen::ClearItemLine(s, kFormSlot, i);
    const auto item = [&](int n, const std::string& label, int check = kCheckLeftAlone) {
        screen::DrawItemLine(s, kFormSlot, n, label, check);
    };
    const auto message = [&](int16_t n) { return screen::GetMessage(s, n); };
    const auto check = [](bool mark) { return mark ? kCheckShown : kCheckBlanked; };
    item(1, message(state.mode == kInsertMode ? 513 : 477) + Bracketed(state.entryNumberText));
    if (state.mode == kDeleteEntryMode) {
        item(4, message(476));
    } else {
        item(2, message(478) + Bracketed(state.kindDescription.substr(0, kShownLength)));
        item(3, message(479) + Bracketed(state.codeLabel));
        item(4, message(480) + Bracketed(state.freeField));
        item(5, message(481) + Bracketed(state.logoField));
        item(6, message(524), check(state.firstMark));
        item(7, message(525), check(state.secondMark));
        item(8, message(482) + Bracketed(state.mainText.substr(0, kShownLength)));
        item(9, message(483) + Bracketed(state.secondText.substr(0, kShownLength)));
        item(10, message(499));
    }
    item(kLeaveItem, message(484));
}

void EntryEditor(App& app, int mode) {
    screen::ScreenLib& s = app.screen;
    EntryEditorState state;
    state.mode = mode;
    ResetEntryEditorState(state);
    screen::DefineWindow(s, kFormSlot, 3, 4, 74, 13, 1, app.values.codeWidth, 11);
    screen::DefineWindow(s, kPreviewSlot, 3, 20, 74, 1, 0, app.values.codeWidth, 0);
    std::string valueText;  // the form has no value field
    int result = 0;
    while (result != kLeaveEditor && result != screen::kCancelled) {
        PrepareEntryForm(state);
        const std::string mask = EnableMask(state);
        PaintEntryForm(app, state);
        result = screen::RunForm(s, kFormSlot, 0, 0, valueText, mask, kEntryHelp, "");
        screen::ShowMessageLine(s, "");
        if (result == screen::kCodeWidthKey) {
            screen::CycleCodeWidth(s, kFormSlot, app.values.codeWidth);
            PaintEntryForm(app, state);
        } else if (result == kLeaveItem) {
            result = kLeaveEditor;
        } else if (result >= 1 && result < kLeaveItem &&
                   mask[static_cast<size_t>(result - 1)] != '0') {
            // Enter returns the item under the bar even when it is disabled (the bar may stand
            // where a run with another mask left it): a disabled item does nothing.
            RunItem(app, state, result);
        }
    }
    screen::CloseWindow(s, kFormSlot);
    screen::CloseWindow(s, kPreviewSlot);
}

}  // namespace keyfile
