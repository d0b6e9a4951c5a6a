#pragma once
// The file choice of the logo field and of the key file and macro file main texts: a list of the
// files of a directory, with a line for typing a name.
#include <cstdint>
#include <optional>
#include <string>

#include "app.h"
#include "keyfile/key_file_record.h"
#include "keyfile/model_names.h"

namespace keyfile {

struct FileChoice {
    std::string directory;        // DOS form, ending in "\"
    int16_t patternMessage = 0;   // the search pattern
    std::optional<int32_t> size;  // only files of exactly this size; any size when none
    int16_t titleMessage = 0;     // the list title
    int16_t prompt1Message = 0, prompt2Message = 0;
    int16_t noneFoundMessage = 0;
};

// Lets the user choose a file (field := its base name, 8 characters) or type a name (field := the
// typed text, width characters at most, starting from the first width characters of field).
void ChooseFile(App& app, const FileChoice& choice, std::string& field, int width);
// The pick list of a file choice in window slot 5: the line for typing a name, then one line per
// record.
void ShowFileChoiceList(App& app, int16_t titleMessage, const FileList& files);

}  // namespace keyfile
