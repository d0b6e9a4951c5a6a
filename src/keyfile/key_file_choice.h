#pragma once
// Item 1 of the main menu: the key file list of the language directory and the new-file prompt.
#include <string>

#include "app.h"
#include "keyfile/key_file_record.h"

namespace keyfile {

// Searches the language directory anew, lets the user pick a key file or name a new one, and
// reads the chosen file's flag state. keyFiles holds the list of this search afterwards.
void ChooseKeyFile(App& app, KeyFileList& keyFiles, bool& flagState);
// Opens the pick list in window slot 2: the new-file line, then one line per record.
void ShowKeyFileList(App& app, const KeyFileList& keyFiles);
void FreeKeyFileList(KeyFileList& keyFiles);
// A DOS file name of 1 to 8 characters that names no device and is not the temporary key file.
bool IsValidKeyFileName(const std::string& name);

}  // namespace keyfile
