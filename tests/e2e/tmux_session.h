#pragma once
// The real program in a private tmux server, for end-to-end tests. The program runs under a
// small shell that, once it has ended, prints "[exit N]" (N: its exit code, or 128 + signal)
// and the terminal's modes, and then waits, so that a test can look at how it left things.
#include <chrono>
#include <string>
#include <vector>

namespace e2e {

struct SessionOptions {
    std::vector<std::string> environment;  // NAME=value, on top of TERM and LANG
    std::vector<std::string> arguments;
    std::string term = "xterm-256color";
    int width = 80, height = 25;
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
    void resize(int width, int height);
    // Sends a signal to the program itself (not to the shell around it).
    void signal(int signalNumber);

    // Polls the pane until it shows the text; false after the timeout.
    bool waitFor(const std::string& text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The exit code the shell reported, or -1 if the program has not ended within the timeout.
    int waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::string screenText();   // the pane's rows, each followed by a line end
    std::string screenWithColours();  // the same with the escape sequences of the colours
    std::string rowText(int row);  // 1-based, trailing blanks removed
    // A tmux format of the pane ("#{alternate_on}").
    std::string paneFormat(const std::string& format);

private:
    std::string tmux(const std::vector<std::string>& arguments);
    int programPid();

    std::string socket_;
};

}  // namespace e2e
