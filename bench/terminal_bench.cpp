// The terminal as a user's machine sees it, on pseudo-terminals (TERM=xterm-256color, 80 x 25):
//
// - start to first frame, time and bytes, of the real program on the demo installation against
//   `dialog --menu` with seven items: 61 rounds, each starting the two programs and their
//   floors one right after the other; the fastest of each, and the median of the rounds' paired
//   differences (a program's own cost beside its floor's in the same moment, which a shared
//   machine's slow spells move far less than the fastest starts), printed as ratios;
// - a key's latency: from the moment a key (Down, then Up) is written to the terminal to the
//   first byte of the program's answer, at the main menu;
// - bytes of a bar move and of a full repaint, presented through the real terminal class for a
//   main-menu-like form, with the write calls each makes.
//
// The first frame's own cost is its time beyond that of a static program that only writes the
// same bytes (terminal_floor_writer). Where valgrind is installed, the instructions the program
// runs to its first wait for input (the first frame written) are counted too: a measure that
// does not move with the machine's load.
//
// Goals: a first frame's own cost at most half of dialog's and no more bytes; a key
// answered at once (well under the 20 ms of a polling wait); a bar move in a few hundred bytes.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/ncurses_terminal.h"
#include "platform/terminal/pc_screen.h"
#include "pseudo_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::kScreenColumns;
using platform::kScreenRows;
using platform::PcScreen;

constexpr int kStarts = 61;
constexpr int kQuietMs = 300;  // the first output is complete once nothing more comes for this long
constexpr int kWaitMs = 3000;

[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A program on a fresh 80 x 25 pseudo-terminal.
class Program {
public:
    explicit Program(const std::vector<std::string>& command) {
        winsize size{};
        size.ws_row = kScreenRows;
        size.ws_col = kScreenColumns;
        started_ = Clock::now();
        child_ = forkpty(&master_, nullptr, nullptr, &size);
        if (child_ < 0) Fail("forkpty");
        if (child_ == 0) {
            const char* env[] = {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "LANG=C.UTF-8",
                                 "KELVOR=" KEYEDIT_DEMO_DIR "/", nullptr};
            std::vector<char*> argv;
            for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execve(argv[0], argv.data(), const_cast<char**>(env));
            _exit(127);
        }
    }
    ~Program() {
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
        close(master_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Reads until the output ends with `tail` (at least `size` bytes); returns when that was.
    Clock::time_point readUntil(size_t size, std::string_view tail) {
        while (received_.size() < size || !std::string_view(received_).ends_with(tail)) {
            if (!readSome(kWaitMs)) Fail("the program's frame did not come");
        }
        return Clock::now();
    }
    // Reads until nothing comes for kQuietMs.
    void readUntilQuiet() {
        while (readSome(kQuietMs)) {}
    }
    void type(std::string_view bytes) {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            Fail("write");
    }
    bool readSome(int waitMs) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, waitMs) <= 0) return false;
        char buffer[8192];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return false;
        received_.append(buffer, static_cast<size_t>(got));
        return true;
    }
    std::string& received() { return received_; }
    Clock::time_point started() const { return started_; }

private:
    pid_t child_ = -1;
    int master_ = -1;
    Clock::time_point started_;
    std::string received_;
};

struct Start {
    double fastestMs = 1e9;
    size_t bytes = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The first frame's bytes, once: its end is what a timed start then waits for.
std::string FirstOutput(const std::vector<std::string>& command) {
    Program program(command);
    program.readUntilQuiet();
    if (program.received().empty()) Fail("no first frame");
    return program.received();
}

double TimeStart(const std::vector<std::string>& command, const std::string& frame) {
    Program program(command);
    const std::string_view tail =
        std::string_view(frame).substr(frame.size() - std::min<size_t>(frame.size(), 32));
    return Milliseconds(program.readUntil(frame.size(), tail) - program.started());
}

// Callgrind's count of the instructions from the program's start to its first wait for input;
// nullopt without valgrind.
std::optional<long long> InstructionsToFirstWait() {
    const std::string valgrind = "/usr/bin/valgrind";
    if (access(valgrind.c_str(), X_OK) != 0) return std::nullopt;
    char directory[] = "/tmp/keyedit-bench-XXXXXX";
    if (mkdtemp(directory) == nullptr) Fail("mkdtemp");
    const std::string out = std::string(directory) + "/callgrind.out", firstWait = out + ".1";
    {
        Program program({valgrind, "--tool=callgrind",
                         "--dump-before=platform::NcursesTerminal::waitForInput*",
                         "--callgrind-out-file=" + out, KEYEDIT_BINARY});
        // The part up to the first wait is written once the program has reached it; the
        // program's end (the destructor) waits for it to be complete.
        for (int i = 0; i < 300 && access(firstWait.c_str(), F_OK) != 0; ++i) program.readSome(100);
    }
    std::ifstream part(firstWait);
    std::optional<long long> count;
    for (std::string line; std::getline(part, line);)
        if (line.starts_with("summary: ")) count = std::stoll(line.substr(9));
    std::filesystem::remove_all(directory);
    return count;
}

// The median time from a key written to the first byte of the answer, at the main menu.
double KeyLatency() {
    Program program({KEYEDIT_BINARY});
    program.readUntilQuiet();
    std::vector<double> latencies;
    for (int i = 0; i < 200; ++i) {
        program.received().clear();
        const Clock::time_point typed = Clock::now();
        program.type(i % 2 == 0 ? "\033[B" : "\033[A");
        if (!program.readSome(kWaitMs)) Fail("no answer to a key");
        latencies.push_back(Milliseconds(Clock::now() - typed));
        program.readUntilQuiet();
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies[latencies.size() / 2];
}

// ---- presentations through the terminal class --------------------------------------------

constexpr int kLeft = 5, kRight = 76, kTop = 6, kBottom = 16;
constexpr int kItemRow1 = 8, kItemCount = 7;
constexpr uint8_t kBackground = 0x77, kWindow = 0x1F, kBar = 0x70, kTitle = 0x30, kShadow = 0x08;
const char* const kItems[kItemCount] = {
    "KF F1       Key file [PRODUCTS]", "GN F2       Create a group",
    "GD F3       Delete a group",      "GE F4       Edit the entries of a group",
    "FL F5       Flag line",           "CL F6       Code lines",
    "EX F7       Leave keyedit"};

void Put(PcScreen& pc, int column, int row, uint8_t ch, uint8_t attr) {
    uint8_t* cell = pc.memory() + ((row - 1) * kScreenColumns + (column - 1)) * 2;
    cell[0] = ch;
    cell[1] = attr;
}

void PutText(PcScreen& pc, int column, int row, std::string_view text, uint8_t attr) {
    for (const char c : text) Put(pc, column++, row, static_cast<uint8_t>(c), attr);
}

void SetRowAttr(PcScreen& pc, int row, uint8_t attr) {
    for (int column = kLeft + 1; column < kRight; ++column)
        pc.memory()[((row - 1) * kScreenColumns + (column - 1)) * 2 + 1] = attr;
}

// The title screen's grey area of full blocks, a framed window with a shadow, seven item lines
// of 70 cells, the title and the message line.
void DrawForm(PcScreen& pc) {
    for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kScreenColumns; ++column)
            Put(pc, column, row, 0xDB, kBackground);
    for (int column = 1; column <= kScreenColumns; ++column) {
        Put(pc, column, 1, ' ', kTitle);
        Put(pc, column, kScreenRows, ' ', kTitle);
    }
    PutText(pc, 21, 1, "keyedit - Key File Maintenance V5.11", kTitle);
    for (int row = kTop; row <= kBottom; ++row)
        for (int column = kLeft; column <= kRight; ++column) {
            const bool top = row == kTop, bottom = row == kBottom;
            const bool left = column == kLeft, right = column == kRight;
            uint8_t ch = ' ';
            if ((top || bottom) && (left || right))
                ch = top ? (left ? 0xC9 : 0xBB) : (left ? 0xC8 : 0xBC);
            else if (top || bottom)
                ch = 0xCD;
            else if (left || right)
                ch = 0xBA;
            Put(pc, column, row, ch, kWindow);
        }
    PutText(pc, kLeft + 30, kTop, " Main menu ", kWindow);
    for (int row = kTop + 1; row <= kBottom + 1; ++row)
        for (int column = kRight + 1; column <= kRight + 2; ++column)
            Put(pc, column, row, 0xDB, kShadow);
    for (int column = kLeft + 2; column <= kRight + 2; ++column)
        Put(pc, column, kBottom + 1, 0xDB, kShadow);
    for (int i = 0; i < kItemCount; ++i) PutText(pc, kLeft + 3, kItemRow1 + i, kItems[i], kWindow);
    SetRowAttr(pc, kItemRow1, kBar);
    PutText(pc, 52, kScreenRows, "keyedit: key catalogue tool", kTitle);
    pc.setCursorShape(platform::kHiddenCursor);
}

// The write calls the process has made so far (its /proc io accounting).
double WriteCalls() {
    std::ifstream io("/proc/self/io");
    std::string name;
    for (double value = 0; io >> name >> value;)
        if (name == "syscw:") return value;
    Fail("no write count in /proc/self/io");
}

struct Presentation {
    double bytes = 0, writes = 0;
};

// One presentation: keyPressed with a key waiting presents and does not wait.
Presentation Present(platform::NcursesTerminal& terminal, ptytest::PseudoTerminal& pty) {
    pty.type("a");
    const double writesBefore = WriteCalls();
    if (!terminal.keyPressed()) Fail("keyPressed found no key");
    const double writes = WriteCalls() - writesBefore;
    terminal.readKey();
    return {static_cast<double>(pty.takeOutput().size()), writes};
}

struct Presentations {
    Presentation firstPage, repaint, barMove;
};

Presentations MeasurePresentations() {
    const std::map<std::string, std::optional<std::string>> environment = {
        {"TERM", "xterm-256color"}, {"NO_COLOR", std::nullopt}, {"STY", std::nullopt}};
    ptytest::PseudoTerminal pty(environment);
    Presentations result;
    {
        platform::NcursesTerminal terminal;
        PcScreen& pc = terminal.screen();
        DrawForm(pc);
        result.firstPage = Present(terminal, pty);
        // Every cell changed: the bar's colours and the window's swapped.
        const int rounds = 20;
        for (int i = 0; i < rounds; ++i) {
            for (int row = 1; row <= kScreenRows; ++row)
                for (int column = 1; column <= kScreenColumns; ++column) {
                    uint8_t& attr =
                        pc.memory()[((row - 1) * kScreenColumns + (column - 1)) * 2 + 1];
                    attr = static_cast<uint8_t>(attr ^ 0x08);
                }
            const Presentation p = Present(terminal, pty);
            result.repaint.bytes += p.bytes / rounds;
            result.repaint.writes += p.writes / rounds;
        }
        int bar = 0, step = 1;
        for (int i = 0; i < 200; ++i) {
            if (bar + step < 0 || bar + step >= kItemCount) step = -step;
            SetRowAttr(pc, kItemRow1 + bar, kWindow);
            bar += step;
            SetRowAttr(pc, kItemRow1 + bar, kBar);
            const Presentation p = Present(terminal, pty);
            result.barMove.bytes += p.bytes / 200;
            result.barMove.writes += p.writes / 200;
        }
    }
    pty.takeOutput();
    return result;
}

}  // namespace

int main() {
    const std::vector<std::string> keyedit = {KEYEDIT_BINARY};
    const std::vector<std::string> dialog = {"/usr/bin/dialog",
                                             "--menu",
                                             "Key File Maintenance",
                                             "15",
                                             "60",
                                             "7",
                                             "1",
                                             "Key file",
                                             "2",
                                             "Create a group",
                                             "3",
                                             "Delete a group",
                                             "4",
                                             "Edit the entries of a group",
                                             "5",
                                             "Flag line",
                                             "6",
                                             "Code lines",
                                             "7",
                                             "Leave keyedit"};
    if (access(dialog[0].c_str(), X_OK) != 0) {
        std::fprintf(
            stderr,
            "dialog is not installed (apt-get install dialog): it is the benchmark's yardstick\n");
        return 1;
    }
    const std::string keyeditFrame = FirstOutput(keyedit), dialogFrame = FirstOutput(dialog);
    // The floor of each: a static program that only writes the same bytes.
    const std::vector<std::string> keyeditFloor = {KEYEDIT_FLOOR_WRITER, keyeditFrame},
                                   dialogFloor = {KEYEDIT_FLOOR_WRITER, dialogFrame};
    Start k, d, kFloor, dFloor;
    k.bytes = keyeditFrame.size();
    d.bytes = dialogFrame.size();
    // Each round starts the four one right after the other, so that a program and its floor
    // meet the machine in the same state: a round's own costs are paired differences, and their
    // median stands against a slow moment better than the fastest starts do.
    std::vector<double> kOwns, dOwns, ratios;
    for (int i = 0; i < kStarts; ++i) {
        const double kMs = TimeStart(keyedit, keyeditFrame);
        const double kFloorMs = TimeStart(keyeditFloor, keyeditFrame);
        const double dMs = TimeStart(dialog, dialogFrame);
        const double dFloorMs = TimeStart(dialogFloor, dialogFrame);
        k.fastestMs = std::min(k.fastestMs, kMs);
        kFloor.fastestMs = std::min(kFloor.fastestMs, kFloorMs);
        d.fastestMs = std::min(d.fastestMs, dMs);
        dFloor.fastestMs = std::min(dFloor.fastestMs, dFloorMs);
        kOwns.push_back(kMs - kFloorMs);
        dOwns.push_back(dMs - dFloorMs);
        ratios.push_back((kMs - kFloorMs) / (dMs - dFloorMs));
    }
    const double kOwn = k.fastestMs - kFloor.fastestMs, dOwn = d.fastestMs - dFloor.fastestMs;
    std::printf("%-34s  %12s  %12s  %8s\n",
                ("first frame (fastest of " + std::to_string(kStarts) + ")").c_str(), "keyedit",
                "dialog", "ratio");
    std::printf("%-34s  %12.3f  %12.3f  %8.2f\n", "start to first frame (ms)", k.fastestMs,
                d.fastestMs, k.fastestMs / d.fastestMs);
    std::printf("%-34s  %12.3f  %12.3f\n", "a writer of the same bytes (ms)", kFloor.fastestMs,
                dFloor.fastestMs);
    std::printf("%-34s  %12.3f  %12.3f  %8.2f\n", "own cost (ms)", kOwn, dOwn, kOwn / dOwn);
    std::printf("%-34s  %12.3f  %12.3f  %8.2f\n", "own cost, median of the rounds (ms)",
                Median(kOwns), Median(dOwns), Median(ratios));
    std::printf("%-34s  %12zu  %12zu  %8.2f\n", "bytes of the first frame", k.bytes, d.bytes,
                static_cast<double>(k.bytes) / static_cast<double>(d.bytes));
    std::printf(
        "goal: own cost ratio (the median of the rounds) at most 0.50, bytes ratio at most "
        "1.00\n");
    if (const std::optional<long long> instructions = InstructionsToFirstWait())
        std::printf("%-34s  %12lld\n", "instructions to the first wait", *instructions);
    std::printf("\n");

    std::printf("%-34s  %12.3f\n", "key to its answer, median (ms)", KeyLatency());
    std::printf("goal: well under the 20 ms a polling wait would add\n\n");

    const Presentations p = MeasurePresentations();
    std::printf("%-34s  %12s  %8s\n", "presentation (terminal class)", "bytes", "writes");
    std::printf("%-34s  %12.0f  %8.1f\n", "first page", p.firstPage.bytes, p.firstPage.writes);
    std::printf("%-34s  %12.0f  %8.1f\n", "full repaint (every cell changed)", p.repaint.bytes,
                p.repaint.writes);
    std::printf("%-34s  %12.0f  %8.1f\n", "bar moved by one row", p.barMove.bytes,
                p.barMove.writes);
    std::printf("goal: one write for each; a bar move in a few hundred bytes\n");
    return 0;
}
