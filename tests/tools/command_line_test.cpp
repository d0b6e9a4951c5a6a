// The command line of every program, run as the user runs it: help, version, an unknown option,
// an option without its value and "--". keyedit answers only an exact "--help" or "--version"
// and ignores every other parameter (here it then asks for KELVOR, which the environment leaves
// out); the tools read their options with getopt_long.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

const std::string kVersion = KEYEDIT_VERSION;
// The complete standard error of keyedit when it starts without KELVOR. It is compared whole, so a
// changed word or a lost final newline fails the three cases that use it.
const std::string kKelvorLine =
    "keyedit: the environment variable KELVOR is not set; it must name the installation "
    "directory\n";

// One run of one program and what it must answer. The name becomes the last part of the gtest
// name, so it has to be unique in the table and made of letters, digits or underscores, or gtest
// refuses the suite.
struct CommandLineCase {
    std::string name;
    std::string program;  // keyedit, or a tool's name
    std::vector<std::string> arguments;
    int exitCode;
    std::string outStart;  // the standard output begins with this ...
    // With an empty outStart, true demands that nothing at all is written to the standard output,
    // which is how the error cases use it. False leaves the text after outStart free, so help
    // texts can grow without a change here.
    bool outWhole;         // ... and is exactly this
    std::string err;       // the standard error, exactly
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, AnswersAsTheUserExpects) {
    const CommandLineCase& c = GetParam();
    // keyedit has a path of its own from the build, while the tools are looked up by name in their
    // common directory.
    const std::string binary = c.program == "keyedit"
                                   ? std::string(KEYEDIT_BINARY)
                                   : std::string(KEYEDIT_TOOLS_DIR) + "/" + c.program;
    // RunProcess passes exactly this environment, so a KELVOR set in the shell that starts the
    // tests cannot reach keyedit and change its answer.
    const testsupport::ProcessOutcome o =
        testsupport::RunProcess(binary, c.arguments, {"TERM=xterm"});
    EXPECT_EQ(o.exitCode, c.exitCode);
    // On output shorter than outStart, substr returns what there is, so the comparison fails and
    // prints the output instead of throwing.
    if (c.outWhole)
        EXPECT_EQ(o.out, c.outStart);
    else
        EXPECT_EQ(o.out.substr(0, c.outStart.size()), c.outStart) << o.out;
    // Compared whole in both branches: a help or version request that also writes a warning fails.
    EXPECT_EQ(o.err, c.err);
}

std::vector<CommandLineCase> Cases() {
    std::vector<CommandLineCase> cases = {
        {"KeyeditHelp",
         "keyedit",
         {"--help"},
         0,
         "usage: keyedit [-m | -M] [PARAMETER...]\n",
         false,
         ""},
        {"KeyeditVersion", "keyedit", {"--version"}, 0, "keyedit " + kVersion + "\n", true, ""},
        {"KeyeditVersionAmongOtherParameters",
         "keyedit",
         {"-m", "suite", "--version"},
         0,
         "keyedit " + kVersion + "\n",
         true,
         ""},
        {"KeyeditDoubleDashIsAnOrdinaryParameter",
         "keyedit",
         {"--", "--help"},
         0,
         "usage: keyedit",
         false,
         ""},
        {"KeyeditUnknownOptionIsIgnored",
         "keyedit",
         {"--bogus"},
         1,
         "SET KELVOR= !?\n",
         true,
         kKelvorLine},
        {"KeyeditOnlyAnExactHelpCounts",
         "keyedit",
         {"--help=all", "-help", "--HELP"},
         1,
         "SET KELVOR= !?\n",
         true,
         kKelvorLine},
        {"KeyeditMouseSwitchesAreNoRequests",
         "keyedit",
         {"-x", "-M", "-mouse"},
         1,
         "SET KELVOR= !?\n",
         true,
         kKelvorLine},
    };
    // The macro expands to a comma-separated list of string literals. Copying each into a
    // std::string is what lets the lines below join names and messages with "+".
    for (const std::string tool : {KEYEDIT_TOOL_NAMES}) {
        const std::string versionLine = tool + " (keyedit) " + kVersion + "\n";
        const std::string unknown = tool + ": unknown option ";
        // The blank after the tool's name belongs to the check: "usage: msgc " is not matched by a
        // usage line for a longer name that merely begins with msgc.
        cases.push_back({tool + "ShortHelp", tool, {"-h"}, 0, "usage: " + tool + " ", false, ""});
        cases.push_back(
            {tool + "LongHelp", tool, {"--help"}, 0, "usage: " + tool + " ", false, ""});
        cases.push_back({tool + "ShortVersion", tool, {"-V"}, 0, versionLine, true, ""});
        cases.push_back({tool + "LongVersion", tool, {"--version"}, 0, versionLine, true, ""});
        // The operands after -x must not turn the run into an ordinary one: the unknown option
        // alone decides, with exit status 2 and nothing on the standard output.
        cases.push_back({tool + "UnknownShortOption",
                         tool,
                         {"-x", "a", "b"},
                         2,
                         "",
                         true,
                         unknown + "-x; see " + tool + " --help\n"});
        // The message names the option without its value: --bogus=1 is reported as "--bogus".
        cases.push_back({tool + "UnknownLongOption",
                         tool,
                         {"--bogus=1", "a"},
                         2,
                         "",
                         true,
                         unknown + "--bogus; see " + tool + " --help\n"});
    }
    // An option without a value that is given one says so.
    for (const std::string tool : {"msgc", "hlpc", "scrview", "keycheck", "keycat"})
        cases.push_back({tool + "ValueForAnOptionWithoutOne",
                         tool,
                         {"--version=yes", "a"},
                         2,
                         "",
                         true,
                         tool + ": option --version takes no value; see " + tool + " --help\n"});
    // Kept out of the loop above because --json is tested on keycheck alone. The operand X.KEY
    // need not exist, since the option error is expected in place of any message about the file.
    cases.push_back({"keycheckJsonTakesNoValue",
                     "keycheck",
                     {"--json=yes", "X.KEY"},
                     2,
                     "",
                     true,
                     "keycheck: option --json takes no value; see keycheck --help\n"});
    // The key file tools take options among their operands; a value must follow its option.
    for (const std::string tool : {"keycheck", "keycat", "keyset"})
        cases.push_back(
            {tool + "OptionWithoutItsValue",
             tool,
             {"X.KEY", "--installation"},
             2,
             "",
             true,
             tool + ": option --installation needs a value; see " + tool + " --help\n"});
    // After "--" an operand may begin with "-".
    const std::string missing = ": cannot read -h: No such file or directory\n";
    // Here -h is the source and -V the output file. The "cannot read -h" message proves that -h
    // was taken as a file name; read as an option it would print the help and exit with 0. The
    // case relies on there being no file called -h in the working directory.
    cases.push_back({"msgcDoubleDashEndsTheOptions",
                     "msgc",
                     {"--", "compile", "-h", "-V"},
                     2,
                     "",
                     true,
                     "msgc" + missing});
    cases.push_back({"hlpcDoubleDashEndsTheOptions",
                     "hlpc",
                     {"--", "decompile", "-h", "-V"},
                     2,
                     "",
                     true,
                     "hlpc" + missing});
    // An option before "--" still counts as one: the error is about -h, not about --ansi, so
    // --ansi was not taken for the file.
    cases.push_back({"scrviewDoubleDashEndsTheOptions",
                     "scrview",
                     {"--ansi", "--", "-h"},
                     2,
                     "",
                     true,
                     "scrview" + missing});
    cases.push_back({"keycatDoubleDashEndsTheOptions",
                     "keycat",
                     {"--", "-h"},
                     2,
                     "",
                     true,
                     "keycat" + missing});
    // compile needs two operands and gets one. The usage then goes to the standard error, without
    // the "msgc: " prefix of the other errors, and the standard output stays empty.
    cases.push_back({"msgcWrongOperands",
                     "msgc",
                     {"compile", "only-one"},
                     2,
                     "",
                     true,
                     "usage: msgc compile SOURCE OUT.MSG\n       msgc decompile IN.MSG SOURCE\n"
                     "See msgc --help.\n"});
    return cases;
}

// The generator turns each row's name into the test's name, as in
// Table/CommandLine.AnswersAsTheUserExpects/msgcShortHelp, so a single row can be picked with a
// gtest filter.
INSTANTIATE_TEST_SUITE_P(Table, CommandLine, ::testing::ValuesIn(Cases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
