// Item 1 of the group screen: the group list, the new-group prompt and the append.
#include <optional>

#include "keyfile/group_maintenance.h"
#include "keyfile/group_operations.h"
#include "keyfile/screen_support.h"
#include "keyfile/undo.h"
#include "lists/pick_list.h"
#include "model/entry_rules.h"
#include "model/key_file.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/video.h"
#include "screen/window_slots.h"

namespace keyfile {
namespace {

constexpr int kListLeft = 50, kListTop = 4, kListWidth = 9, kListHeight = 15;
constexpr int kNewGroupLine = 1;
constexpr int kNumberWidth = 2;
constexpr int16_t kGroupExistsMessage = 520;

// The new group goes after the last line of the file, unless a group of that number exists by
// then.
void AppendGroup(App& app, int number) {
    RewriteOutcome outcome =
        model::AppendGroup(KeyFilePathsOf(app), number, RewriteSettingsOf(app));
    if (!Changed(app, outcome, kGroupExistsMessage)) {
        app.group.groupText.clear();  // the group does not exist: nothing to edit
        return;
    }
    Remember(app, UndoEntry::Kind::Lines, kUndoneGroupCreation, std::move(outcome.changes));
}

void CreateGroup(App& app) {
    std::string value = app.group.groupText;
    if (!PromptForValue(app, value, kNumberWidth, 471, 472)) return;
    const std::optional<int> number = DecimalValue(value);
    if (!number || !IsGroupNumber(*number)) {
        Refuse(app, kNotAValidNumberMessage);
        return;
    }
    app.group.currentGroupNumber = *number;
    app.group.groupText = TwoDigits(*number);
    AppendGroup(app, *number);
}

// text is columns 3-4 of the chosen group line. A group line whose number does not read as one
// above 0 cannot be worked on, so choosing it leaves no group chosen.
void ChooseExistingGroup(App& app, int mode, const std::string& text) {
    if (mode == kCreateMode) {
        Refuse(app, kGroupExistsMessage);
        app.group.groupText.clear();
        return;
    }
    const int number = GroupNumberOf(GroupLine(text));
    if (number < 1) {
        Refuse(app, kNotAValidNumberMessage);
        app.group.groupText.clear();
        return;
    }
    app.group.groupText = text;
    app.group.currentGroupNumber = number;
}

bool GroupExists(const App& app, int number) {
    bool exists = false;
    ScanKeyFile(KeyFilePathsOf(app).keyFile, [&](std::string_view line) {
        exists = LineKind(line) == kGroupLine && GroupNumberOf(line) == number;
        return !exists;
    });
    return exists;
}

}  // namespace

void ShowGroupAsTheFileHoldsIt(App& app) {
    const int number = app.group.currentGroupNumber;
    app.group.groupText =
        number > 0 && GroupExists(app, number) ? TwoDigits(number) : std::string();
}

void ShowGroupList(App& app, int slot, bool withNewGroupLine) {
    lists::Titles titles;
    titles[0] = screen::GetMessage(app.screen, 474);
    lists::PickListOpen(app.screen, app.pickList, slot, kListLeft, kListTop, kListWidth,
                        kListHeight, 1, titles);
    if (withNewGroupLine) lists::PickListAdd(app.pickList, screen::GetMessage(app.screen, 460));
    for (const GroupEntries& group : GroupsWithEntryCounts(KeyFilePathsOf(app).keyFile))
        lists::PickListAdd(app.pickList, group.code);
}

void ChooseGroup(App& app, int mode) {
    ShowGroupList(app, screen::kGroupListSlot, mode == kCreateMode);
    const std::optional<ListChoice> chosen = RunListChoice(app);
    // The list window is closed before any message, whose row it would otherwise paint over.
    CloseListWindow(app, screen::kGroupListSlot);
    if (!chosen) return;
    if (chosen->line != kNewGroupLine || mode != kCreateMode)
        ChooseExistingGroup(app, mode, chosen->text);
    else
        CreateGroup(app);
}

}  // namespace keyfile
