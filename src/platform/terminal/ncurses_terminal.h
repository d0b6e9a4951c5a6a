#pragma once
// The real terminal: ncursesw reads the keys and the mouse and sets the terminal's modes; the
// frames are written by the frame encoder. It is started lazily, the first time the program
// looks for input, so that the start-up messages reach a console the program never took over.
#include <signal.h>
#include <termios.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/terminal/frame_encoder.h"
#include "platform/terminal/key_map.h"
#include "platform/terminal/mouse_events.h"
#include "platform/terminal/pc_colours.h"
#include "platform/terminal/terminal.h"

namespace platform {

// Where the 25 screen rows go on a terminal of the given height: all of them from 25 rows on;
// on 24 rows the key-label bar (row 24, which this program never fills) is left out and row 25
// takes the terminal's last row. Below that the terminal is too small.
inline constexpr int kMinimumRows = 24;
int TerminalRowOf(int screenRow, int terminalRows);  // 0-based; -1: not shown
int ScreenRowOf(int terminalRow, int terminalRows);  // 1-based

// The notice of a terminal smaller than that, in lines that fit its columns and rows: the
// longest of the notices that does, down to a few characters on a terminal of 1 x 1.
std::vector<std::string> SizeNotice(int columns, int rows);

// Whether the terminal takes xterm's modes: then keyedit has it send Alt+key as Esc and the key
// (its metaSendsEscape) for the run and gives the user's setting back at the end.
bool TakesXtermModes(const std::optional<std::string>& term);

class NcursesTerminal : public Terminal {
public:
    // Reads the terminal description (colours, mouse) without touching the terminal; the video
    // mode is 7 for the monochrome display.
    NcursesTerminal();
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    bool keyPressed() override;
    uint8_t readKey() override;
    bool mouseReset() override;
    // The pointer is the terminal's own.
    void mouseShowCursor() override {}
    void mouseHideCursor() override {}
    uint16_t mouseGetState(int& pixelX, int& pixelY) override;
    void mouseDefineTextCursor(uint16_t, uint16_t) override {}
    void sound(int hertz) override;
    void delay(int milliseconds) override;
    void noSound() override;
    int64_t monotonicMs() override;
    void writeConsoleLine(const std::string& text) override;
    void restore() override;

    struct Size {
        int rows = 0, columns = 0;
    };

private:
    void start();
    void prepareInput();
    void enableMouse();
    void askForButtonMotion();
    void present();
    void presentScreen();
    void showSizeNotice();
    bool tooSmall() const;
    void pump(int waitMs);
    void ask(const std::function<bool()>& hasNews);
    bool drain();
    void takeKeys(std::vector<InputItem>& items);
    void waitForInput(int waitMs);
    std::optional<PcKey> takeMouseEvent();
    void onResize();
    void onResume();

    ColourDepth depth_ = ColourDepth::Monochrome;
    bool interactive_ = false;  // the standard input and output are a terminal
    bool described_ = false, cursorAddressing_ = false;  // the description was found; its cup
    Size describedSize_;                                 // its lines and cols
    bool mouseAvailable_ = false, mouseWanted_ = false, mouseOn_ = false;
    bool metaSendsEscape_ = false;
    std::string leaveText_;  // the page cleared in the terminal's colours, the cursor shown
    std::string resetText_;  // puts the terminal back without the library (see signals.h)
    bool started_ = false, restored_ = false;
    bool inputPrepared_ = false;  // keys can be read (from the first picture on)
    std::string pendingModes_;    // modes to send with the next frame
    void* curses_ = nullptr;      // the library's SCREEN, opaque so that curses stays out of here
    termios shellModes_{};
    sigset_t shellSignals_{}, waitSignals_{};  // the signal mask found, and the one of a wait
    bool idle_ = false;  // a polling loop's last question found nothing new, and no input came
    std::unordered_map<int, PcKey> keyCodes_;  // the library's key codes of our sequences

    int rows_ = 0, columns_ = 0;
    std::array<uint8_t, kScreenColumns * kScreenRows * 2> presented_{};
    bool presentedValid_ = false, noticeShown_ = false;
    int cursorVisibility_ = -1, cursorY_ = -1, cursorX_ = -1;
    std::optional<FrameEncoder> encoder_;          // from the start on
    std::array<Cell, kScreenColumns> pictureRow_;  // the row the encoder is given
    std::array<CellStyle, 256> styles_;            // of each attribute at the terminal's depth

    // A mouse state comes with the number of keys queued before it.
    struct MouseEvent {
        MouseSnapshot state;
        uint64_t keysBefore = 0;
    };
    std::deque<uint8_t> keys_;
    uint64_t keysQueued_ = 0;  // bytes of keys queued, all the run
    std::deque<MouseEvent> mouseEvents_;
    bool mouseWaitedForKeys_ = false;  // the last question left the mouse's event for the keys
    MouseTracking mouse_;
    MouseSnapshot mouseReported_;
    bool sounding_ = false;
};

}  // namespace platform
