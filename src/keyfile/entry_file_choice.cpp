/*
 * Fills a name field either from a list of the files found in a directory or from a typed name.
 * ChooseFile searches, shows the list, closes it and then acts on the chosen line. The field stays
 * as it was when no file is found, the list is left without a choice or the prompt is cancelled.
 */
#include "keyfile/entry_file_choice.h"

#include "keyfile/entry_editor_state.h"
#include "keyfile/entry_operations.h"
#include "platform/files/dos_files.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr int kTypeNameLine = 1;
constexpr size_t kNameWidth = 8;

// The prompt edits a copy, so cancelling keeps even the text beyond width; confirming replaces the
// whole field.
void TypeName(App& app, const FileChoice& choice, std::string& field, int width) {
    std::string value = field.substr(0, static_cast<size_t>(width));
    if (PromptForValue(app, value, width, choice.prompt1Message, choice.prompt2Message))
        field = value;
}

}  // namespace

void ShowFileChoiceList(App& app, int16_t titleMessage, const FileList& files) {
    ShowFileList(app, screen::kEntryListSlot, titleMessage, files);
}

void ChooseFile(App& app, const FileChoice& choice, std::string& field, int width) {
    FileList files;
    // The field keeps 8 characters: a longer name could not lead back to its file.
    SearchFileList(app, choice.directory, choice.patternMessage, choice.size, files, kNameWidth);
    if (files.empty()) {
        screen::ShowMessageLine(app.screen,
                                screen::GetMessage(app.screen, choice.noneFoundMessage));
        screen::Alarm(app.screen);
        return;
    }
    ShowFileChoiceList(app, choice.titleMessage, files);
    const std::optional<ListChoice> chosen = RunListChoice(app);
    screen::ShowMessageLine(app.screen, "");
    // Closed ahead of the tests below, so that no way out leaves the list window open.
    CloseListWindow(app, screen::kEntryListSlot);
    if (!chosen) return;
    if (chosen->line == kTypeNameLine) {
        TypeName(app, choice, field, width);
        return;
    }
    if (const KeyFileRecord* record = RecordAt(files, chosen->line - 1))
        field = record->name.substr(0, kNameWidth);
}

}  // namespace keyfile
