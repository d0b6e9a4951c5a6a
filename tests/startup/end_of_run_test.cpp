// What a run says on the standard error when it ends, about the screen dumps it wrote: a dump
// leaves the screen as it was, so the user learns their names there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted_terminal.h"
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
