// Every tool's errors about its files, as the user meets them: the program's name, the file and
// the system's reason on the standard error, and the exit status 2 that each man page gives for
// a file that cannot be read or written. The file that cannot be read belongs to another user:
// run as root, the tools run as nobody.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct FileErrorCase {
    std::string name;
    std::vector<std::string> arguments;  // the tool first; IN and OUT stand for the two files
    std::string in, out;                 // what IN and OUT name in the test's directory
    std::string failing;                 // the file named in the error: "in" or "out"
    std::string verb, reason;            // "cannot read" or "cannot write"; the system's words
};

std::vector<FileErrorCase> Cases() {
    const std::vector<std::vector<std::string>> readers = {{"msgc", "compile", "IN", "OUT"},
                                                           {"msgc", "decompile", "IN", "OUT"},
                                                           {"hlpc", "compile", "IN", "OUT"},
                                                           {"hlpc", "decompile", "IN", "OUT"},
                                                           {"scrview", "IN"},
                                                           {"keycheck", "IN"},
                                                           {"keycat", "IN"}};
    struct Problem {
        const char* name;
        const char* file;
        const char* reason;
    };
    const std::vector<Problem> inputs = {{"Missing", "missing.txt", "No such file or directory"},
                                         {"Unreadable", "secret.txt", "Permission denied"},
                                         {"Directory", "folder", "Is a directory"}};
    std::vector<FileErrorCase> cases;
    for (const std::vector<std::string>& arguments : readers)
        for (const Problem& problem : inputs)
            cases.push_back(
                {arguments[0] + (arguments.size() > 2 ? arguments[1] : "") + problem.name,
                 arguments, problem.file, "out.bin", "in", "cannot read", problem.reason});
    for (const std::string tool : {"msgc", "hlpc"}) {
        cases.push_back({tool + "OutputIsADirectory",
                         {tool, "compile", "IN", "OUT"},
                         tool + ".txt",
                         "folder",
                         "out",
                         "cannot write",
                         "Is a directory"});
        cases.push_back({tool + "OutputInAMissingDirectory",
                         {tool, "compile", "IN", "OUT"},
                         tool + ".txt",
                         "nowhere/out.bin",
                         "out",
                         "cannot write",
                         "No such file or directory"});
    }
    return cases;
}

class FileErrors : public ::testing::TestWithParam<FileErrorCase> {};

TEST_P(FileErrors, NameTheProgramTheFileAndTheReason) {
    const FileErrorCase& c = GetParam();
    testsupport::TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    fs::create_directory(dir / "folder");
    testsupport::WriteFile(dir / "msgc.txt", "terminator 0\n0001 |One|\n");
    testsupport::WriteFile(dir / "hlpc.txt", "topic K.1\n|One|\nend\n");
    testsupport::WriteFile(dir / "secret.txt", "terminator 0\n");
    const bool root = geteuid() == 0;
    // Root reads every file; the owner himself is kept out by the mode alone.
    ::chmod((dir / "secret.txt").c_str(), root ? 0600 : 0000);

    std::vector<std::string> arguments;
    std::string binary = std::string(KEYEDIT_TOOLS_DIR) + "/" + c.arguments[0];
    if (root) {
        arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", binary};
        binary = "/usr/bin/setpriv";
    }
    const std::string in = (dir / c.in).string(), out = (dir / c.out).string();
    for (size_t i = 1; i < c.arguments.size(); ++i)
        arguments.push_back(c.arguments[i] == "IN"    ? in
                            : c.arguments[i] == "OUT" ? out
                                                      : c.arguments[i]);
    const testsupport::ProcessOutcome o = testsupport::RunProcess(binary, arguments, {});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err, c.arguments[0] + ": " + c.verb + " " + (c.failing == "in" ? in : out) + ": " +
                         c.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, FileErrors, ::testing::ValuesIn(Cases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
