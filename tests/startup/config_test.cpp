/*
 * Checks how the start-up's configuration file turns into settings and directories. ReadConfigFile
 * takes in the file from the installation directory, ReadNetAndProjectPaths sets the network and
 * project directories in ProgramValues, and ResolvePath builds a path from a PATH setting. That
 * order matters, since ^ and ~ in a setting stand for the directories found in the second step. A
 * result code tells whether the setting, the file or the installation directory was missing. The
 * files are written into temporary directories.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config.h"
#include "program_values.h"
#include "support/test_support.h"

namespace {

using startup::ReadConfigFile;
using startup::ReadConfigValue;
using startup::ReadNetAndProjectPaths;
using startup::ResolvePath;
using testsupport::TempDir;
using testsupport::WriteFile;

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// What a case asks after ReadNetAndProjectPaths has run, as the start-up does.
enum class Ask { Path, Value, Network, Project };

// One configuration file and one question about it. name goes without the PATH prefix for
// Ask::Path but in full for Ask::Value; code is 0 for a setting that was found and 3 for one that
// was not.
struct ConfigCase {
    const char* what;
    std::vector<std::string> config;
    Ask ask;
    std::string name;
    std::string expected;  // "@" stands for the installation directory
    int16_t code;
};

std::string Expand(const std::string& text, const std::string& installation) {
    std::string result;
    for (const char c : text) result += c == '@' ? installation : std::string(1, c);
    return result;
}

// A plain LOGO lands under the installation directory, D: and /srv/suite/logo stand on their own,
// and a closing backslash is added where there is none. ^ puts the network directory in front and
// ~ the project directory: ^~LOGO with \\N, PR and P2 gives \\N\PR\P2\LOGO\. With DoNet off, ^
// adds nothing and ^LANG is a relative path again.
TEST(Config, ResolvesSettingsOfEveryShape) {
    // Nine characters up to the equals sign plus 111 make 120, where a line is cut; the value is
    // then cut again, to 80.
    const std::string long120 = "PATHLOGO=" + std::string(111, 'L');  // 120 characters
    // Names match without regard to case, and blanks before the equals sign are dropped, but a
    // blank in front of the name makes the setting missing. The first of two equal names wins. A
    // switch is on when its value begins with TRUE, so TRUEX counts and TRU does not. A setting of
    // blanks is found, code 0, yet resolves to the installation directory just as a missing one
    // does with code 3: only the code tells them apart.
    const std::vector<ConfigCase> cases = {
        {"blanks around =",
         {"PATHLANGUAGE = C:\\SUITE\\LANG  "},
         Ask::Path,
         "LANGUAGE",
         "C:\\SUITE\\LANG\\",
         0},
        {"lower-case name",
         {"pathlanguage=C:\\SUITE\\LANG"},
         Ask::Path,
         "language",
         "C:\\SUITE\\LANG\\",
         0},
        {"relative", {"PATHLOGO=LOGO"}, Ask::Path, "LOGO", "@LOGO\\", 0},
        {"drive only", {"PATHMACROS=D:"}, Ask::Path, "MACROS", "D:\\", 0},
        {"network",
         {"DoNet=TRUE", "PATHNET=\\\\NET\\SUITE", "PATHLANGUAGE=^LANG"},
         Ask::Path,
         "LANGUAGE",
         "\\\\NET\\SUITE\\LANG\\",
         0},
        {"caret without DoNet",
         {"PATHNET=\\\\NET\\SUITE", "PATHLANGUAGE=^LANG"},
         Ask::Path,
         "LANGUAGE",
         "@LANG\\",
         0},
        {"project directory",
         {"DoProject=true", "PATHPROJECT=C:\\PROJ", "CURRENTPROJECT=P1"},
         Ask::Project,
         "",
         "C:\\PROJ\\P1\\",
         0},
        {"tilde",
         {"DoProject=true", "PATHPROJECT=C:\\PROJ", "CURRENTPROJECT=P1", "PATHLOGO=~LOGO"},
         Ask::Path,
         "LOGO",
         "C:\\PROJ\\P1\\LOGO\\",
         0},
        {"caret then tilde",
         {"DoNet=TRUE", "PATHNET=\\\\N", "DoProject=TRUE", "PATHPROJECT=PR", "CURRENTPROJECT=P2",
          "PATHLOGO=^~LOGO"},
         Ask::Path,
         "LOGO",
         "\\\\N\\PR\\P2\\LOGO\\",
         0},
        {"project under the network",
         {"DoNet=TRUE", "PATHNET=\\\\N", "DoProject=TRUE", "PATHPROJECT=^PR", "CURRENTPROJECT=P3"},
         Ask::Project,
         "",
         "\\\\N\\PR\\P3\\",
         0},
        {"TRUEX switches on", {"DoNet=TRUEX", "PATHNET=\\NET"}, Ask::Network, "", "\\NET\\", 0},
        {"TRU does not", {"DoNet=TRU", "PATHNET=\\NET"}, Ask::Network, "", "", 0},
        {"no PATHNET", {"DoNet=TRUE"}, Ask::Network, "", "\\", 0},
        {"comment", {"!PATHLOGO=C:\\X", "PATHLOGO=C:\\Y"}, Ask::Path, "LOGO", "C:\\Y\\", 0},
        {"leading blank in the name", {" PATHLOGO=C:\\X"}, Ask::Path, "LOGO", "@", 3},
        {"quotes", {"PATHLOGO= \"C:\\MY LOGOS\""}, Ask::Path, "LOGO", "C:\\MY LOGOS\\", 0},
        {"first occurrence",
         {"PATHLOGO=C:\\FIRST", "PATHLOGO=C:\\SECOND"},
         Ask::Path,
         "LOGO",
         "C:\\FIRST\\",
         0},
        {"[EOF] is ignored", {"[eof]", "PATHLOGO=C:\\AFTER"}, Ask::Path, "LOGO", "C:\\AFTER\\", 0},
        {"[EOF] with a setting",
         {"[EOF]PATHLOGO=C:\\X", "PATHLOGO=C:\\Y"},
         Ask::Path,
         "LOGO",
         "C:\\Y\\",
         0},
        {"line cut at 120", {long120 + "TAIL"}, Ask::Value, "PATHLOGO", std::string(80, 'L'), 0},
        // The value starts at column 111, so only the cut of the line stops it at column 120.
        {"value ends at column 120",
         {std::string(109, 'N') + "=" + std::string(10, 'v') + "TAIL"},
         Ask::Value,
         std::string(80, 'n'),
         std::string(10, 'v'),
         0},
        {"= beyond column 120",
         {std::string(120, 'P') + "=x", "PATHLOGO=C:\\Y"},
         Ask::Path,
         "LOGO",
         "C:\\Y\\",
         0},
        {"= beyond column 120 is no setting",
         {"PATHLOGO" + std::string(112, ' ') + "=C:\\X"},
         Ask::Path,
         "LOGO",
         "@",
         3},
        {"value cut at 80",
         {"X=" + std::string(79, 'v') + "AB"},
         Ask::Value,
         "x",
         std::string(79, 'v') + "A",
         0},
        {"name cut at 80",
         {std::string(80, 'N') + "IGNORED=v"},
         Ask::Value,
         std::string(80, 'n'),
         "v",
         0},
        {"value keeps its case", {"Name=MiXeD Case  "}, Ask::Value, "NAME", "MiXeD Case", 0},
        {"value of blanks", {"PATHLOGO=   "}, Ask::Path, "LOGO", "@", 0},
        {"line without =", {"PATHLOGO C:\\X"}, Ask::Path, "LOGO", "@", 3},
        {"trailing backslash kept", {"PATHLOGO=C:\\LOGO\\"}, Ask::Path, "LOGO", "C:\\LOGO\\", 0},
        {"unix path is absolute",
         {"PATHLOGO=/srv/suite/logo"},
         Ask::Path,
         "LOGO",
         "/srv/suite/logo\\",
         0},
        {"missing setting", {"OTHER=1"}, Ask::Path, "LOGO", "@", 3},
        {"missing value", {"OTHER=1"}, Ask::Value, "PATHLOGO", "", 3},
    };
    for (const ConfigCase& c : cases) {
        TempDir dir;
        WriteFile(dir / "MORV.CFG", Lines(c.config));
        ProgramValues values;
        values.installationDirectory = dir.dos();
        // Has to run before ResolvePath, which takes the directories for ^ and ~ from values.
        ReadNetAndProjectPaths(values, ReadConfigFile(values));
        // No case expects -1, so a lookup that leaves the code unset is noticed.
        int16_t code = -1;
        std::string result;
        switch (c.ask) {
            case Ask::Path:
                result = ResolvePath(values, ReadConfigFile(values), c.name, code);
                break;
            case Ask::Value: result = ReadConfigValue(ReadConfigFile(values), c.name, code); break;
            // This case and the next read directories stored by ReadNetAndProjectPaths; no lookup
            // runs, so the code is set by hand.
            case Ask::Network: result = values.networkDirectory, code = 0; break;
            case Ask::Project: result = values.projectDirectory, code = 0; break;
        }
        EXPECT_EQ(result, Expand(c.expected, dir.dos())) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
}

// Without an installation directory there is no place to look for the file, so that failure is
// reported first. ResolvePath still returns a path in both failures: a lone backslash without an
// installation directory, and the installation directory itself when only the file is missing.
TEST(Config, ResultCodesWithoutAnInstallationDirectoryOrAFile) {
    ProgramValues values;
    int16_t code = -1;
    EXPECT_EQ(ReadConfigValue(ReadConfigFile(values), "PATHLOGO", code), "");
    EXPECT_EQ(code, startup::kNoInstallationDirectory);
    EXPECT_EQ(ResolvePath(values, ReadConfigFile(values), "LOGO", code), "\\");
    EXPECT_EQ(code, startup::kNoInstallationDirectory);

    TempDir dir;
    values.installationDirectory = dir.dos();
    EXPECT_EQ(ReadConfigValue(ReadConfigFile(values), "PATHLOGO", code), "");
    EXPECT_EQ(code, startup::kNoConfigFile);
    EXPECT_EQ(ResolvePath(values, ReadConfigFile(values), "LOGO", code), dir.dos());
    EXPECT_EQ(code, startup::kNoConfigFile);
}

// The file is found as morv.cfg as well as MORV.CFG, which matters on file systems that tell case
// apart. The rewritten file counts at the next call of ReadConfigFile.
TEST(Config, FindsALowerCaseConfigurationFileAndReadsItAnewEachTime) {
    TempDir dir;
    WriteFile(dir / "morv.cfg", "PATHLOGO=C:\\ONE\r\n");
    ProgramValues values;
    values.installationDirectory = dir.dos();
    int16_t code = -1;
    EXPECT_EQ(ResolvePath(values, ReadConfigFile(values), "LOGO", code), "C:\\ONE\\");
    WriteFile(dir / "morv.cfg", "PATHLOGO=C:\\TWO\r\n");
    EXPECT_EQ(ResolvePath(values, ReadConfigFile(values), "LOGO", code), "C:\\TWO\\");
    EXPECT_EQ(code, startup::kSettingFound);
}

TEST(Config, ReadsAFileWithUnixLineEnds) {
    TempDir dir;
    // Line ends are mixed: bare LFs, an empty line and a final CR LF. A CR left on the value would
    // turn up in the MACROS path.
    WriteFile(dir / "MORV.CFG", "PATHLANGUAGE=LANG\nPATHLOGO=/srv/logo\n\nPATHMACROS=MAC\r\n");
    ProgramValues values;
    values.installationDirectory = dir.dos();
    int16_t code = -1;
    EXPECT_EQ(ResolvePath(values, ReadConfigFile(values), "LANGUAGE", code), dir.dos() + "LANG\\");
    EXPECT_EQ(ResolvePath(values, ReadConfigFile(values), "LOGO", code), "/srv/logo\\");
    EXPECT_EQ(ResolvePath(values, ReadConfigFile(values), "MACROS", code), dir.dos() + "MAC\\");
    EXPECT_EQ(code, startup::kSettingFound);
}

// A cut directory would name another place: the directories are kept whole, however long.
TEST(Config, DirectoriesAreNeverCut) {
    TempDir dir;
    const std::string install = dir.dos() + std::string(300, 'i') + "\\";
    // The limit of 80 characters holds for a single value, not for what is joined from several.
    // PATHNET is exactly 80 long and becomes 81 with its backslash; the project directory comes to
    // 3 + 70 + 1 + 20 + 1 = 95.
    WriteFile(dir / "MORV.CFG", Lines({"DoProject=TRUE", "PATHPROJECT=C:\\" + std::string(70, 'p'),
                                       "CURRENTPROJECT=" + std::string(20, 'c'), "DoNet=TRUE",
                                       "PATHNET=\\\\" + std::string(78, 'n'),
                                       "PATHLANGUAGE=^" + std::string(70, 'l')}));
    ProgramValues values;
    values.installationDirectory = dir.dos();
    // A value from before must be replaced, not kept or added to.
    values.networkDirectory = "stale";
    ReadNetAndProjectPaths(values, ReadConfigFile(values));
    EXPECT_EQ(values.networkDirectory, "\\\\" + std::string(78, 'n') + "\\");
    EXPECT_EQ(values.projectDirectory,
              "C:\\" + std::string(70, 'p') + "\\" + std::string(20, 'c') + "\\");
    int16_t code = -1;
    EXPECT_EQ(ResolvePath(values, ReadConfigFile(values), "LANGUAGE", code),
              values.networkDirectory + std::string(70, 'l') + "\\");
    values.installationDirectory = install;  // no configuration file there: the directory alone
    // install already ends in a backslash, and no second one is added.
    EXPECT_EQ(ResolvePath(values, ReadConfigFile(values), "LOGO", code), install);
}

// The text may be longer than the prefix but not shorter, and an empty prefix matches.
// RemoveQuotes takes out inner quotes too, not just a pair around the text.
TEST(Config, BeginsWithIgnoringCaseAndRemoveQuotes) {
    EXPECT_TRUE(startup::BeginsWithIgnoringCase("trueish", "TRUE"));
    EXPECT_TRUE(startup::BeginsWithIgnoringCase("x", ""));
    EXPECT_FALSE(startup::BeginsWithIgnoringCase("TRU", "TRUE"));
    EXPECT_FALSE(startup::BeginsWithIgnoringCase("FALSE", "TRUE"));
    EXPECT_EQ(startup::RemoveQuotes("\"a\"b\"\""), "ab");
}

}  // namespace

namespace {

// The start-up reads the file once: every lookup in that reading answers as a lookup of its own
// would have at that moment, and a later change of the file does not reach it.
TEST(Config, OneReadingAnswersEveryLookupAsTheFileStoodThen) {
    TempDir dir;
    WriteFile(dir / "MORV.CFG", "DoNet=TRUE\r\nPATHNET=\\\\NET\r\nPATHLANGUAGE=^LANG\r\n");
    ProgramValues values;
    values.installationDirectory = dir.dos();
    // Holds what the file said, not where it is: the rewrite below drops DoNet and PATHNET, yet
    // lookups in config still see them.
    const startup::ConfigFile config = ReadConfigFile(values);
    WriteFile(dir / "MORV.CFG", "PATHLANGUAGE=OTHER\r\n");
    ReadNetAndProjectPaths(values, config);
    EXPECT_EQ(values.networkDirectory, "\\\\NET\\");
    int16_t code = -1;
    EXPECT_EQ(ResolvePath(values, config, "LANGUAGE", code), "\\\\NET\\LANG\\");
    EXPECT_EQ(code, startup::kSettingFound);
    EXPECT_EQ(ResolvePath(values, config, "LOGO", code), dir.dos());
    EXPECT_EQ(code, startup::kSettingMissing);
    // The new reading has OTHER without a ^, so it falls under the installation directory although
    // networkDirectory is still set.
    EXPECT_EQ(ResolvePath(values, ReadConfigFile(values), "LANGUAGE", code),
              dir.dos() + "OTHER\\");  // read anew

    ProgramValues noInstallation;
    // ReadConfigValue gets nothing but the reading and a name, so the reason for a failed reading
    // has to travel inside the reading.
    EXPECT_EQ(ReadConfigValue(ReadConfigFile(noInstallation), "PATHLOGO", code), "");
    EXPECT_EQ(code, startup::kNoInstallationDirectory);
    // A directory that does not exist counts as a missing file, not as a missing installation
    // directory.
    values.installationDirectory = (dir / "missing").string() + "\\";
    EXPECT_EQ(ReadConfigValue(ReadConfigFile(values), "PATHLOGO", code), "");
    EXPECT_EQ(code, startup::kNoConfigFile);
}

}  // namespace
