#pragma once
// The real program in a private tmux server, for end-to-end tests. The program runs under a
// small shell that, once it has ended, prints "[exit N]" (N: its exit code, or 128 + signal)
// and the terminal's modes, and then waits, so that a test can look at how it left things.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace e2e {

struct SessionOptions {
    std::vector<std::string> environment;  // NAME=value, on top of TERM and LANG
    std::vector<std::string> arguments;
    std::vector<std::string> launcher;     // a program (and its options) that runs keyedit
    std::string program = KEYEDIT_BINARY;  // another build of keyedit, to compare with
    std::string term = "xterm-256color";
    int width = 80, height = 25;
    // Shell text put before the whole command: a limit ("ulimit -f 4;") or a command that runs
    // it as another user ("setpriv --reuid=2 ...").
    std::string shellPrefix;
};

class TmuxSession {
public:
    explicit TmuxSession(const SessionOptions& options);
    ~TmuxSession();  // kills the server and everything in it
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names ("Escape", "F1", "S-F1", "Enter", "Up", "M-1") or literal text.
    void sendKeys(const std::vector<std::string>& keys);
    void sendText(const std::string& literal);
    // A mouse button pressed and released at a cell (1-based), as the terminal reports it in
    // SGR mode (button 0 left, 1 middle, 2 right). tmux hands such bytes to the pane as they
    // are; the program sees them only while it has mouse reporting on.
    void click(int column, int row, int button = 0);
    // A button pressed, or released, at a cell: for input between the two.
    void press(int column, int row, int button = 0);
    void release(int column, int row, int button = 0);
    // The same press and release in one write, so that they reach the program in one read.
    void clickAtOnce(int column, int row, int button = 0);
    // Literal text and a left click right behind it, all in one write.
    void typeAndClickAtOnce(const std::string& literal, int column, int row);
    // A button pressed at one cell, moved cell by cell (the motion reports of a held button)
    // and released at another.
    void drag(int fromColumn, int fromRow, int toColumn, int toRow, int button = 0);
    // One step of the wheel at a cell (a press of button 4 or 5, which has no release).
    void wheel(int column, int row, bool down);
    void resize(int width, int height);
    // Sends a signal to the program itself (not to the shell around it).
    void signal(int signalNumber);
    // The program's process id (the shell's child), 0 when it has none.
    int programPid();

    // Polls the pane until it shows the text; false after the timeout.
    bool waitFor(const std::string& text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The exit code the shell reported, or -1 if the program has not ended within the timeout.
    int waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::string screenText();         // the pane's rows, each followed by a line end
    std::string screenWithColours();  // the same with the escape sequences of the colours
    std::string rowText(int row);     // 1-based, trailing blanks removed
    // The cells of columns from..to (1-based) of a row, as UTF-8 text.
    std::string columns(int row, int from, int to);
    // The first row whose cells from the column on begin with the text; 0 when none does.
    int rowWith(const std::string& text, int fromColumn);
    // A tmux format of the pane ("#{alternate_on}").
    std::string paneFormat(const std::string& format);
    // Whether the program rang the terminal's bell (the alarm) since the last call; waits up to
    // the timeout for it. The bell is forgotten afterwards, so each call sees only new bells.
    bool bellRang(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    void sendBytes(const std::string& bytes);  // to the pane as they are
    std::string tmux(const std::vector<std::string>& arguments);

    testsupport::TempDir socketDir_;  // before socket_: it names a file in it
    std::string socket_;
    bool spareWindow_ = false;  // a second window, to clear the bell flag by switching
};

// Why users other than its owner cannot reach a file or directory: the first directory on its
// way that does not let them in, or the file itself when they may not run it; empty when they
// can.
std::string WhyOthersCannotReach(const std::filesystem::path& path);

// The shell prefix that runs a program as the user (its own group, and the groups a group file
// gives it, which the system's lookups then see too: the file is bound over /etc/group in a
// mount namespace of the program's own).
std::string AsOtherUser(uid_t user, const std::filesystem::path& groupFile);

// keyedit copied where other users may run it, for a test that starts it as one of them: the
// build may lie where only its owner may enter (a checkout in a home directory of mode 0700).
class ProgramForOtherUsers {
public:
    ProgramForOtherUsers();
    std::string path() const { return (dir_ / "keyedit").string(); }
    // Empty when other users may run the copy, else why they cannot (for the test to say so).
    std::string unreachable() const { return WhyOthersCannotReach(path()); }

private:
    testsupport::TempDir dir_;
};

// Copies the generated demo installation (configuration, language, logo and macros
// directories) into a directory, for a test that changes its files.
void CopyDemoInstallation(const std::filesystem::path& to);
// Every file of a directory (not its subdirectories) by name, with its bytes.
std::map<std::string, std::string> DirectoryContents(const std::filesystem::path& directory);
// The names of the files that differ between two such listings (missing, added or changed),
// one a line; empty when they are the same.
std::string DifferingFiles(const std::map<std::string, std::string>& actual,
                           const std::map<std::string, std::string>& expected);
// The process ids of a process's children; none once it has ended.
std::vector<int> ChildrenOf(int pid);
// Whether a process has ended: it is gone, or a zombie that only waits for its parent.
bool HasEnded(int pid);
// Whether a process holds the file or directory open.
bool HasOpen(int pid, const std::filesystem::path& path);
// Polls until the condition holds; false after the timeout.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Input that must change nothing (keys, clicks), then a round trip whose effect shows: the keys
// `open` bring up the text `shown` (absent before), the keys `close` take it away. The program
// reads its input in order, so once `shown` appears everything before it was read. True when
// the screen is then what it was before the input.
bool InputChangesNothing(TmuxSession& session, const std::function<void()>& input,
                         const std::vector<std::string>& open, const std::string& shown,
                         const std::vector<std::string>& close);

// Moves the bar down to the list line showing the text at the column (lines counted from
// firstRow, the row of the list's first line) and presses Enter.
void PickListLine(TmuxSession& session, const std::string& text, int column, int firstRow);
// Main menu item 1 and the key file list's line of the name; the main menu then shows it chosen.
void ChooseKeyFile(TmuxSession& session, const std::string& name);

// The main menu's last item, Leave keyedit, chosen by its key.
void LeaveKeyedit(TmuxSession& session);

// A copy of the demo installation in a temporary directory with keyedit started on it; what the
// language directory held at the start is kept for comparisons.
class DemoSession {
public:
    DemoSession();
    TmuxSession& session() { return *session_; }
    std::filesystem::path language() const { return dir_ / "LANGUAGE"; }
    std::map<std::string, std::string> files() const { return DirectoryContents(language()); }
    const std::map<std::string, std::string>& originalFiles() const { return original_; }
    // A file of the language directory as it was at the start.
    const std::string& originalFile(const std::string& name) const { return original_.at(name); }
    // Moves the bar down to the list line showing the text at the column (lines counted from
    // firstRow, the row of the list's first line) and presses Enter.
    void pickListLine(const std::string& text, int column, int firstRow);
    // A second keyedit started on the same installation: another user of the same files.
    std::unique_ptr<TmuxSession> startAnotherUser() const;

private:
    testsupport::TempDir dir_;
    std::map<std::string, std::string> original_;

protected:
    std::unique_ptr<TmuxSession> session_;  // last: the program ends before its files go
};

}  // namespace e2e
