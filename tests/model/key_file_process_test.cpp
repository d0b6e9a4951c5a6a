// Rewrites under a kill and by two processes at once. The forked children only call the model
// and then _exit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/key_file.h"
#include "support/test_support.h"

namespace model {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr int kChildFailed = 250;  // exit code of a child whose rewrite ended by the fatal path

// Forks a child that runs body and exits with its result.
template <typename Body>
pid_t Spawn(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = kChildFailed;
        try {
            code = body();
        } catch (...) {}
        ::_exit(code);
    }
    return pid;
}

// Waits for a child at most `limit`; a child still running then is killed. The wait status.
int WaitBounded(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "child " << pid << " did not end in time";
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

std::string Dos(const std::string& line, int times) {
    std::string text;
    text.reserve((line.size() + 2) * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) text += line + "\r\n";
    return text;
}

class KeyFileProcesses : public ::testing::Test {
protected:
    KeyFileProcesses() { paths = PathsOf(dir.dos(), "BIG"); }
    fs::path keyFile() const { return dir / "BIG.KEY"; }

    testsupport::TempDir dir;
    KeyFilePaths paths;
};

TEST_F(KeyFileProcesses, AKilledRewriteLeavesTheOldOrTheNewContents) {
    constexpr int kLines = 20000, kKills = 30;
    const std::string lineA =
        EntryLine('C', kSeparator, "01", "AAAAAAAA", "LOGOA", "contents A", "a");
    const std::string lineB =
        EntryLine('C', kFirstMark, "02", "BBBBBBBB", "LOGOB", "contents B", "b");
    const std::string contentsA = Dos(lineA, kLines), contentsB = Dos(lineB, kLines);
    WriteFile(keyFile(), contentsA);
    // Every rewrite turns A into B and B into A.
    const auto flip = [&](const std::string& line, LineWriter& out) {
        out.writeLine(line == lineA ? lineB : lineA);
    };

    // The kills fall anywhere in the first few rewrites of each child.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RewriteKeyFile(paths, flip));
    ASSERT_TRUE(RewriteKeyFile(paths, flip));
    const auto rewriteTime = (std::chrono::steady_clock::now() - start) / 2;
    ASSERT_EQ(ReadFile(keyFile()), contentsA);

    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delayUs(
        0, 4 * std::chrono::duration_cast<std::chrono::microseconds>(rewriteTime).count());

    // A kill that leaves "$TMP$.KEY" behind fell between its creation and the rename: the
    // moment at which a delete-then-rename would have left no key file.
    int seenA = 0, seenB = 0, killedMidRewrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = Spawn([&] {
            for (;;) RewriteKeyFile(paths, flip);
            return 0;
        });
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        const int status = WaitBounded(child, std::chrono::seconds(30));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        ASSERT_TRUE(fs::is_regular_file(keyFile())) << "kill " << kill << ": no key file";
        const std::string contents = ReadFile(keyFile());
        ASSERT_TRUE(contents == contentsA || contents == contentsB)
            << "kill " << kill << ": " << contents.size() << " bytes";
        (contents == contentsA ? seenA : seenB)++;
        if (fs::exists(dir / "$TMP$.KEY")) ++killedMidRewrite;
    }
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);
    EXPECT_GT(killedMidRewrite, 0);

    // A temporary file left by a kill does not hinder the next rewrite, which removes it.
    const std::string before = ReadFile(keyFile());
    ASSERT_TRUE(RewriteKeyFile(paths, flip));
    EXPECT_EQ(ReadFile(keyFile()), before == contentsA ? contentsB : contentsA);
    EXPECT_FALSE(fs::exists(dir / "$TMP$.KEY"));
}

TEST_F(KeyFileProcesses, TwoProcessesRewritingAtOnceLoseAndInterleaveNoLine) {
    constexpr int kAttempts = 30, kInitialLines = 3000;
    const std::string initial = EntryLine('C', kSeparator, "01", "initial", "", "", "");
    WriteFile(keyFile(), Dos(initial, kInitialLines));
    // Each appends its tag and the number of its rewrites so far, plus one, pausing briefly
    // between rewrites as a user would; the exit code is the number of rewrites that took place.
    const auto appender = [&](const std::string& tag) {
        return [&paths = paths, tag] {
            int done = 0;
            for (int i = 0; i < kAttempts; ++i) {
                const std::string line =
                    EntryLine('M', kSeparator, "", tag, "", std::to_string(done + 1), "");
                if (RewriteKeyFile(
                        paths, [](const std::string& old, LineWriter& out) { out.writeLine(old); },
                        [&](LineWriter& out) { out.writeLine(line); }))
                    ++done;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return done;
        };
    };
    const pid_t p = Spawn(appender("P"));
    const pid_t q = Spawn(appender("Q"));
    ASSERT_GT(p, 0);
    ASSERT_GT(q, 0);
    const int statusP = WaitBounded(p, std::chrono::seconds(120));
    const int statusQ = WaitBounded(q, std::chrono::seconds(120));
    ASSERT_TRUE(WIFEXITED(statusP) && WIFEXITED(statusQ));
    const int doneP = WEXITSTATUS(statusP), doneQ = WEXITSTATUS(statusQ);
    // Each waited for the other's rewrites, and none took so long that a wait ran out.
    EXPECT_EQ(doneP, kAttempts);
    EXPECT_EQ(doneQ, kAttempts);

    // Every line whole, the initial lines first, then each process's lines numbered 1, 2, ... in
    // order: a lost line or one of a rewrite that did not take place breaks the numbering.
    std::vector<std::string> lines;
    ScanKeyFile(paths.keyFile, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    ASSERT_EQ(lines.size(), static_cast<size_t>(kInitialLines + doneP + doneQ));
    EXPECT_EQ(ReadFile(keyFile()).size(), lines.size() * (kKeyLineLength + 2));
    int nextP = 1, nextQ = 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i < kInitialLines) {
            ASSERT_EQ(lines[i], initial) << "line " << i + 1;
            continue;
        }
        const std::string tag = FreeField(lines[i]).substr(0, 1);
        ASSERT_TRUE(tag == "P" || tag == "Q") << "line " << i + 1;
        int& next = tag == "P" ? nextP : nextQ;
        ASSERT_EQ(lines[i], EntryLine('M', kSeparator, "", tag, "", std::to_string(next), ""))
            << "line " << i + 1;
        ++next;
    }
    EXPECT_EQ(nextP - 1, doneP);
    EXPECT_EQ(nextQ - 1, doneQ);
    // The two really ran at the same time: their lines alternate more than once.
    int switches = 0;
    for (size_t i = kInitialLines + 1; i < lines.size(); ++i)
        if (lines[i][5] != lines[i - 1][5]) ++switches;
    EXPECT_GE(switches, 2);
    EXPECT_FALSE(fs::exists(dir / "$TMP$.KEY"));
}

}  // namespace
}  // namespace model
