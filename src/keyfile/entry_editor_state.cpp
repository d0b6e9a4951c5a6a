#include "keyfile/entry_editor_state.h"

#include "lists/pick_list.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/video.h"

namespace keyfile {
void ResetEntryEditorState(EntryEditorState& state) {
    state.entryNumberText.clear();
    state.freeField.clear();
    state.logoField.clear();
    state.codeLabel.clear();
    state.mainText.clear();
    state.secondText.clear();
    state.firstPart.clear();
    state.secondPart.clear();
    state.entryCode = "  ";
    state.entryKind = ' ';
    state.kindDescription.clear();
    state.firstMark = false;
    state.secondMark = false;
}

}  // namespace keyfile
