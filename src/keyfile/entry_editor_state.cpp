/*
 * Empties the fields of the entry being edited, while the mode, the entry table and the preview
 * line survive, so a reset can happen in mid-run.
 */
#include "keyfile/entry_editor_state.h"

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
    state.listNumberHeld = false;
    state.entryCode = "  ";
    state.entryKind = ' ';
    state.kindDescription.clear();
    state.firstMark = false;
    state.secondMark = false;
}

}  // namespace keyfile
