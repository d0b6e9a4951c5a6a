#pragma once
// The main menu: the hub that chooses the key file, switches its flag line and opens the group
// and code line screens.
#include "app.h"
#include "keyfile/menu_forms.h"
#include "keyfile/model_names.h"

namespace keyfile {

// Runs until the user leaves with item 7 or Esc, in the main menu's window, closed then.
void MainMenu(App& app);
// Defines the main menu's window, before its form is painted.
void DefineMainMenuWindow(App& app);
// flagState decides the check mark of item 5.
void PaintMainForm(App& app, bool flagState);
// Adds the flag line (first) or drops every flag line; flagState follows when the rewrite
// took place.
void SwitchFlagLine(App& app, bool& flagState);

}  // namespace keyfile
