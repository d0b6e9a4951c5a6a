#include "keyfile/screen_support.h"

#include "lists/pick_list.h"
#include "screen/message_line.h"
#include "screen/messages.h"
#include "screen/video.h"

namespace keyfile {

void Refuse(App& app, int16_t message) {
    screen::ShowMessageLine(app.screen, screen::GetMessage(app.screen, message));
    screen::Alarm(app.screen);
}

bool RunListChoice(App& app, int& line, std::string& text) {
    constexpr int kEnter = 13, kF10 = 68;
    bool first = true;
    line = 1;
    const int key = lists::PickListRun(app.screen, app.pickList, first, line, text);
    return key == kEnter || key == kF10;
}

void CloseListWindow(App& app, int slot) {
    lists::PickListClose(app.pickList);
    screen::CloseWindow(app.screen, slot);
    screen::SetFullScreenTextWindow(app.screen);
}

}  // namespace keyfile
