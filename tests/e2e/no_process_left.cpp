// No end-to-end test leaves a process behind. The test process takes in every orphan among its
// descendants (a tmux server, a detached GNU screen: daemons that leave their parent), and when
// its tests are done it waits for them to end; any still running then is a fault of the test,
// and is killed.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace {

// The children that still run, after the ended ones are waited for.
std::vector<int> RunningChildren() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {}
    return e2e::ChildrenOf(getpid());
}

std::string CommandLine(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    std::string text;
    std::getline(in, text);
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

class NoProcessLeft : public testing::Environment {
public:
    void SetUp() override { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    void TearDown() override {
        // A server told to end takes a moment to do so.
        if (e2e::Eventually([] { return RunningChildren().empty(); }, std::chrono::seconds(10)))
            return;
        // A killed process's own children come here in their turn.
        for (std::vector<int> left; !(left = RunningChildren()).empty();)
            for (const int pid : left) {
                ADD_FAILURE() << "left running: " << pid << " " << CommandLine(pid);
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
    }
};

[[maybe_unused]] const testing::Environment* const kNoProcessLeft =
    testing::AddGlobalTestEnvironment(new NoProcessLeft);

}  // namespace
