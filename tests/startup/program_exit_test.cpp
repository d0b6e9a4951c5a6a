// The real program's early exits: one console line, exit code 1, and never a full screen.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Runs the program with exactly the given environment, stdin from /dev/null and stdout and
// stderr into pipes; killed if it has not ended within ten seconds.
Outcome RunProgram(const std::vector<std::string>& environment) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) ADD_FAILURE() << "pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);

    std::vector<char*> argv{const_cast<char*>(KEYEDIT_BINARY), nullptr};
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KEYEDIT_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    Outcome outcome;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << KEYEDIT_BINARY;
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0) close(p.fd);
    if (open > 0) {
        kill(pid, SIGKILL);
        ADD_FAILURE() << "the program did not end";
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

// TERM is set so that a full-screen start would show as escape sequences in the output.
const std::string kTerm = "TERM=xterm";

TEST(ProgramExit, WithoutKelvorTheOnlyOutputIsTheRequestForIt) {
    for (const std::vector<std::string>& env :
         {std::vector<std::string>{kTerm}, std::vector<std::string>{kTerm, "KELVOR="}}) {
        const Outcome o = RunProgram(env);
        EXPECT_EQ(o.out, "SET KELVOR= !?\n");
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.exitCode, 1);
    }
}

TEST(ProgramExit, NamesTheFirstMissingDirectorySetting) {
    struct Case {
        std::string config;
        std::string message;
    };
    const Case cases[] = {
        {"PATHLANGUAGE=LANG\r\nPATHMACROS=MAC\r\n", "PATHLOGO in morv.cfg ?\n"},
        {"PATHLANGUAGE=LANG\r\n", "PATHMACROS in morv.cfg ?\n"},
        {"DoNet=TRUE\r\n", "PATHLANGUAGE in morv.cfg ?\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir / "MORV.CFG", c.config);
        const Outcome o = RunProgram({kTerm, "KELVOR=" + dir.path().string()});
        EXPECT_EQ(o.out, c.message);
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.exitCode, 1);
    }
}

}  // namespace

namespace {

// A complete installation but no terminal: one clear line on stderr, a non-zero exit, no hang,
// and nothing of a full screen on stdout.
TEST(ProgramExit, WithoutATerminalItSaysSoAndEnds) {
    TempDir dir;
    WriteFile(dir / "MORV.CFG", "PATHLANGUAGE=LANG\r\nPATHMACROS=MAC\r\nPATHLOGO=LOGO\r\n");
    for (const char* d : {"LANG", "MAC", "LOGO"}) WriteFile(dir / d / ".keep", "");
    const Outcome o = RunProgram({kTerm, "KELVOR=" + dir.path().string()});
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "keyedit: error 25: keyedit needs a terminal: its input and output must not "
                     "be redirected\n");
    EXPECT_EQ(o.exitCode, 2);
}

}  // namespace
