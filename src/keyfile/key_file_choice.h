#pragma once
// Item 1 of the main menu: the key file list of the language directory and the new-file prompt.
#include <string>

#include "app.h"
#include "keyfile/key_file_record.h"
#include "keyfile/model_names.h"

namespace keyfile {

// Searches the language directory anew, lets the user pick a key file or name a new one, and
// reads the chosen file's flag state. keyFiles holds the list of this search afterwards.
void ChooseKeyFile(App& app, FileList& keyFiles, bool& flagState);
// Opens the pick list in window slot 2: the new-file line, then one line per record.
void ShowKeyFileList(App& app, const FileList& keyFiles);
void FreeKeyFileList(FileList& keyFiles);
// A DOS file name of 1 to 8 characters that names no device and is not the temporary key file.
bool IsValidKeyFileName(const std::string& name);
// Whether a name typed for a new key file may be created: a valid key file name of the letters,
// digits and marks that DOS names allow and every code page shares, so that it is the same
// plain-character name on every system. Lower-case letters count as their upper case, in which
// new names are created.
bool IsNewKeyFileName(const std::string& name);
// On when at least one line of the key file begins with "R"; unchanged when the file cannot be
// opened.
void ReadFlagState(const App& app, bool& flagState);

}  // namespace keyfile
