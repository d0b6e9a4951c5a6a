#include "keyfile/key_file_choice.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "keyfile/screen_support.h"
#include "keyfile/undo.h"
#include "model/key_file.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/video.h"
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr int kNewFileLine = 1;
constexpr int16_t kInvalidNameMessage = 671;
constexpr int kNameWidth = 8;                       // the prompt's field and the longest name
constexpr const char* kTempFileBaseName = "$TMP$";  // the temporary key file, never a key file

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool IsDeviceName(const std::string& upperName) {
    static const std::array<std::string, 5> kDevices = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
    if (std::find(kDevices.begin(), kDevices.end(), upperName) != kDevices.end()) return true;
    return upperName.size() == 4 &&
           (upperName.starts_with("COM") || upperName.starts_with("LPT")) && upperName[3] >= '1' &&
           upperName[3] <= '9';
}

// Characters a DOS file name cannot hold; the controls, the blank and character 127 neither.
bool IsNameCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code <= ' ' || code == 127) return false;
    return std::string_view("\"*+,./:;<=>?[\\]|").find(c) == std::string_view::npos;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

// A listed key file is worked on through its name, so only a name that leads back to this very
// file is offered: one the 8-character field holds and DOS can name, whose key file path finds
// this file. The lookup takes the exact name first and otherwise the first name equal without
// regard to case: of two files whose names differ only in case, only the one written exactly as
// the path ("NAME.KEY") is found for certain, and the other is not offered.
bool LeadsBackToItself(const platform::DirectoryEntry& entry,
                       const std::vector<platform::DirectoryEntry>& found) {
    const std::string base = entry.name.substr(0, entry.name.rfind('.'));
    if (!IsValidKeyFileName(base)) return false;
    const std::string pathName = base + kKeyExtension;
    if (entry.name == pathName) return true;
    if (!EqualIgnoringCase(entry.name, pathName)) return false;
    return std::none_of(found.begin(), found.end(), [&](const platform::DirectoryEntry& other) {
        return &other != &entry && EqualIgnoringCase(other.name, pathName);
    });
}

// The new-file prompt. A name is taken in upper case, the case of every new file's name, so that
// it leads to exactly that name where names of another spelling exist beside it. An empty
// answer leaves no key file chosen; a refused name leaves the current key file name as it was.
void NameKeyFile(App& app) {
    std::string answer = app.values.currentKeyFileName;
    if (!PromptForValue(app, answer, kNameWidth, 463, 464)) return;
    if (WithoutTrailingBlanks(answer).empty()) {
        app.values.currentKeyFileName.clear();
        return;
    }
    if (!IsNewKeyFileName(WithoutTrailingBlanks(answer))) {
        Refuse(app, kInvalidNameMessage);
        return;
    }
    const std::string previousName = app.values.currentKeyFileName;
    app.values.currentKeyFileName = Upper(answer);
    // Only a name under which no file exists gets a new empty file: an existing file that cannot
    // be read is never emptied.
    const std::string path = KeyFilePathsOf(app).keyFile;
    bool created = false;
    if (int error = 0; !platform::EnsureFileExists(path, error, *app.screen.fileCalls, &created)) {
        app.values.currentKeyFileName = previousName;
        Refuse(app, kInvalidNameMessage, error);
        return;
    }
    if (created) Remember(app, UndoEntry::Kind::FileCreated, kUndoneKeyFileCreation);
}

}  // namespace

bool IsValidKeyFileName(const std::string& name) {
    if (name.empty() || name.size() > static_cast<size_t>(kNameWidth)) return false;
    if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) return false;
    const std::string upperName = Upper(name);
    return !IsDeviceName(upperName) && upperName != kTempFileBaseName;
}

bool IsNewKeyFileName(const std::string& name) {
    const auto plain = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$%&'()-@^_{}~").find(c) != std::string_view::npos;
    };
    return IsValidKeyFileName(name) && std::all_of(name.begin(), name.end(), plain);
}

void ReadFlagState(const App& app, bool& flagState) {
    std::optional<platform::TextReader> reader =
        platform::TextReader::open(KeyFilePathsOf(app).keyFile);
    if (!reader) return;
    bool found = false;
    std::string line;
    while (reader->readLine(line))
        if (LineKind(line) == kFlagLine) found = true;
    flagState = found;
}

void FreeKeyFileList(FileList& keyFiles) { keyFiles.clear(); }

void ShowKeyFileList(App& app, const FileList& keyFiles) {
    ShowFileList(app, screen::kKeyFileListSlot, 461, keyFiles);
}

void ChooseKeyFile(App& app, FileList& keyFiles, bool& flagState) {
    screen::ScreenLib& s = app.screen;
    FreeKeyFileList(keyFiles);
    SearchFileList(app, app.values.languageDirectory, 462, std::nullopt, keyFiles,
                   std::string::npos, LeadsBackToItself);
    // Without any key file the list still offers its new-file line, so that the first key file
    // of an installation can be created.
    if (keyFiles.empty()) {
        screen::ShowMessageLine(s, screen::GetMessage(s, 465));
        screen::Alarm(s);
    }

    ShowKeyFileList(app, keyFiles);
    const std::optional<ListChoice> chosen = RunListChoice(app);
    screen::ShowMessageLine(s, "");
    if (!chosen) {
        CloseListWindow(app, screen::kKeyFileListSlot);
        return;
    }

    if (chosen->line == kNewFileLine) {
        CloseListWindow(app, screen::kKeyFileListSlot);
        NameKeyFile(app);
    } else {
        const KeyFileRecord* record = RecordAt(keyFiles, chosen->line - 1);
        CloseListWindow(app, screen::kKeyFileListSlot);
        if (record != nullptr) app.values.currentKeyFileName = record->name;
    }
    // In every case, also after Esc or a refused name: another program may have changed the
    // file's flag line since it was last read.
    ReadFlagState(app, flagState);
}

}  // namespace keyfile
