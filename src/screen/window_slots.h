#pragma once
// The window slots of every screen, in one place. A window saves the screen under it in the
// video page of its slot's number, so windows that are open at the same time take different
// slots; screens that are never open together share one.
namespace screen {

enum WindowSlotNumber : int {
    kMainMenuSlot = 1,
    kPromptSlot = 2,       // the value prompt
    kKeyFileListSlot = 2,  // closed before its prompts open
    kSubMenuSlot = 3,      // the group maintenance screen and the code line screen
    kGroupListSlot = 4,
    kEntryFormSlot = 4,  // opened once the group list is closed
    kEntryListSlot = 5,  // the pick lists of the entry form and of the code line screen
    kPreviewSlot = 6,    // the entry form's preview line
    kHelpSavePage = 6,   // the page that keeps the screen under the help window
};

}  // namespace screen
