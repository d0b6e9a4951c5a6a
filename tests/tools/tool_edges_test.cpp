// Every program at the edges of its files, as the user meets them: a read that fails with EIO, a
// full output, an output that is the input (the same name twice, a link, another name of the
// file), a file of another kind, a FIFO, a sparse file of gigabytes under an address-space limit,
// and names that hold control characters. Each run is checked for its exit status, its one line
// on the standard error, and every byte of every file of its directory but the output it makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/key_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kTools = KEYEDIT_TOOLS_DIR;

// Reading a process's own memory at offset 0, where nothing is mapped, fails with EIO: a real
// read error of the system, without a damaged disk. The name is a regular file.
const std::string kEio = "/proc/self/mem";

struct EdgeCase {
    std::string name;
    // A shell command; T stands for the tools' directory, D for the test's directory (both
    // quoted), each as {T} and {D}.
    std::string command;
    int exitCode;
    std::string err;     // the standard error, {D} for the directory as it stands
    std::string output;  // the one file of D the run may make or change ("" none)
};

std::string Substituted(std::string text, const std::string& tools, const std::string& dir) {
    for (const auto& [mark, value] : {std::pair{std::string("{T}"), tools}, {"{D}", dir}})
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), value);
    return text;
}

std::vector<EdgeCase> Cases() {
    std::vector<EdgeCase> cases;
    const auto add = [&](EdgeCase c) { cases.push_back(std::move(c)); };
    const std::string full = ": cannot write <stdout>: No space left on device\n";

    // A read error: one line and exit 2, never a crash.
    for (const char* tool : {"keycheck", "keycat", "scrview"})
        add({std::string(tool) + "ReadError", std::string("{T}/") + tool + " " + kEio, 2,
             std::string(tool) + ": cannot read " + kEio + ": Input/output error\n", ""});
    for (const char* tool : {"msgc", "hlpc"})
        for (const char* way : {"compile", "decompile"})
            add({std::string(tool) + way + "ReadError",
                 std::string("{T}/") + tool + " " + way + " " + kEio + " {D}/out", 2,
                 std::string(tool) + ": cannot read " + kEio + ": Input/output error\n", ""});
    // ... also deep in the installation's configuration file.
    for (const char* tool : {"keycheck", "keycat"})
        add({std::string(tool) + "ConfigurationReadError",
             "ln -s " + kEio + " {D}/inst/MORV.CFG && {T}/" + tool + " -i {D}/inst {D}/K.KEY", 2,
             std::string(tool) + ": cannot read {D}/inst/MORV.CFG: Input/output error\n",
             "inst/MORV.CFG"});

    // A full output: every program, every way it writes to the standard output.
    const std::vector<std::pair<std::string, std::string>> writers = {
        {"keycheckFindings", "keycheck {D}/BAD.KEY"},
        {"keycheckJson", "keycheck --json {D}/K.KEY"},
        {"keycat", "keycat {D}/K.KEY"},
        {"scrview", "scrview {D}/D.SCR"},
        {"scrviewHtml", "scrview --html {D}/D.SCR"},
        {"msgcCompile", "msgc compile {D}/msg.txt -"},
        {"msgcDecompile", "msgc decompile {D}/X.MSG -"},
        {"hlpcCompile", "hlpc compile {D}/hlp.txt -"},
        {"hlpcDecompile", "hlpc decompile {D}/X.HLP -"}};
    for (const auto& [name, command] : writers)
        add({name + "FullOutput", "{T}/" + command + " >/dev/full", 2,
             command.substr(0, command.find(' ')) + full, ""});
    for (const char* tool : {"keycheck", "keycat", "scrview", "msgc", "hlpc"})
        for (const char* option : {"--help", "--version"})
            add({std::string(tool) + (option[2] == 'h' ? "Help" : "Version") + "FullOutput",
                 std::string("{T}/") + tool + " " + option + " >/dev/full", 2, tool + full, ""});
    for (const char* option : {"--help", "--version"})
        add({std::string("keyedit") + (option[2] == 'h' ? "Help" : "Version") + "FullOutput",
             std::string("'") + KEYEDIT_BINARY + "' " + option + " >/dev/full", 2, "keyedit" + full,
             ""});

    // A write that fails (past the file size limit): the output keeps what it held, and nothing
    // is left beside it.
    for (const std::string way : {"compile {D}/big.txt", "decompile {D}/BIG.MSG"}) {
        const std::string name = way[0] == 'c' ? "Compile" : "Decompile";
        add({"msgc" + name + "WriteFails", "ulimit -f 1 && {T}/msgc " + way + " {D}/X.MSG", 2,
             "msgc: cannot write {D}/X.MSG: File too large\n", ""});
    }
    add({"scrviewWriteFails", "ulimit -f 1 && {T}/scrview {D}/D.SCR > {D}/shown.txt", 2,
         "scrview: cannot write <stdout>: File too large\n", "shown.txt"});

    // An output that is the input: refused before anything is written.
    const std::vector<std::vector<std::string>> compilers = {{"msgc", "compile", "msg.txt"},
                                                             {"msgc", "decompile", "X.MSG"},
                                                             {"hlpc", "compile", "hlp.txt"},
                                                             {"hlpc", "decompile", "X.HLP"}};
    for (const std::vector<std::string>& c : compilers) {
        const std::string run = "{T}/" + c[0] + " " + c[1] + " {D}/" + c[2] + " ";
        const std::string refused =
            " is the input {D}/" + c[2] + "; the output must be another file\n";
        add({c[0] + c[1] + "SameNameTwice", run + "{D}/" + c[2], 2,
             c[0] + ": {D}/" + c[2] + refused, ""});
        add({c[0] + c[1] + "ThroughALink", "ln -s " + c[2] + " {D}/link && " + run + "{D}/link", 2,
             c[0] + ": {D}/link" + refused, "link"});
        add({c[0] + c[1] + "AnotherName", "ln {D}/" + c[2] + " {D}/other && " + run + "{D}/other",
             2, c[0] + ": {D}/other" + refused, "other"});
        // A link planted at the output is replaced, never written through.
        add({c[0] + c[1] + "PlantedLink",
             "ln -s precious {D}/planted && " + run + "{D}/planted && test ! -L {D}/planted", 0, "",
             "planted"});
    }

    // The standard input redirected from the file that is the output.
    add({"msgcStandardInputIsTheOutput", "{T}/msgc compile - {D}/msg.txt < {D}/msg.txt", 2,
         "msgc: {D}/msg.txt is the input <stdin>; the output must be another file\n", ""});

    // A file that no message file source gives.
    const std::string notWhole =
        " bytes are no whole number of records of 62 bytes: no message file";
    const std::string noSource = " holds what a message file of msgc never holds";
    const std::vector<std::vector<std::string>> foreign = {
        {"NotWholeRecords", "odd.MSG", "3969" + notWhole},
        {"EmptyRecordsAtTheEnd", "zeros.MSG",
         "no source gives this file of 3968 bytes: record 2" + noSource},
        {"RandomBytes", "random.MSG", "100" + notWhole},
        {"BytesNoSourceShows", "junk.MSG",
         "no source gives this file of 124 bytes: record 1" + noSource}};
    for (const std::vector<std::string>& f : foreign)
        add({"msgcDecompile" + f[0], "{T}/msgc decompile {D}/" + f[1] + " {D}/out", 1,
             "msgc: {D}/" + f[1] + ": " + f[2] + "\n", ""});

    // A FIFO at each input: refused at once, never waited on.
    const std::vector<std::pair<std::string, std::string>> readers = {
        {"keycheck", "keycheck {D}/fifo"},
        {"keycat", "keycat {D}/fifo"},
        {"scrview", "scrview {D}/fifo"},
        {"msgcCompile", "msgc compile {D}/fifo {D}/out"},
        {"msgcDecompile", "msgc decompile {D}/fifo {D}/out"},
        {"hlpcCompile", "hlpc compile {D}/fifo {D}/out"},
        {"hlpcDecompile", "hlpc decompile {D}/fifo {D}/out"}};
    for (const auto& [name, command] : readers)
        add({name + "Fifo", "mkfifo {D}/fifo && {T}/" + command, 2,
             command.substr(0, command.find(' ')) + ": cannot read {D}/fifo: not a regular file\n",
             "fifo"});
    // ... and at an output: a device or FIFO there is not replaced by a file.
    add({"msgcOutputFifo", "mkfifo {D}/fifo && {T}/msgc compile {D}/msg.txt {D}/fifo", 2,
         "msgc: cannot write {D}/fifo: not a regular file\n", "fifo"});

    // A sparse file of 5 GB under an address-space limit of 1 GB: refused unread. (Address
    // Sanitizer maps its shadow memory beyond any such limit: there the refusal alone is checked.)
#if defined(__SANITIZE_ADDRESS__)
    const std::string limited = "truncate -s 5G {D}/huge && {T}/";
#else
    const std::string limited = "truncate -s 5G {D}/huge && ulimit -v 1048576 && {T}/";
#endif
    for (const char* tool : {"keycheck", "keycat"})
        add({std::string(tool) + "Huge", limited + tool + " {D}/huge", 2,
             std::string(tool) + ": cannot read {D}/huge: File too large\n", "huge"});
    for (const char* tool : {"msgc", "hlpc"})
        add({std::string(tool) + "Huge", limited + tool + " decompile {D}/huge {D}/out", 2,
             std::string(tool) + ": cannot read {D}/huge: File too large\n", "huge"});
    add({"scrviewHuge", limited + "scrview {D}/huge", 1,
         "scrview: {D}/huge is no screen dump (more than 4000 bytes, 4000 expected)\n", "huge"});
    // A pipe is read in bounded pieces too.
    add({"scrviewLongPipe", "head -c 100000000 /dev/zero | {T}/scrview -", 1,
         "scrview: <stdin> is no screen dump (more than 4000 bytes, 4000 expected)\n", ""});
    add({"keycatLongPipe", "head -c 100000000 /dev/zero | {T}/keycat -", 2,
         "keycat: cannot read <stdin>: File too large\n", ""});

    // Names with control characters: shown escaped in every message.
    const std::string hostile = "N\x1B]2;X\x07.KEY", shown = "N\\x1B]2;X\\x07.KEY";
    for (const char* tool : {"keycheck", "keycat", "scrview"})
        add({std::string(tool) + "HostileName",
             std::string("{T}/") + tool + " '{D}/" + hostile + "'", 2,
             std::string(tool) + ": cannot read {D}/" + shown + ": No such file or directory\n",
             ""});
    for (const std::string tool : {"msgc", "hlpc"})
        add({tool + "HostileName",
             "{T}/" + tool + " compile {D}/" + tool.substr(0, 3) + ".txt '{D}/nowhere/" + hostile +
                 "'",
             2,
             std::string(tool) + ": cannot write {D}/nowhere/" + shown +
                 ": No such file or directory\n",
             ""});
    add({"msgcHostileSourceName",
         "printf 'bad\\n' > '{D}/" + hostile + "' && {T}/msgc compile '{D}/" + hostile +
             "' {D}/out",
         1, "msgc: {D}/" + shown + ":1: a terminator line must come first\n", hostile});
    // Operands are host paths, and named as the user wrote them.
    for (const char* tool : {"keycheck", "keycat"}) {
        add({std::string(tool) + "HostPathWithABackslash",
             "cp {D}/K.KEY '{D}/odd\\name.KEY' && {T}/" + std::string(tool) +
                 " '{D}/odd\\name.KEY' >/dev/null",
             0, "", "odd\\name.KEY"});
        add({std::string(tool) + "InstallationNotThere",
             std::string("{T}/") + tool + " -i {D}/x/nonexist {D}/K.KEY", 2,
             std::string(tool) +
                 ": cannot read {D}/x/nonexist/MORV.CFG: No such file or directory\n",
             ""});
    }
    add({"keycheckHostileOption", "{T}/keycheck '--\x1B[41m' {D}/K.KEY", 2,
         "keycheck: unknown option --\\x1B[41m; see keycheck --help\n", ""});
    return cases;
}

// The directory's files and their bytes (links as their targets' names), but for the output's.
std::map<std::string, std::string> Contents(const fs::path& dir, const std::string& output) {
    std::map<std::string, std::string> contents;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().lexically_relative(dir).string();
        if (name == output || name == "out") continue;  // the huge file is never read here
        if (e.is_symlink())
            contents[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            contents[name] = testsupport::ReadFile(e.path());
        else
            contents[name] = e.is_directory() ? "directory" : "special";
    }
    return contents;
}

class ToolEdges : public ::testing::TestWithParam<EdgeCase> {
protected:
    void SetUp() override {
        const std::string run = "cd '" + dir.path().string() + "' && '" + kTools + "/";
        testsupport::WriteFile(dir / "msg.txt", "terminator 0\n0001 |One|\n");
        testsupport::WriteFile(dir / "hlp.txt", "topic K.1\n|One|\nend\n");
        testsupport::WriteFile(dir / "precious", "keep");
        // 6,200 bytes compiled; 60 messages of 50 characters as a source: both past 512 bytes.
        testsupport::WriteFile(dir / "big.txt", "terminator 0\n0100 |Hundred|\n");
        std::string bigSource = "terminator 0\n";
        for (int n = 1; n <= 60; ++n)
            bigSource += std::to_string(1000 + n) + " |" + std::string(50, 'x') + "|\n";
        ASSERT_EQ(std::system((run + "msgc' compile msg.txt X.MSG").c_str()), 0);
        ASSERT_EQ(std::system((run + "hlpc' compile hlp.txt X.HLP").c_str()), 0);
        testsupport::WriteFile(dir / "bigsource.txt", bigSource);
        ASSERT_EQ(std::system((run + "msgc' compile bigsource.txt BIG.MSG").c_str()), 0);
        const std::vector<std::string> lines = {
            model::FlagLine(), model::SeparatorLine(), model::GroupLine("01"),
            model::EntryLine('D', model::kSeparator, "01", "", "", "text", "")};
        std::string key;
        for (const std::string& line : lines) key += line + "\r\n";
        testsupport::WriteFile(dir / "K.KEY", key);
        testsupport::WriteFile(dir / "BAD.KEY", key.substr(1));
        testsupport::WriteFile(dir / "D.SCR", std::string(4000, 'a'));
        testsupport::WriteFile(dir / "odd.MSG", std::string(3969, '\0'));
        testsupport::WriteFile(dir / "zeros.MSG", std::string(3968, '\0'));
        std::string random;
        for (int i = 0; i < 124; ++i) random += static_cast<char>((i * 151 + 7) % 256);
        testsupport::WriteFile(dir / "random.MSG", random.substr(0, 100));
        testsupport::WriteFile(dir / "junk.MSG", random);
        testsupport::WriteFile(dir / "inst" / "LANG" / "UTILS.MSG", "");
    }
    testsupport::TempDir dir;
};

TEST_P(ToolEdges, OneLineTheExitStatusAndNoInputChanged) {
    const EdgeCase& c = GetParam();
    const std::string d = dir.path().string();
    const std::map<std::string, std::string> before = Contents(dir.path(), c.output);
    const testsupport::ProcessOutcome o = testsupport::RunProcess(
        "/bin/sh", {"-c", Substituted(c.command, "'" + kTools + "'", "'" + d + "'")},
        {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    EXPECT_EQ(o.err, Substituted(c.err, kTools, d));
    // No control character from outside reaches the terminal.
    EXPECT_EQ(o.err.find('\x1B'), std::string::npos);
    EXPECT_EQ(o.out.find('\x1B'), std::string::npos);
    const std::map<std::string, std::string> after = Contents(dir.path(), c.output);
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(after.count(name) != 0 && after.at(name) == bytes) << name << " changed";
    for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name) != 0) << name << " made";
}

INSTANTIATE_TEST_SUITE_P(Table, ToolEdges, ::testing::ValuesIn(Cases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
