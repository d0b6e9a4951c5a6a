#include "screen/message_line.h"

#include "platform/files/dos_files.h"
#include "screen/video.h"

namespace screen {

namespace {

constexpr int kMessageRow = 25;
constexpr int kMessageCells = 50;  // columns 51 to 80 belong to the maker's notice
constexpr int kMessageLength = 49;
constexpr int kAlarmToneMs = 100;
constexpr int kAlarmTones[] = {523, 659, 784, 659, 523};

}  // namespace

void ShowMessageLine(ScreenLib& s, const std::string& text) {
    platform::PcScreen& pc = s.pc();
    const platform::TextWindow window = pc.window();
    const int cursorX = pc.whereX(), cursorY = pc.whereY();
    SetFullScreenTextWindow(s);
    for (int c = 1; c <= kMessageCells; ++c)
        PutCell(s, ' ', s.colours[StatusLineText], c, kMessageRow);
    SetTextAttr(s, s.colours[StatusLineText]);
    pc.gotoXY(2, kMessageRow);
    // From column 2, 49 characters end at column 50, the last cell blanked above.
    pc.write(text.substr(0, kMessageLength));
    // The text attribute is not restored: it is normal text afterwards, whatever it was on entry.
    SetTextAttr(s, s.colours[NormalText]);
    pc.setWindow(window);
    pc.gotoXY(cursorX, cursorY);
}

std::string WithReason(const std::string& message, int error) {
    return error == 0 ? message : message + ": " + platform::ErrorText(error);
}

void Alarm(ScreenLib& s) {
    for (const int hertz : kAlarmTones) {
        s.term.sound(hertz);
        s.term.delay(kAlarmToneMs);
    }
    s.term.noSound();
}

}  // namespace screen
