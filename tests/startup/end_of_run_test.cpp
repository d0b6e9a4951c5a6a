// What a run says on the standard error when it ends, about the screen dumps it wrote: a dump
// leaves the screen as it was, so the user learns their names there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/scripted_terminal.h"
#include "screen/screen_lib.h"
#include "startup/startup_problems.h"

namespace {

struct DumpsCase {
    const char* name;
    std::vector<int16_t> numbers;  // as the run wrote them
    std::string line;              // empty: no line
};

class DumpsWrittenTest : public ::testing::TestWithParam<DumpsCase> {};

TEST_P(DumpsWrittenTest, OneLineNamesTheDumpsAndWhereTheyAre) {
    platform::ScriptedTerminal term;
    ProgramValues values;
    values.installationDirectory = "C:\\SUITE\\";
    screen::ScreenLib s(term, values);
    s.dumpsWritten = GetParam().numbers;
    const std::vector<std::string> lines = startup::DumpsWritten(s);
    if (GetParam().line.empty()) {
        EXPECT_TRUE(lines.empty());
    } else {
        EXPECT_EQ(lines, std::vector<std::string>{GetParam().line});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DumpsWrittenTest,
    ::testing::Values(
        DumpsCase{"None", {}, ""},
        DumpsCase{"One", {1}, "keyedit: 1 screen dump written in /SUITE: DUMP0001.SCR"},
        DumpsCase{
            "Two", {1, 2}, "keyedit: 2 screen dumps written in /SUITE: DUMP0001.SCR, DUMP0002.SCR"},
        // A dump that could not be written (number 5) breaks the range.
        DumpsCase{"RunsOfThreeOrMoreAsRanges",
                  {1, 2, 3, 4, 6, 8, 9, 10},
                  "keyedit: 8 screen dumps written in /SUITE: DUMP0001.SCR to DUMP0004.SCR, "
                  "DUMP0006.SCR, DUMP0008.SCR to DUMP0010.SCR"},
        DumpsCase{"PastFourDigits",
                  {9999, 10000, 10001},
                  "keyedit: 3 screen dumps written in /SUITE: DUMP9999.SCR to DUMP10001.SCR"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace

namespace {

// A path from outside (KELVOR, MORV.CFG) reaches the terminal with its control characters
// escaped: an escape sequence in it would set the terminal's title or colours when the user
// leaves.
TEST(EndOfRunLines, PathsFromOutsideShowTheirControlCharactersEscaped) {
    platform::ScriptedTerminal term;
    ProgramValues values;
    values.installationDirectory = "C:\\SUITE\x1B]2;PWNED\x07\\";
    screen::ScreenLib s(term, values);
    s.messages.programMessageFile = "C:\\NOWHERE\x1B[41m\\UTILS.MSG";
    s.messages.standardMessageDirectory = "C:\\GONE\x9B\\";
    s.dumpsWritten = {1};
    s.monochromeFallback = true;
    EXPECT_EQ(startup::EndOfRunLines(s),
              (std::vector<std::string>{
                  "keyedit: no message file UTILS.MSG in /NOWHERE\\x1B[41m: the language "
                  "directory does not exist; its texts read as marker texts",
                  "keyedit: no message file STANDARD.MSG in /GONE\\x9B: the language directory "
                  "does not exist; its texts read as marker texts",
                  "keyedit: the colour settings (standard messages 27 to 30) could not be read; "
                  "the monochrome display's were used",
                  "keyedit: 1 screen dump written in /SUITE\\x1B]2;PWNED\\x07: DUMP0001.SCR"}));
}

}  // namespace
