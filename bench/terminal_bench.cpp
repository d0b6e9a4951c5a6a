// The real terminal on a pseudo-terminal (TERM=xterm-256color, 80 x 25): the bytes that reach
// the terminal and the time to present, for the first presentation of a main-menu-like form
// (the whole page) against moving its highlight bar by one row (the attributes of two rows of
// 70 cells), with the write calls each presentation makes; and the real program's start to its
// first frame on the demo installation. Goal: the bar move sends a few hundred bytes at most,
// against the several thousand of the whole page, and a frame leaves in as few writes as the
// terminal library's output buffer allows.
//
// The terminal works on the standard input and output, so each run points them at the slave
// side of a fresh pseudo-terminal and reads what arrives on the master side. A presentation is
// timed through keyPressed with a key already waiting, so that it does not wait for input.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ncurses_terminal.h"
#include "platform/pc_screen.h"

namespace {

using platform::kScreenColumns;
using platform::kScreenRows;
using platform::PcScreen;

// Written to the slave after a presentation: everything before it on the master side is the
// presentation's.
constexpr std::string_view kMarker = "\x1d<presented>\x1d";
constexpr int kWaitMs = 2000;

// The form: a title line, a dotted background, a framed window with a shadow, seven item lines
// of 70 cells, and the message line.
constexpr int kLeft = 5, kRight = 76, kTop = 6, kBottom = 16;
constexpr int kItemRow1 = 8, kItemCount = 7;
constexpr uint8_t kBackground = 0x17, kWindow = 0x1F, kBar = 0x70, kTitle = 0x70, kShadow = 0x08;
const char* const kItems[kItemCount] = {"KF F1       Key file [PRODUCTS]",
                                        "GN F2       Create a group",
                                        "GD F3       Delete a group",
                                        "GE F4       Edit the entries of a group",
                                        "FL F5       Flag line",
                                        "CL F6       Code lines",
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

void DrawForm(PcScreen& pc) {
    for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kScreenColumns; ++column) Put(pc, column, row, 0xB0, kBackground);
    for (int column = 1; column <= kScreenColumns; ++column) {
        Put(pc, column, 1, ' ', kTitle);
        Put(pc, column, kScreenRows, ' ', kWindow);
    }
    PutText(pc, 3, 1, "Catalogue key files", kTitle);
    for (int row = kTop; row <= kBottom; ++row)
        for (int column = kLeft; column <= kRight; ++column) {
            const bool top = row == kTop, bottom = row == kBottom;
            const bool left = column == kLeft, right = column == kRight;
            uint8_t ch = ' ';
            if ((top || bottom) && (left || right)) ch = top ? (left ? 0xC9 : 0xBB) : (left ? 0xC8 : 0xBC);
            else if (top || bottom) ch = 0xCD;
            else if (left || right) ch = 0xBA;
            Put(pc, column, row, ch, kWindow);
        }
    PutText(pc, kLeft + 30, kTop, " Main menu ", kWindow);
    for (int row = kTop + 1; row <= kBottom + 1; ++row)
        for (int column = kRight + 1; column <= kRight + 2; ++column) Put(pc, column, row, 0xB0, kShadow);
    for (int column = kLeft + 2; column <= kRight + 2; ++column) Put(pc, column, kBottom + 1, 0xB0, kShadow);
    for (int i = 0; i < kItemCount; ++i) PutText(pc, kLeft + 3, kItemRow1 + i, kItems[i], kWindow);
    SetRowAttr(pc, kItemRow1, kBar);
    PutText(pc, 2, kScreenRows, "Choose with the arrow keys and Enter", kWindow);
    pc.setCursorShape(platform::kHiddenCursor);
}

[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::abort();
}

// The standard input and output on the slave of a fresh 80 x 25 pseudo-terminal in raw mode,
// described as xterm-256color, for as long as this lives.
class Pty {
public:
    Pty() {
        std::cout.flush();
        std::fflush(stdout);
        if (const char* term = std::getenv("TERM")) savedTerm_ = term;
        setenv("TERM", "xterm-256color", 1);
        winsize size{};
        size.ws_row = kScreenRows;
        size.ws_col = kScreenColumns;
        termios modes{};
        cfmakeraw(&modes);
        if (openpty(&master_, &slave_, nullptr, &modes, &size) != 0) Fail("openpty");
        savedIn_ = dup(STDIN_FILENO);
        savedOut_ = dup(STDOUT_FILENO);
        if (savedIn_ < 0 || savedOut_ < 0 || dup2(slave_, STDIN_FILENO) < 0 || dup2(slave_, STDOUT_FILENO) < 0)
            Fail("dup2");
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        std::fflush(stdout);
        dup2(savedIn_, STDIN_FILENO);
        dup2(savedOut_, STDOUT_FILENO);
        for (const int fd : {savedIn_, savedOut_, slave_, master_}) close(fd);
        if (savedTerm_) setenv("TERM", savedTerm_->c_str(), 1);
        else unsetenv("TERM");
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // The bytes that reached the master side since the last call.
    size_t takeOutput() {
        std::fflush(stdout);
        if (write(slave_, kMarker.data(), kMarker.size()) != static_cast<ssize_t>(kMarker.size())) Fail("write");
        std::string received;
        while (received.size() < kMarker.size() ||
               std::string_view(received).substr(received.size() - kMarker.size()) != kMarker) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, kWaitMs) <= 0) Fail("poll on the master");
            char buffer[4096];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got > 0) received.append(buffer, static_cast<size_t>(got));
        }
        return received.size() - kMarker.size();
    }

    // Types a key and waits until the slave side can read it, so that a presentation through
    // keyPressed finds it at once.
    void typeKey() {
        if (write(master_, "a", 1) != 1) Fail("write");
        pollfd fd{slave_, POLLIN, 0};
        if (poll(&fd, 1, kWaitMs) <= 0) Fail("poll on the slave");
    }

private:
    int master_ = -1, slave_ = -1, savedIn_ = -1, savedOut_ = -1;
    std::optional<std::string> savedTerm_;
};

// The write calls a process has made so far (its /proc io accounting).
double WriteCalls(const std::string& process) {
    std::ifstream io("/proc/" + process + "/io");
    std::string name;
    for (double value = 0; io >> name >> value;)
        if (name == "syscw:") return value;
    Fail("no write count in /proc/.../io");
}

struct Presentation {
    double seconds = 0, writes = 0;
};

// One presentation, timed, with the write calls it made; the key it finds is read afterwards
// (no change, so nothing is sent).
Presentation Present(platform::NcursesTerminal& terminal, Pty& pty) {
    pty.typeKey();
    const double writesBefore = WriteCalls("self");
    const auto start = std::chrono::steady_clock::now();
    const bool key = terminal.keyPressed();
    const auto end = std::chrono::steady_clock::now();
    const double writes = WriteCalls("self") - writesBefore;
    if (!key) Fail("keyPressed found no key");
    terminal.readKey();
    return {std::chrono::duration<double>(end - start).count(), writes};
}

void Finish(benchmark::State& state, double bytes, double writes) {
    state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    state.counters["writes"] = benchmark::Counter(writes, benchmark::Counter::kAvgIterations);
}

// The whole page on a fresh terminal: the library's start and every cell of the form.
void FullPage(benchmark::State& state) {
    double bytes = 0, writes = 0;
    for (auto _ : state) {
        Pty pty;
        auto terminal = std::make_unique<platform::NcursesTerminal>();
        DrawForm(terminal->screen());
        const Presentation presented = Present(*terminal, pty);
        state.SetIterationTime(presented.seconds);
        writes += presented.writes;
        bytes += static_cast<double>(pty.takeOutput());
        terminal.reset();  // gives the terminal back while the slave is still standard output
        pty.takeOutput();
    }
    Finish(state, bytes, writes);
}

// The bar one row down (one row up at the last item, and so back): two rows change attribute.
void BarMove(benchmark::State& state) {
    Pty pty;
    double bytes = 0, writes = 0;
    {
        platform::NcursesTerminal terminal;
        PcScreen& pc = terminal.screen();
        DrawForm(pc);
        Present(terminal, pty);
        pty.takeOutput();
        int bar = 0, step = 1;
        for (auto _ : state) {
            if (bar + step < 0 || bar + step >= kItemCount) step = -step;
            SetRowAttr(pc, kItemRow1 + bar, kWindow);
            bar += step;
            SetRowAttr(pc, kItemRow1 + bar, kBar);
            const Presentation presented = Present(terminal, pty);
            state.SetIterationTime(presented.seconds);
            writes += presented.writes;
            bytes += static_cast<double>(pty.takeOutput());
        }
    }
    pty.takeOutput();
    Finish(state, bytes, writes);
}

// The real program from its start to its first frame: keyedit on the demo installation in a
// fresh 80 x 25 pseudo-terminal, timed until the frame's last row (the status line, which the
// frame draws last) has arrived; writes: the program's write calls by then, start-up included.
void StartToFirstFrame(benchmark::State& state) {
    constexpr std::string_view kLastRow = "keyedit: key catalogue tool";
    double writes = 0, bytes = 0;
    for (auto _ : state) {
        winsize size{};
        size.ws_row = kScreenRows;
        size.ws_col = kScreenColumns;
        int master = -1;
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = forkpty(&master, nullptr, nullptr, &size);
        if (child < 0) Fail("forkpty");
        if (child == 0) {
            const char* env[] = {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "LANG=C.UTF-8",
                                 "KELVOR=" KEYEDIT_DEMO_DIR "/", nullptr};
            execle(KEYEDIT_BINARY, KEYEDIT_BINARY, static_cast<char*>(nullptr), env);
            _exit(127);
        }
        std::string received;
        while (received.find(kLastRow) == std::string::npos) {
            pollfd fd{master, POLLIN, 0};
            if (poll(&fd, 1, kWaitMs) <= 0) Fail("keyedit showed no first frame");
            char buffer[8192];
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) Fail("keyedit ended before its first frame");
            received.append(buffer, static_cast<size_t>(got));
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        writes += WriteCalls(std::to_string(child));
        bytes += static_cast<double>(received.size());
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        close(master);
    }
    Finish(state, bytes, writes);
}

struct Result {
    double seconds = 0, bytes = 0, writes = 0;
};

// Collects the medians so that the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                results[run.run_name.function_name] = {run.GetAdjustedRealTime(), Counter(run, "bytes"),
                                                       Counter(run, "writes")};
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Result> results;

private:
    static double Counter(const Run& run, const char* name) {
        return run.counters.count(name) ? run.counters.at(name).value : 0;
    }
};

}  // namespace

BENCHMARK(FullPage)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BarMove)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(StartToFirstFrame)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    unsetenv("NO_COLOR");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const Result page = reporter.results["FullPage"], bar = reporter.results["BarMove"];
    const Result start = reporter.results["StartToFirstFrame"];
    std::printf("\n%-22s  %10s  %8s  %14s\n", "presentation", "bytes", "writes", "time (us)");
    std::printf("%-22s  %10.0f  %8.1f  %14.1f\n", "whole page (first)", page.bytes, page.writes, page.seconds);
    std::printf("%-22s  %10.0f  %8.1f  %14.1f\n", "bar moved by one row", bar.bytes, bar.writes, bar.seconds);
    std::printf("%-22s  %10.0f  %8.1f  %14.1f\n", "start to first frame", start.bytes, start.writes,
                start.seconds * 1000);
    std::printf("%-22s  %10.3f  %14.3f\n", "bar / page", page.bytes > 0 ? bar.bytes / page.bytes : 0.0,
                page.seconds > 0 ? bar.seconds / page.seconds : 0.0);
    std::printf("goal: the bar move sends a few hundred bytes at most (only the changed cells), "
                "against the several thousand of the whole page; a frame leaves in as few writes "
                "as the terminal library's output buffer allows (one for a small change)\n");
    benchmark::Shutdown();
    return 0;
}
