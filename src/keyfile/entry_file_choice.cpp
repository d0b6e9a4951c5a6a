#include "keyfile/entry_file_choice.h"

#include "keyfile/entry_editor_state.h"
#include "platform/dos_files.h"
#include "screen/form_engine.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/value_prompt.h"

namespace keyfile {
namespace {

constexpr int kTypeNameLine = 1;
constexpr size_t kNameWidth = 8;

void TypeName(App& app, const FileChoice& choice, std::string& field, int width) {
    std::string value = field.substr(0, static_cast<size_t>(width));
    const int result = screen::PromptValue(
        app.screen, value, width, "103", screen::GetMessage(app.screen, choice.prompt1Message),
        screen::GetMessage(app.screen, choice.prompt2Message), 0, 0);
    if (result != screen::kCancelled) field = value;
}

}  // namespace

void ShowFileChoiceList(App& app, int16_t titleMessage, const KeyFileList& files) {
    ShowFileList(app, kEntryListSlot, titleMessage, files);
}

void ChooseFile(App& app, const FileChoice& choice, std::string& field, int width) {
    KeyFileList files;
    // The field keeps 8 characters: a longer name could not lead back to its file.
    SearchFileList(app, choice.directory, choice.patternMessage, choice.size, files, kNameWidth);
    if (files.empty()) {
        screen::ShowMessageLine(app.screen, screen::GetMessage(app.screen, choice.noneFoundMessage));
        screen::Alarm(app.screen);
        return;
    }
    ShowFileChoiceList(app, choice.titleMessage, files);
    int line = 0;
    std::string text;
    const bool chosen = RunListChoice(app, line, text);
    screen::ShowMessageLine(app.screen, "");
    CloseListWindow(app, kEntryListSlot);
    if (!chosen) return;
    if (line == kTypeNameLine) {
        TypeName(app, choice, field, width);
        return;
    }
    if (const KeyFileRecord* record = files.at(line - 1)) field = record->name.substr(0, kNameWidth);
}

}  // namespace keyfile
