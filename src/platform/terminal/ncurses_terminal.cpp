#include "platform/terminal/ncurses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#undef lines
#undef columns
#undef buttons
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/files/console.h"
#include "platform/files/cp437.h"
#include "platform/files/fatal.h"
#include "platform/terminal/glyph_spelling.h"
#include "platform/terminal/signals.h"

namespace platform {

namespace {

constexpr int kNoTimeout = -1;
constexpr int kEscDelayMs = 25;
constexpr int kPixelsPerCell = 8;
constexpr size_t kMouseQueueLimit = 64;  // nobody asks the mouse while a list of keys runs
constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED |
                                 BUTTON2_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED |
                                 BUTTON4_PRESSED | BUTTON5_PRESSED | REPORT_MOUSE_POSITION;
// xterm's button-event mode: presses and releases, and the motion while a button is held.
constexpr const char* kButtonMotionOn = "\033[?1002h";
constexpr const char* kButtonMotionOff = "\033[?1002l";
constexpr const char* kMouseOff = "\033[?1000l\033[?1002l\033[?1003l\033[?1006l";
// xterm's metaSendsEscape, the user's own setting saved first and given back at the end.
constexpr const char* kMetaSendsEscapeOn = "\033[?1036s\033[?1036h";
constexpr const char* kMetaSendsEscapeBack = "\033[?1036r";

std::string Capability(const char* name) {
    char* text = tigetstr(const_cast<char*>(name));
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return {};
    return text;
}

// A string of the description as the library sends it: its padding ($<N>) honoured with pad
// characters or dropped, as the terminal's speed and flow control ask, never sent as text.
// The library hands each byte to a plain function, hence the sink for the call's duration; a
// string without padding goes out as it is.
std::string Sent(const std::string& text) {
    if (text.find("$<") == std::string::npos) return text;
    thread_local std::string* sink = nullptr;
    std::string out;
    sink = &out;
    tputs(text.c_str(), 1, [](int c) {
        sink->push_back(static_cast<char>(c));
        return c;
    });
    sink = nullptr;
    return out;
}

std::string SentCapability(const char* name) { return Sent(Capability(name)); }

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// The terminal is taken to speak the user's locale: its character set is what the frames are
// written in and what typed characters are read in.
bool SpeaksUtf8() {
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::vector<std::string> WrapWords(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool Fits(const std::vector<std::string>& lines, int columns, int rows) {
    if (static_cast<int>(lines.size()) > rows) return false;
    for (const std::string& line : lines)
        if (static_cast<int>(line.size()) > columns) return false;
    return true;
}

// 0 hidden, 1 normal, 2 very visible (a cursor whose first scan line is near the top).
int CursorVisibility(const PcScreen& pc) {
    if (pc.cursorHidden()) return 0;
    return (pc.cursorShape() >> 8) <= 4 ? 2 : 1;
}

bool Flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

int Number(const char* name) { return tigetnum(const_cast<char*>(name)); }

// The terminal's size as the library finds it: the terminal's own answer, else the
// description's, else 24 x 80.
NcursesTerminal::Size AskTerminalSize(const NcursesTerminal::Size& described) {
    winsize size{};
    const bool answered = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0;
    const auto pick = [](int asked, int describedValue, int otherwise) {
        return asked > 0 ? asked : describedValue > 0 ? describedValue : otherwise;
    };
    return {pick(answered ? size.ws_row : 0, described.rows, 24),
            pick(answered ? size.ws_col : 0, described.columns, 80)};
}

// The library keeps three pages of its own the size of the terminal, which it never draws on
// here (the encoder writes the frames). Started one column wide they cost next to nothing; the
// library takes the real size at the first resize. LINES and COLUMNS are left out of the
// environment from then on, so that the library, like keyedit, asks the terminal for its size
// and never takes a stale variable's.
SCREEN* StartLibraryScreen() {
    ::unsetenv("LINES");
    ::setenv("COLUMNS", "1", 1);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    ::unsetenv("COLUMNS");
    return screen;
}

// What the frame encoder needs of the description the library has read.
TerminalStrings DescriptionStrings(bool utf8) {
    TerminalStrings t;
    t.clear = SentCapability("clear");
    t.sgr0 = SentCapability("sgr0");
    t.bold = SentCapability("bold");
    t.underline = SentCapability("smul");
    t.reverse = SentCapability("rev");
    t.clearToEnd = SentCapability("el");
    t.hideCursor = SentCapability("civis");
    t.showCursor = SentCapability("cnorm");
    t.veryVisibleCursor = SentCapability("cvvis");
    t.backgroundErase = Flag("bce");
    t.lastCellScrolls = Flag("am") && !Flag("xenl");
    const auto parameterised = [](const char* name) -> std::function<std::string(int)> {
        const std::string text = Capability(name);
        if (text.empty()) return nullptr;
        return [text](int n) { return Sent(tiparm(text.c_str(), n)); };
    };
    t.foreground = parameterised("setaf");
    t.background = parameterised("setab");
    t.eraseCharacters = parameterised("ech");
    const std::string cup = Capability("cup");
    t.moveTo = [cup](int row, int column) { return Sent(tiparm(cup.c_str(), row, column)); };
    if (!utf8) {
        t.enterAlternate = SentCapability("smacs");
        t.exitAlternate = SentCapability("rmacs");
        const bool alternate = !t.enterAlternate.empty() && !t.exitAlternate.empty();
        t.spellings = EightBitSpellings(CurrentLocaleBytes, alternate ? Capability("acsc") : "");
    }
    return t;
}

}  // namespace

int TerminalRowOf(int screenRow, int terminalRows) {
    if (terminalRows >= kScreenRows) return screenRow - 1;
    if (screenRow < kMinimumRows) return screenRow - 1;
    return screenRow == kScreenRows ? kMinimumRows - 1 : -1;
}

int ScreenRowOf(int terminalRow, int terminalRows) {
    if (terminalRows < kScreenRows && terminalRow == kMinimumRows - 1) return kScreenRows;
    return terminalRow + 1;
}

std::vector<std::string> SizeNotice(int columns, int rows) {
    const std::string needed =
        std::to_string(kScreenColumns) + " x " + std::to_string(kMinimumRows);
    const std::string has = std::to_string(columns) + " x " + std::to_string(rows);
    const std::string notices[] = {
        "keyedit needs a terminal of at least " + needed + " characters; this one has " + has +
            ". Please make it larger.",
        "keyedit needs at least " + needed + "; this one has " + has + ". Please make it larger.",
        "Please make the terminal at least " + needed + ".",
        "Make it at least " + needed + ".",
        needed + " needed",
    };
    for (const std::string& notice : notices) {
        std::vector<std::string> lines = WrapWords(notice, columns);
        if (Fits(lines, columns, rows)) return lines;
    }
    // The shortest, cut into what the rows hold.
    const std::string shortest =
        std::to_string(kScreenColumns) + "x" + std::to_string(kMinimumRows);
    std::vector<std::string> lines;
    const auto width = static_cast<size_t>(std::max(columns, 1));
    for (size_t at = 0; at < shortest.size() && static_cast<int>(lines.size()) < std::max(rows, 1);
         at += width)
        lines.push_back(shortest.substr(at, width));
    return lines;
}

bool TakesXtermModes(const std::optional<std::string>& term) {
    return term && term->starts_with("xterm");
}

NcursesTerminal::NcursesTerminal() {
    // The description is read here, where the start-up learns the colours, without a word to
    // the terminal; the library takes it over only when the screen starts.
    int error = 0;
    interactive_ = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (interactive_ && setupterm(nullptr, STDOUT_FILENO, &error) == OK) {
        described_ = true;
        depth_ = ChooseColourDepth(tigetnum(const_cast<char*>("colors")), Environment("NO_COLOR"));
        mouseAvailable_ = !Capability("kmous").empty() &&
                          MouseSuitsTerminal(Environment("STY"), Environment("KEYEDIT_MOUSE"));
        cursorAddressing_ = !Capability("cup").empty();
        describedSize_ = {Number("lines"), Number("cols")};
        metaSendsEscape_ = TakesXtermModes(Environment("TERM"));
        // How every way out leaves the terminal (see restore()).
        leaveText_ = SentCapability("rmacs") + SentCapability("sgr0") + SentCapability("clear") +
                     SentCapability("cnorm");
        resetText_ = leaveText_ + SentCapability("rmkx") + (mouseAvailable_ ? kMouseOff : "") +
                     (metaSendsEscape_ ? kMetaSendsEscapeBack : "") + SentCapability("rmcup");
        del_curterm(cur_term);
    }
    screen().setVideoMode(VideoModeFor(depth_));
    for (int attribute = 0; attribute < 256; ++attribute)
        styles_[static_cast<size_t>(attribute)] = StyleOf(static_cast<uint8_t>(attribute), depth_);
}

NcursesTerminal::~NcursesTerminal() {
    restore();
    if (curses_ != nullptr) delscreen(static_cast<SCREEN*>(curses_));
}

void NcursesTerminal::start() {
    if (started_ || restored_) return;
    if (!interactive_) Fatal(0, "the standard input and output must be a terminal, not redirected");
    // A terminal that cannot place the cursor would show a broken picture.
    if (described_ && !cursorAddressing_)
        Fatal(0, "terminal type \"" + Environment("TERM").value_or("") +
                     "\" cannot place the cursor; keyedit needs one that can");
    const bool utf8 = SpeaksUtf8();
    if (described_) curses_ = StartLibraryScreen();
    if (curses_ == nullptr)
        Fatal(0, "unknown terminal type \"" + Environment("TERM").value_or("") + "\"");
    tcgetattr(STDIN_FILENO, &shellModes_);
    // A resize is let in only while the terminal waits for input (waitForInput).
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    sigprocmask(SIG_BLOCK, &resize, &shellSignals_);
    waitSignals_ = shellSignals_;
    sigdelset(&waitSignals_, SIGWINCH);
    // Ours replace the handlers the library put in for these signals.
    // The library's suspension gives back its own modes, not these; a suspension leaves the
    // terminal as the end does (the page cleared, the cursor shown), and the next frame after
    // it paints the page anew.
    SuspendTexts suspendTexts;
    suspendTexts.suspend = leaveText_;
    if (metaSendsEscape_) {
        suspendTexts.suspend += kMetaSendsEscapeBack;
        suspendTexts.resume += kMetaSendsEscapeOn;
    }
    if (mouseAvailable_ && mouseWanted_) suspendTexts.suspend += kButtonMotionOff;
    GuardTerminal(resetText_, shellModes_, suspendTexts);
    started_ = true;
    if (metaSendsEscape_) pendingModes_ += kMetaSendsEscapeOn;
    // What the library has written so far (the alternate screen first) waits in its buffer
    // until it sends a mode of its own, and the frames must follow it: the mouse's where the
    // program wants the mouse, else the keypad's. The keypad's otherwise waits for the picture,
    // with the library's key table, which takes its time (see prepareInput).
    if (mouseWanted_) enableMouse();
    if (!mouseOn_) keypad(stdscr, TRUE);
    // The frames are written by the encoder. The library's own page is left untouched, so that
    // reading a key never draws it over them; it draws it only after a resize or a suspension,
    // and the next frame then paints everything anew.
    untouchwin(stdscr);
    encoder_.emplace(DescriptionStrings(utf8));
    if (!utf8) pendingModes_ += SentCapability("enacs");
    onResize();
}

// What reading keys needs, once the first picture is out: the picture comes first, and nothing
// reads before this. (The library's start has already switched echo and line editing off.)
void NcursesTerminal::prepareInput() {
    if (inputPrepared_) return;
    inputPrepared_ = true;
    if (!Environment("ESCDELAY")) set_escdelay(kEscDelayMs);
    cbreak();
    noecho();
    nonl();
    nodelay(stdscr, TRUE);
    if (!is_keypad(stdscr)) keypad(stdscr, TRUE);
    // Ctrl+\ is PrtSc on the Linux console: a key here, not the quit signal.
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();

    int nextCode = KEY_MAX + 1;
    for (const KeySequence& s :
         KeySequences([](const std::string& n) { return Capability(n.c_str()); })) {
        int code = key_defined(s.text.c_str());
        if (code == 0 && define_key(s.text.c_str(), nextCode) == OK) code = nextCode++;
        if (code > 0) keyCodes_.emplace(code, s.key);
    }
}

void NcursesTerminal::enableMouse() {
    if (!started_ || mouseOn_ || !mouseAvailable_) return;
    mouseinterval(0);  // presses and releases, never turned into clicks
#if defined(__SANITIZE_ADDRESS__)
    // On the Linux console the library starts the console mouse server's client, which keeps an
    // allocation for the whole process: not a leak of ours.
    __lsan::ScopedDisabler keptForTheProcess;
#endif
    mouseOn_ = mousemask(kMouseEvents, nullptr) != 0;
    askForButtonMotion();
}

// The library asks the terminal for presses and releases only (its mode 1000, with SGR
// reports where the description offers them), and has sent that when it returns. The
// button-event mode replaces that mode, so it follows the library's, with the next frame; the
// report format stays the library's.
void NcursesTerminal::askForButtonMotion() {
    if (mouseOn_ && !restored_) pendingModes_ += kButtonMotionOn;
}

// Every way out leaves the same: the page cleared in the terminal's own colours (which a
// terminal without an alternate screen keeps), the modes given back.
void NcursesTerminal::restore() {
    if (!started_ || restored_) return;
    restored_ = true;
    std::string out = leaveText_;
    if (mouseOn_) out += kButtonMotionOff;
    if (metaSendsEscape_) out += kMetaSendsEscapeBack;
    WriteStandardOutput(out);
    if (mouseOn_) mousemask(0, nullptr);
    endwin();
    UnguardTerminal();
    sigprocmask(SIG_SETMASK, &shellSignals_, nullptr);
}

bool NcursesTerminal::tooSmall() const { return columns_ < kScreenColumns || rows_ < kMinimumRows; }

void NcursesTerminal::present() {
    start();
    if (!started_ || restored_) return;
    if (TakeResumed()) onResume();
    if (tooSmall())
        showSizeNotice();
    else
        presentScreen();
    prepareInput();
}

void NcursesTerminal::presentScreen() {
    const PcScreen& pc = screen();
    int visibility = CursorVisibility(pc);
    const int cursorY = TerminalRowOf(pc.cursorRow(), rows_), cursorX = pc.cursorColumn() - 1;
    if (cursorY < 0) visibility = 0;
    const uint8_t* memory = pc.memory();
    const bool same = presentedValid_ && std::equal(presented_.begin(), presented_.end(), memory) &&
                      visibility == cursorVisibility_ && cursorY == cursorY_ && cursorX == cursorX_;
    if (same && pendingModes_.empty()) return;
    std::copy(memory, memory + presented_.size(), presented_.begin());
    presentedValid_ = true;
    cursorVisibility_ = visibility;
    cursorY_ = cursorY;
    cursorX_ = cursorX;

    const auto pictureRow = [this, memory](int y) {
        const uint8_t* cells = memory + (ScreenRowOf(y, rows_) - 1) * kScreenColumns * 2;
        for (int x = 0; x < kScreenColumns; ++x) {
            Cell& cell = pictureRow_[static_cast<size_t>(x)];
            cell.style = styles_[cells[x * 2 + 1]];
            cell.glyph = cell.style.blank ? U' ' : Cp437ToUnicode(cells[x * 2]);
        }
        return pictureRow_.data();
    };
    std::string out = std::move(pendingModes_);
    pendingModes_.clear();
    encoder_->frame(out, pictureRow, kScreenColumns, std::min(rows_, kScreenRows), cursorY, cursorX,
                    visibility);
    WriteStandardOutput(out);
}

// The notice in the middle of the page, in the terminal's own colours.
void NcursesTerminal::showSizeNotice() {
    if (noticeShown_) return;
    noticeShown_ = true;
    presentedValid_ = false;
    std::vector<Cell> page(static_cast<size_t>(rows_) * columns_);
    const std::vector<std::string> lines = SizeNotice(columns_, rows_);
    const int top = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
    for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows_; ++i) {
        const int left = std::max(0, (columns_ - static_cast<int>(lines[i].size())) / 2);
        for (size_t c = 0; c < lines[i].size() && left + static_cast<int>(c) < columns_; ++c)
            page[static_cast<size_t>(top + static_cast<int>(i)) * columns_ + left + c].glyph =
                static_cast<unsigned char>(lines[i][c]);
    }
    std::string out = std::move(pendingModes_);
    pendingModes_.clear();
    encoder_->frame(
        out, [&](int y) { return page.data() + static_cast<size_t>(y) * columns_; }, columns_,
        rows_, 0, 0, 0);
    WriteStandardOutput(out);
}

// The size from the terminal, as the library takes it at a resize (at the start its own pages are
// one column wide, see StartLibraryScreen).
void NcursesTerminal::onResize() {
    const Size size = AskTerminalSize(describedSize_);
    rows_ = size.rows;
    columns_ = size.columns;
    noticeShown_ = false;
    presentedValid_ = false;
    encoder_->resize(rows_, columns_);
}

// The library's suspend handler has given the terminal back and taken it again, drawing its
// own empty page and sending its own mouse mode.
void NcursesTerminal::onResume() {
    noticeShown_ = false;
    presentedValid_ = false;
    encoder_->forget();
    askForButtonMotion();
}

void NcursesTerminal::pump(int waitMs) {
    if (!drain() && waitMs != 0) {
        waitForInput(waitMs);
        drain();
    }
    if (const int signalNumber = PendingTermination()) throw TerminationRequest(signalNumber);
}

// One question of a polling loop (a key? the mouse?), answered from what has arrived. A loop
// that asks twice in a row without news, and without input taken in between, is idle: nothing
// can change the next answer but input, a resize or a signal, so the second question waits for
// one of them in the kernel. Input of the other kind taken in is news to the next question.
void NcursesTerminal::ask(const std::function<bool()>& hasNews) {
    present();
    pump(0);
    if (!hasNews() && idle_) {
        pump(kNoTimeout);
        present();  // a resize read meanwhile
    }
    idle_ = !hasNews();
}

bool NcursesTerminal::drain() {
    std::vector<InputItem> items;
    bool any = false;
    for (;;) {
        wint_t ch = 0;
        const int kind = wget_wch(stdscr, &ch);
        if (kind == ERR) break;
        any = true;
        idle_ = false;
        if (kind != KEY_CODE_YES) {
            items.push_back(InputItem::Character(static_cast<char32_t>(ch)));
        } else if (ch == KEY_RESIZE) {
            takeKeys(items);  // what came before belongs to the old size
            onResize();
        } else if (ch == KEY_MOUSE) {
            takeKeys(items);  // the keys before the click are read before it (see mouseGetState)
            if (const std::optional<PcKey> wheel = takeMouseEvent())
                items.push_back(InputItem::Key(wheel));
        } else {
            const auto found = keyCodes_.find(static_cast<int>(ch));
            items.push_back(InputItem::Key(
                found == keyCodes_.end() ? std::nullopt : std::optional(found->second)));
        }
    }
    takeKeys(items);
    return any;
}

void NcursesTerminal::takeKeys(std::vector<InputItem>& items) {
    // Keys typed while the size notice is up would act on a screen nobody can see.
    if (!tooSmall())
        for (const uint8_t byte : DecodeInput(items)) {
            keys_.push_back(byte);
            ++keysQueued_;
        }
    items.clear();
}

// Waits until the input is readable, a signal arrives or the time (kNoTimeout: none) is up.
// A resize is a signal that only this wait lets in (see start()), so that none can come between
// the look at the input and the wait, which would then sleep through it.
void NcursesTerminal::waitForInput(int waitMs) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {TerminationWakeFd(), POLLIN, 0}};
    timespec timeout{waitMs / 1000, (waitMs % 1000) * 1000000L};
    const int ready =
        ::ppoll(fds, fds[1].fd >= 0 ? 2 : 1, waitMs < 0 ? nullptr : &timeout, &waitSignals_);
    if (ready <= 0) return;  // timeout, or a signal (a resize shows up as a key)
    if (fds[1].revents != 0) DrainTerminationWake();
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        throw TerminationRequest(SIGHUP);  // the terminal went away
}

std::optional<PcKey> NcursesTerminal::takeMouseEvent() {
    MEVENT event{};
    if (getmouse(&event) != OK) return std::nullopt;
    MouseReport report{0, 0, event.x, ScreenRowOf(event.y, rows_)};
    // The wheel steps as the arrow keys do, over the screen's cells only.
    if (event.bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) {
        if (!OnScreen(report.column, report.screenRow)) return std::nullopt;
        return PcKey{(event.bstate & BUTTON4_PRESSED) ? scan::Up : scan::Down, true};
    }
    struct Button {
        mmask_t pressed, released;
        uint16_t bit;
    };
    const Button buttons[] = {{BUTTON1_PRESSED, BUTTON1_RELEASED, kLeftButton},
                              {BUTTON2_PRESSED, BUTTON2_RELEASED, kMiddleButton},
                              {BUTTON3_PRESSED, BUTTON3_RELEASED, kRightButton}};
    for (const Button& b : buttons) {
        if (event.bstate & b.pressed)
            report.pressed = static_cast<uint16_t>(report.pressed | b.bit);
        if (event.bstate & b.released)
            report.released = static_cast<uint16_t>(report.released | b.bit);
    }
    for (const MouseSnapshot& state : TrackMouse(mouse_, report)) {
        if (tooSmall()) continue;
        // A motion moves the newest state that no poll has seen yet, so that a drag does not
        // fill the queue.
        if (!mouseEvents_.empty() && mouseEvents_.back().state.buttons == state.buttons &&
            mouseEvents_.back().keysBefore == keysQueued_)
            mouseEvents_.back().state = state;
        else
            mouseEvents_.push_back({state, keysQueued_});
        if (mouseEvents_.size() > kMouseQueueLimit) mouseEvents_.pop_front();
    }
    return std::nullopt;
}

bool NcursesTerminal::keyPressed() {
    ask([this] { return !keys_.empty(); });
    return !keys_.empty();
}

uint8_t NcursesTerminal::readKey() {
    present();
    while (keys_.empty()) {
        pump(kNoTimeout);
        present();
    }
    idle_ = false;
    const uint8_t key = keys_.front();
    keys_.pop_front();
    mouseWaitedForKeys_ = false;
    return key;
}

bool NcursesTerminal::mouseReset() {
    mouseWanted_ = true;
    enableMouse();
    return mouseAvailable_;
}

// One event per question, so that a press and its release are both seen. An event that came
// after keys not yet read waits for them, so that a name typed and a click on OK right behind it
// act in their order; a loop that asks for the mouse again without reading a key (one waiting
// for a button's release) gets it at its second question.
uint16_t NcursesTerminal::mouseGetState(int& pixelX, int& pixelY) {
    ask([this] { return !mouseEvents_.empty(); });
    if (!mouseEvents_.empty()) {
        const uint64_t keysTaken = keysQueued_ - keys_.size();
        if (mouseEvents_.front().keysBefore > keysTaken && !mouseWaitedForKeys_) {
            mouseWaitedForKeys_ = true;
        } else {
            mouseReported_ = mouseEvents_.front().state;
            mouseEvents_.pop_front();
            mouseWaitedForKeys_ = false;
        }
    }
    pixelX = mouseReported_.column * kPixelsPerCell;
    pixelY = (mouseReported_.screenRow - 1) * kPixelsPerCell;
    return mouseReported_.buttons;
}

void NcursesTerminal::sound(int hertz) {
    // One bell for a run of tones (the alarm is five of them), after the screen is up to date.
    if (hertz <= 0 || sounding_ || !started_ || restored_) return;
    sounding_ = true;
    present();
    beep();
}

void NcursesTerminal::delay(int milliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    if (!started_ || restored_) {
        std::this_thread::sleep_until(end);
        return;
    }
    // Keys typed meanwhile are read as they come, so that Esc and a key typed after it stay two
    // keys (see DecodeInput).
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now())
        pump(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count()));
}

void NcursesTerminal::noSound() { sounding_ = false; }

int64_t NcursesTerminal::monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void NcursesTerminal::writeConsoleLine(const std::string& text) {
    restore();
    WriteStandardOutput(text + "\n");
}

}  // namespace platform
