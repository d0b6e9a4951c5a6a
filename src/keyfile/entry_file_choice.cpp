#include "keyfile/entry_file_choice.h"

#include "keyfile/entry_editor_state.h"
#include "lists/pick_list.h"
#include "platform/dos_files.h"
#include "screen/form_engine.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/value_prompt.h"

namespace keyfile {
namespace {

constexpr int kListSlot = 5;
constexpr int kListLeft = 30, kListTop = 3, kListWidth = 40, kListHeight = 12;
constexpr size_t kPatternLength = 80;
constexpr uint8_t kAllEntries = 63;
constexpr uint8_t kPlainDirectory = platform::kDirectory;
constexpr int kTypeNameLine = 1;
constexpr int kEnter = 13, kF10 = 68;
constexpr size_t kNameWidth = 8;

void SearchFiles(App& app, const FileChoice& choice, KeyFileList& files) {
    const std::string pattern =
        screen::GetMessage(app.screen, choice.patternMessage).substr(0, kPatternLength);
    for (const platform::DirectoryEntry& entry :
         platform::FindFiles(choice.directory, pattern, kAllEntries)) {
        if (entry.attribute == kPlainDirectory) continue;
        if (choice.size && entry.size != *choice.size) continue;
        files.append(MakeKeyFileRecord(entry));
    }
}

void TypeName(App& app, const FileChoice& choice, std::string& field, int width) {
    std::string value = field.substr(0, static_cast<size_t>(width));
    const int result = screen::PromptValue(
        app.screen, value, width, "103", screen::GetMessage(app.screen, choice.prompt1Message),
        screen::GetMessage(app.screen, choice.prompt2Message), 0, 0);
    if (result != screen::kCancelled) field = value;
}

}  // namespace

void ShowFileChoiceList(App& app, int16_t titleMessage, const KeyFileList& files) {
    lists::Titles titles;
    titles[0] = screen::GetMessage(app.screen, titleMessage);
    lists::PickListOpen(app.screen, app.pickList, kListSlot, kListLeft, kListTop, kListWidth,
                        kListHeight, 1, titles);
    lists::PickListAdd(app.pickList, screen::GetMessage(app.screen, 453));
    for (const KeyFileRecord* record = files.first(); record != nullptr;
         record = record->next.get())
        lists::PickListAdd(app.pickList, FileListLine(*record));
}

void ChooseFile(App& app, const FileChoice& choice, std::string& field, int width) {
    KeyFileList files;
    SearchFiles(app, choice, files);
    if (files.empty()) {
        screen::ShowMessageLine(app.screen, screen::GetMessage(app.screen, choice.noneFoundMessage));
        screen::Alarm(app.screen);
        return;
    }
    ShowFileChoiceList(app, choice.titleMessage, files);
    bool first = true;
    int line = 1;
    std::string text;
    int key = lists::PickListRun(app.screen, app.pickList, first, line, text);
    screen::ShowMessageLine(app.screen, "");
    if (key == kF10) key = kEnter;
    ClosePickList(app);
    if (key != kEnter) return;
    if (line == kTypeNameLine) {
        TypeName(app, choice, field, width);
        return;
    }
    if (const KeyFileRecord* record = files.at(line - 1)) field = record->name.substr(0, kNameWidth);
}

}  // namespace keyfile
