/*
 * Gives the tests scratch directories, byte-exact files and a way to run a program and collect
 * what it prints. Files are written and read in binary mode, so CR LF and control bytes survive.
 * RunProcess spawns the child, drains both of its pipes in one poll loop until end of file or the
 * deadline, and only then reaps it. WriteFile and ReadFile throw on trouble, while RunProcess
 * records a test failure.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // string, and path_ is taken from it only after the call.
    std::string tmpl = (std::filesystem::temp_directory_path() / "keyedit-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::dos() const { return path_.string() + "\\"; }

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string MessageFile(const std::map<int, std::string>& texts, char terminator) {
    // The map is sorted, so its last key is the highest message number. An empty map still needs
    // one record to hold the terminator byte.
    const int count = texts.empty() ? 1 : texts.rbegin()->first;
    std::string bytes(static_cast<size_t>(count) * 62, ' ');
    bytes[0] = terminator;
    for (const auto& [number, text] : texts) {
        // Message 2 starts at (2 - 1) * 62 + 1 = 63. A text of up to 60 characters leaves room for
        // its terminator within the record.
        const size_t at = static_cast<size_t>(number - 1) * 62 + 1;
        bytes.replace(at, text.size(), text);
        bytes[at + text.size()] = terminator;
    }
    return bytes;
}

// Runs the program with exactly the given environment, stdin from /dev/null and stdout and
// stderr into pipes; killed if it has not ended within ten seconds.
ProcessOutcome RunProcess(const std::string& binary, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) ADD_FAILURE() << "pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);

    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write ends, or the reads below would never see end of file
    // after the child has gone.
    close(outPipe[1]);
    close(errPipe[1]);
    ProcessOutcome outcome;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << binary;
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        // Waiting at most 100 ms lets the deadline be checked even when the child prints nothing.
        if (poll(fds, 2, 100) <= 0) continue;
        // Both pipes are drained in turn, so a child that fills one of them does not block while
        // the other is being waited on.
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                // poll ignores a negative descriptor, so a finished pipe no longer wakes the loop.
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
    // A child ended by a signal, the SIGKILL above included, keeps the exit code -1.
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

}  // namespace testsupport
