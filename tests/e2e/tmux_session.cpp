/*
 * Runs a program inside a private tmux server and plays the user at its terminal. The session's
 * methods turn into short tmux commands started through Run: send-keys carries input, capture-pane
 * and display-message read the pane back. Such a command returns before the program has reacted,
 * so after any input a test must poll with waitFor or Eventually before it looks. The shell around
 * the program prints "[exit N]" for waitForExit, then sleeps so that the last screen stays
 * readable. Helpers beside the class look into /proc, copy the demo installation and compare
 * directories.
 */
#include "e2e/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// Runs a program with the given arguments and returns its standard output. A command that
// starts the tmux server must not capture: the server would keep the pipe open.
std::string Run(const std::vector<std::string>& command, bool capture = true) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture)
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // File actions run in the order they were added, so these closes must follow the dup2 above,
    // which still needs out[1].
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers borrow the strings of command, which outlives the spawn; posix_spawnp takes
    // char* but does not write to them.
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end has to go before the read loop, which would otherwise never see
    // the end of the pipe.
    close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n = 0;
        // Without capture no writer is left, so this ends at once and waitpid does the waiting.
        // The exit status is dropped: a command that fails silently looks like one that prints
        // nothing.
        while ((n = read(out[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return text;
}

// A single quote cannot stand inside single quotes, so each one closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The server's socket lives in the session's own temporary directory, so that nothing is left
// behind in the shared tmux directory.
std::string UniqueSocket(const testsupport::TempDir& dir) { return (dir / "tmux.sock").string(); }

// An SGR mouse report: the button (32 added for a motion while it is held), a 1-based cell,
// "M" for a press or a motion, "m" for the release.
std::string SgrReport(int button, int column, int row, char end) {
    // Button 0 pressed at column 5, row 3 gives ESC [<0;5;3M.
    return "\033[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
           std::to_string(row) + end;
}

}  // namespace

// socket_ is computed from socketDir_, so the class has to declare socketDir_ first: members are
// initialised in the order of their declaration.
TmuxSession::TmuxSession(const SessionOptions& options) : socket_(UniqueSocket(socketDir_)) {
    // env -i starts from an empty environment, so the tester's own settings do not leak in.
    // options.environment comes after the defaults, so a LANG given there wins. shellPrefix stays
    // unquoted because it may be shell code; the launcher comes before the program, which thus
    // becomes one of its arguments.
    std::string command = options.shellPrefix +
                          " env -i PATH=/usr/bin:/bin TERM=" + ShellQuote(options.term) +
                          " LANG=C.UTF-8";
    for (const std::string& e : options.environment) command += " " + ShellQuote(e);
    for (const std::string& l : options.launcher) command += " " + ShellQuote(l);
    command += " " + ShellQuote(options.program);
    for (const std::string& a : options.arguments) command += " " + ShellQuote(a);
    // A shell with job control, as a user's: Ctrl+Z stops the program, which the shell reports
    // as "[stopped]" and brings back with Enter; Ctrl+C reaches only the program.
    command = "set -m; trap true INT; " + command +
              "; s=$?; while [ $s -eq 148 ]; do echo '[stopped]'; read r; fg; s=$?; done;"
              " echo \"[exit $s]\"; stty -a; exec sleep 3600";
    // The loop's 148 is 128 + 20, the shell's status for a job stopped by SIGTSTP. "-f /dev/null"
    // keeps the user's tmux configuration out, which also leaves window numbers starting at 0, as
    // bellRang expects.
    Run({"tmux", "-S", socket_, "-f", "/dev/null", "new-session", "-d", "-x",
         std::to_string(options.width), "-y", std::to_string(options.height), "sh", "-c", command},
        false);
}

// Runs before the members are destroyed, so the socket's directory still exists when the server is
// told to end.
TmuxSession::~TmuxSession() { tmux({"kill-server"}); }

std::string TmuxSession::tmux(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"tmux", "-S", socket_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Run(command);
}

// tmux looks the strings up as key names, such as "Escape" or "C-z"; sendText passes -l instead,
// so that "Enter" arrives as five letters.
void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> command = {"send-keys"};
    command.insert(command.end(), keys.begin(), keys.end());
    tmux(command);
}

void TmuxSession::sendText(const std::string& literal) { tmux({"send-keys", "-l", literal}); }

void TmuxSession::resize(int width, int height) {
    tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
}

// The pane's process is the shell, its first child the program, or the launcher if there is one.
// After the end the shell has become sleep, which has no children, and the result is 0.
int TmuxSession::programPid() {
    const std::vector<int> children = ChildrenOf(std::atoi(paneFormat("#{pane_pid}").c_str()));
    return children.empty() ? 0 : children.front();
}

std::vector<int> ChildrenOf(int pid) {
    const std::string id = std::to_string(pid);
    std::ifstream list("/proc/" + id + "/task/" + id + "/children");
    std::vector<int> children;
    for (int child = 0; list >> child;) children.push_back(child);
    return children;
}

// A zombie counts as ended, though its parent has not collected it yet, and so does a process
// without a stat file. For "12 (a) b) Z 1" the last parenthesis is the one after b, and ") Z"
// matches there.
bool HasEnded(int pid) {
    // The state follows the name in parentheses, which may itself hold blanks and parentheses.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t nameEnd = text.rfind(')');
    return nameEnd == std::string::npos || text.compare(nameEnd, 3, ") Z") == 0;
}

// A pid of 0 must not reach kill, which would signal the test's own process group.
void TmuxSession::signal(int signalNumber) {
    if (const int pid = programPid(); pid > 0) kill(pid, signalNumber);
}

// Looks at least once, even with a timeout of zero. Rows are separated by newlines in the capture,
// so a text that wraps onto the next row is not found.
bool TmuxSession::waitFor(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        if (screenText().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

int TmuxSession::waitForExit(std::chrono::milliseconds timeout) {
    if (!waitFor("[exit ", timeout)) return -1;
    const std::string screen = screenText();
    // The marker is 6 characters long, and stoi stops at the bracket: "[exit 0]" gives 0. The -1
    // above cannot be mistaken for a shell status, which is 0 to 255.
    return std::stoi(screen.substr(screen.find("[exit ") + 6));
}

std::string TmuxSession::screenText() { return tmux({"capture-pane", "-p"}); }

// -N: the blanks at a row's end too, which may carry a background.
std::string TmuxSession::screenWithColours() { return tmux({"capture-pane", "-p", "-e", "-N"}); }

// Rows count from 1; a row outside the capture gives an empty string. On a blank row
// find_last_not_of returns npos, and npos + 1 wraps to 0, which also gives an empty string.
std::string TmuxSession::rowText(int row) {
    std::istringstream lines(screenText());
    std::string line;
    for (int r = 1; r <= row && std::getline(lines, line); ++r) {
        if (r == row) return line.substr(0, line.find_last_not_of(' ') + 1);
    }
    return {};
}

void TmuxSession::sendBytes(const std::string& bytes) {
    std::vector<std::string> command = {"send-keys", "-H"};
    // The unsigned type matters: a negative char would be widened to ffffffc3 instead of c3, and
    // snprintf would cut it to "ff".
    for (const unsigned char c : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c);
        command.push_back(hex);
    }
    tmux(command);
}

void TmuxSession::press(int column, int row, int button) {
    sendBytes(SgrReport(button, column, row, 'M'));
}

void TmuxSession::release(int column, int row, int button) {
    sendBytes(SgrReport(button, column, row, 'm'));
}

// Press and release go out as two tmux commands, so the program may read them apart; clickAtOnce
// puts both into one.
void TmuxSession::click(int column, int row, int button) {
    press(column, row, button);
    release(column, row, button);
}

void TmuxSession::clickAtOnce(int column, int row, int button) {
    sendBytes(SgrReport(button, column, row, 'M') + SgrReport(button, column, row, 'm'));
}

void TmuxSession::typeAndClickAtOnce(const std::string& literal, int column, int row) {
    sendBytes(literal + SgrReport(0, column, row, 'M') + SgrReport(0, column, row, 'm'));
}

void TmuxSession::drag(int fromColumn, int fromRow, int toColumn, int toRow, int button) {
    constexpr int kMotion = 32;
    sendBytes(SgrReport(button, fromColumn, fromRow, 'M'));
    // The longer axis sets the number of steps, so no cell along it is skipped. From (10,5) to
    // (14,7) the 4 motions are (11,5), (12,6), (13,6) and (14,7). With equal ends the loop does
    // not run, and nothing is divided by zero.
    const int steps = std::max(std::abs(toColumn - fromColumn), std::abs(toRow - fromRow));
    for (int i = 1; i <= steps; ++i)
        sendBytes(SgrReport(button + kMotion, fromColumn + (toColumn - fromColumn) * i / steps,
                            fromRow + (toRow - fromRow) * i / steps, 'M'));
    sendBytes(SgrReport(button, toColumn, toRow, 'm'));
}

void TmuxSession::wheel(int column, int row, bool down) {
    constexpr int kWheelUp = 64, kWheelDown = 65;
    sendBytes(SgrReport(down ? kWheelDown : kWheelUp, column, row, 'M'));
}

bool TmuxSession::bellRang(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (paneFormat("#{window_bell_flag}") != "1") {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // tmux keeps the flag of a window until the window is made current anew.
    if (!spareWindow_) tmux({"new-window", "-d", "-t", ":9", "sleep 3600"});
    spareWindow_ = true;
    // Switching away and back clears the flag, so the next call reports a new bell only. Window 0
    // must come last, since the other methods read and write the current window.
    tmux({"select-window", "-t", ":9"});
    tmux({"select-window", "-t", ":0"});
    return true;
}

bool HasOpen(int pid, const std::filesystem::path& path) {
    std::error_code error;
    // The links in /proc name the resolved file, so the path is resolved too. canonical throws if
    // the path does not exist.
    const std::filesystem::path target = std::filesystem::canonical(path);
    for (const auto& fd :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (std::filesystem::read_symlink(fd.path(), error) == target) return true;
    return false;
}

std::string WhyOthersCannotReach(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path way;
    // Walks down from the root: for /a/b it tests /, /a and /a/b and names the first that lacks
    // the execute bit for others. An empty result means that none does.
    for (const fs::path& part : fs::absolute(path)) {
        way /= part;
        if ((fs::status(way).permissions() & fs::perms::others_exec) == fs::perms::none)
            return way.string() + (fs::is_directory(way) ? " does not let other users in"
                                                         : " may not be run by other users");
    }
    return {};
}

// Builds the start of a command line: the words after it become "$0" and "$@". The bind mount is
// seen only in the new mount namespace and must come before setpriv gives up the rights to mount;
// --init-groups then takes the groups from groupFile.
std::string AsOtherUser(uid_t user, const std::filesystem::path& groupFile) {
    return "unshare --mount --propagation private sh -c 'mount --bind " + groupFile.string() +
           " /etc/group && exec setpriv --reuid=" + std::to_string(user) +
           " --regid=" + std::to_string(user) + " --init-groups -- \"$0\" \"$@\"'";
}

ProgramForOtherUsers::ProgramForOtherUsers() {
    namespace fs = std::filesystem;
    constexpr fs::perms kEveryone = fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec;
    fs::permissions(dir_.path(), kEveryone);
    fs::copy_file(KEYEDIT_BINARY, path());
    fs::permissions(path(), kEveryone);
}

void CopyDemoInstallation(const std::filesystem::path& to) {
    const std::filesystem::path demo = KEYEDIT_DEMO_DIR;
    // Existing files are not overwritten: copy throws if one of the plain files is already in the
    // target.
    for (const char* entry : {"MORV.CFG", "LANGUAGE", "LOGO", "MACROS"})
        std::filesystem::copy(demo / entry, to / entry, std::filesystem::copy_options::recursive);
}

// Splits the row into UTF-8 characters by their lead bytes and takes each as one column, so "a─b"
// has 3 cells from 5 bytes. Columns past the trimmed end read as blanks; from starts at 1.
std::string TmuxSession::columns(int row, int from, int to) {
    const std::string line = rowText(row);
    std::vector<std::string> cells;
    for (size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        cells.push_back(line.substr(at, length));
        at += length;
    }
    std::string text;
    for (int column = from; column <= to; ++column)
        text +=
            column <= static_cast<int>(cells.size()) ? cells[static_cast<size_t>(column - 1)] : " ";
    return text;
}

// The width compared is the text's size in bytes, so the text has to be ASCII. Returns the topmost
// match in rows 1 to 25, or 0.
int TmuxSession::rowWith(const std::string& text, int fromColumn) {
    for (int row = 1; row <= 25; ++row)
        if (columns(row, fromColumn, fromColumn + static_cast<int>(text.size()) - 1) == text)
            return row;
    return 0;
}

std::map<std::string, std::string> DirectoryContents(const std::filesystem::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// An empty report means that both sides hold the same names with the same bytes.
std::string DifferingFiles(const std::map<std::string, std::string>& actual,
                           const std::map<std::string, std::string>& expected) {
    std::string report;
    for (const auto& [name, bytes] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end())
            report += name + ": missing\n";
        else if (found->second != bytes)
            report += name + ": changed\n";
    }
    for (const auto& entry : actual)
        if (!expected.count(entry.first)) report += entry.first + ": added\n";
    return report;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// That nothing happens cannot be waited for, so a known reaction is provoked after the input: once
// shown appears, the input before it has been handled. Hence shown must not be on the screen
// beforehand, and close has to bring back the earlier picture exactly.
bool InputChangesNothing(TmuxSession& session, const std::function<void()>& input,
                         const std::vector<std::string>& open, const std::string& shown,
                         const std::vector<std::string>& close) {
    const std::string before = session.screenText();
    EXPECT_EQ(before.find(shown), std::string::npos) << shown << " is shown already:\n" << before;
    input();
    session.sendKeys(open);
    if (!session.waitFor(shown)) {
        ADD_FAILURE() << shown << " never came: the input before it did something\n"
                      << session.screenText();
        return false;
    }
    session.sendKeys(close);
    return Eventually([&] { return session.screenText() == before; });
}

std::string TmuxSession::paneFormat(const std::string& format) {
    std::string text = tmux({"display-message", "-p", format});
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

DemoSession::DemoSession() {
    CopyDemoInstallation(dir_.path());
    // Read before the program starts, so that it holds the files as they were copied.
    original_ = DirectoryContents(language());
    session_ = startAnotherUser();
}

std::unique_ptr<TmuxSession> DemoSession::startAnotherUser() const {
    SessionOptions options;
    options.environment = {"KELVOR=" + dir_.path().string() + "/"};
    return std::make_unique<TmuxSession>(options);
}

// Expects the selection on firstRow and moves down by the difference: a match in row 9 with
// firstRow 6 takes three Downs. A failed ASSERT leaves only this function; the caller goes on.
void PickListLine(TmuxSession& session, const std::string& text, int column, int firstRow) {
    ASSERT_TRUE(Eventually([&] { return session.rowWith(text, column) >= firstRow; }))
        << text << "\n"
        << session.screenText();
    const int row = session.rowWith(text, column);
    for (int i = firstRow; i < row; ++i) session.sendKeys({"Down"});
    session.sendKeys({"Enter"});
}

void ChooseKeyFile(TmuxSession& session, const std::string& name) {
    constexpr int kFileListRow1 = 6, kFileListColumn = 32;
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("<Type a name>")) << session.screenText();
    // The blank after the name keeps a longer name with the same beginning from matching.
    PickListLine(session, name + " ", kFileListColumn, kFileListRow1);
    ASSERT_TRUE(session.waitFor("Key file [" + name)) << session.screenText();
}

void LeaveKeyedit(TmuxSession& session) { session.sendKeys({"F7"}); }

void DemoSession::pickListLine(const std::string& text, int column, int firstRow) {
    PickListLine(*session_, text, column, firstRow);
}

}  // namespace e2e
