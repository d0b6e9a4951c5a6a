#include "keyfile/screen_support.h"

#include "lists/pick_list.h"
#include "screen/frames.h"
#include "screen/keys.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/title_screen.h"
#include "screen/value_prompt.h"
#include "screen/video.h"

namespace keyfile {

namespace {

// The value prompt's form: its value field (item 1) and Tab's item 3.
const screen::EnableMask kPromptMask("103");

constexpr int16_t kRewriteNotDoneMessage = 670;
constexpr int16_t kLinesNotKeptMessage = 674;

}  // namespace

void Refuse(App& app, int16_t message) { Refuse(app, message, 0); }

void Refuse(App& app, int16_t message, int error) {
    screen::ShowMessageLine(app.screen,
                            screen::WithReason(screen::GetMessage(app.screen, message), error));
    screen::Alarm(app.screen);
}

bool KeyFileChosen(const App& app) { return !app.values.currentKeyFileName.empty(); }

screen::EnableMask KeyFileScreenMask(const App& app, const screen::EnableMask& mask,
                                     int leaveItem) {
    if (KeyFileChosen(app)) return mask;
    std::string onlyLeave(mask.characters().size(), '0');
    const auto leave = static_cast<size_t>(leaveItem - 1);
    onlyLeave.at(leave) = mask.characters().at(leave);
    return screen::EnableMask(onlyLeave);
}

// Built from the current name at each call, so paths taken before currentKeyFileName changes still
// point to the old file.
KeyFilePaths KeyFilePathsOf(const App& app) {
    return PathsOf(app.values.languageDirectory, app.values.currentKeyFileName);
}

RewriteSettings RewriteSettingsOf(const App& app) {
    return {app.rewriteLockWaitMs, app.screen.fileCalls};
}

bool Changed(App& app, const RewriteOutcome& outcome, int16_t abandonedMessage) {
    // Only NotDone carries a host error to append; the other refusals are explained by their
    // message alone.
    switch (outcome.kind) {
        case RewriteOutcome::Kind::Done: break;
        case RewriteOutcome::Kind::NotDone:
            Refuse(app, kRewriteNotDoneMessage, outcome.error);
            break;
        case RewriteOutcome::Kind::LinesNotKept: Refuse(app, kLinesNotKeptMessage); break;
        case RewriteOutcome::Kind::Abandoned: Refuse(app, abandonedMessage); break;
        case RewriteOutcome::Kind::ChangedMeanwhile: Refuse(app, kChangedMeanwhileMessage); break;
    }
    return outcome.done();
}

bool PromptForValue(App& app, std::string& value, int width, int16_t prompt1, int16_t prompt2) {
    std::string answer = value;
    const screen::FormResult result = screen::PromptValue(
        app.screen, answer, width, kPromptMask, screen::GetMessage(app.screen, prompt1),
        screen::GetMessage(app.screen, prompt2), 0, 0);
    if (!screen::PromptGaveValue(result)) return false;
    value = answer;
    return true;
}

std::optional<ListChoice> RunListChoice(App& app) {
    lists::ListAnswer answer = lists::PickListRun(app.screen, app.pickList);
    if (answer.key != lists::ListKey::Enter && answer.key != lists::ListKey::F10)
        return std::nullopt;
    return ListChoice{answer.line, std::move(answer.text)};
}

void CloseListWindow(App& app, int slot) {
    lists::PickListClose(app.pickList);
    screen::CloseWindow(app.screen, slot);
    screen::SetFullScreenTextWindow(app.screen);
}

void DefineMenuWindow(App& app, int slot, const screen::MenuForm& form) {
    screen::DefineWindow(app.screen, slot, 3, 5, 73, form.items + 2, 1, app.values.codeWidth,
                         form.items);
}

void DrawMenuWindow(App& app, int slot, int items) {
    screen::ScreenLib& s = app.screen;
    screen::DrawWindow(s, slot, false, "");
    screen::DrawFieldText(s, slot, 1, true, screen::GetMessage(s, kFormTitleMessage));
    for (int i = 1; i <= items; ++i) screen::ClearItemLine(s, slot, i);
}

void RepaintTitleScreen(App& app) { screen::ShowTitleScreen(app.screen, app.values.titleLine()); }

}  // namespace keyfile
