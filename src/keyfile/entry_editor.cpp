#include "keyfile/entry_editor.h"

namespace keyfile {

// The editor's screens come with the entry editor itself; until then the group screen's items
// reach this entry point and return at once.
void EntryEditor(App&, int) {}

}  // namespace keyfile
