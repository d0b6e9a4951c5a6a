// The real program's early exits: one console line, exit code 1, and never a full screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

// Runs the program with exactly the given environment, no parameters.
testsupport::ProcessOutcome RunProgram(const std::vector<std::string>& environment) {
    return testsupport::RunProcess(KEYEDIT_BINARY, {}, environment);
}

// TERM is set so that a full-screen start would show as escape sequences in the output.
const std::string kTerm = "TERM=xterm";

// Each early end: the terse message on the standard output, exactly, then one line on the
// standard error that says what is missing and where. "@" stands for the installation directory.
struct StartupErrorCase {
    std::string name;
    std::string kelvor;  // "-": not set; "@/...": below the installation directory
    std::string config;  // "-": no MORV.CFG
    std::string out, err;
};

class StartupErrors : public ::testing::TestWithParam<StartupErrorCase> {};

std::string Filled(std::string text, const std::string& directory) {
    for (size_t at = text.find('@'); at != std::string::npos;
         at = text.find('@', at + directory.size()))
        text.replace(at, 1, directory);
    return text;
}

TEST_P(StartupErrors, ShowTheMessageThenSayWhatIsMissingOnStandardError) {
    const StartupErrorCase& c = GetParam();
    TempDir dir;
    if (c.config != "-") WriteFile(dir / "MORV.CFG", c.config);
    std::vector<std::string> env{kTerm};
    if (c.kelvor != "-") env.push_back("KELVOR=" + Filled(c.kelvor, dir.path().string()));
    const testsupport::ProcessOutcome o = RunProgram(env);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, Filled(c.err, dir.path().string()));
    EXPECT_EQ(o.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartupErrors,
    ::testing::Values(
        StartupErrorCase{"KelvorNotSet", "-", "-", "SET KELVOR= !?\n",
                         "keyedit: the environment variable KELVOR is not set; it must name the "
                         "installation directory\n"},
        StartupErrorCase{"KelvorEmpty", "", "-", "SET KELVOR= !?\n",
                         "keyedit: the environment variable KELVOR is empty; it must name the "
                         "installation directory\n"},
        StartupErrorCase{"InstallationDirectoryMissing", "@/suite", "-",
                         "PATHLANGUAGE in morv.cfg ?\n",
                         "keyedit: the installation directory @/suite (KELVOR) does not exist\n"},
        // A name from outside reaches the terminal with its control characters escaped.
        StartupErrorCase{"InstallationDirectoryWithAnEscapeSequence", "@/su\x1B]2;X\x07ite", "-",
                         "PATHLANGUAGE in morv.cfg ?\n",
                         "keyedit: the installation directory @/su\\x1B]2;X\\x07ite (KELVOR) does "
                         "not exist\n"},
        StartupErrorCase{"NoConfigurationFile", "@", "-", "PATHLANGUAGE in morv.cfg ?\n",
                         "keyedit: no configuration file MORV.CFG in @\n"},
        StartupErrorCase{"NoDirectorySettingAtAll", "@/", "DoNet=TRUE\r\n",
                         "PATHLANGUAGE in morv.cfg ?\n",
                         "keyedit: the configuration file @/MORV.CFG has no PATHLANGUAGE "
                         "setting\n"},
        StartupErrorCase{"NoMacrosSetting", "@", "PATHLANGUAGE=LANG\r\n",
                         "PATHMACROS in morv.cfg ?\n",
                         "keyedit: the configuration file @/MORV.CFG has no PATHMACROS setting\n"},
        StartupErrorCase{"NoLogoSetting", "@", "PATHLANGUAGE=LANG\r\nPATHMACROS=MAC\r\n",
                         "PATHLOGO in morv.cfg ?\n",
                         "keyedit: the configuration file @/MORV.CFG has no PATHLOGO setting\n"}),
    [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace

namespace {

// A complete installation but no terminal: one clear line on stderr, a non-zero exit, no hang,
// and nothing of a full screen on stdout. The message files that are not there are named, and
// the colour settings that the standard message file lacks.
TEST(ProgramExit, WithoutATerminalItSaysSoAndEnds) {
    TempDir dir;
    WriteFile(dir / "MORV.CFG", "PATHLANGUAGE=LANG\r\nPATHMACROS=MAC\r\nPATHLOGO=LOGO\r\n");
    for (const char* d : {"LANG", "MAC", "LOGO"}) WriteFile(dir / d / ".keep", "");
    WriteFile(dir / "LANG" / "STANDARD.MSG", testsupport::MessageFile({{1, "x"}}));
    const testsupport::ProcessOutcome o = RunProgram({kTerm, "KELVOR=" + dir.path().string()});
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "keyedit: the standard input and output must be a terminal, not redirected\n"
              "keyedit: no message file UTILS.MSG in " +
                  dir.path().string() +
                  "/LANG; its texts read as marker texts\n"
                  "keyedit: the colour settings (standard messages 27 to 30) could not be read; "
                  "the monochrome display's were used\n");
    EXPECT_EQ(o.exitCode, 2);
}

}  // namespace
