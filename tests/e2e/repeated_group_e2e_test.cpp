// A key file whose group 05 appears twice, as keycheck and the editor meet it: keycheck says that
// the editor takes the entries under both group lines for group 05's, and the editor's entry
// list of group 05 shows exactly those, numbered in the order of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/entry_form_session.h"
#include "e2e/key_file_text.h"
#include "support/test_support.h"

namespace {

std::string Padded(std::string text, size_t width) {
    // Besides padding, resize cuts text longer than the width, so the columns after it never
    // shift.
    text.resize(width, ' ');
    return text;
}

std::string Fixed(char kind, const std::string& code) {
    return std::string(1, kind) + "|" + code + "|" + Padded("", 8) + "|" + Padded("", 8) + "|" +
           Padded("", 80) + "|" + Padded("", 80) + "|";
}

std::string Entry(const std::string& free) {
    return "E|  |" + Padded(free, 8) + "|" + Padded("", 8) + "|" + Padded("", 80) + "|" +
           Padded("", 80) + "|";
}

const std::vector<std::string> kLines = {
    Fixed('!', "  "), Fixed('*', "05"), Entry("ONE"),     Entry("TWO"),     Fixed('!', "  "),
    Fixed('*', "07"), Entry("THREE"),   Fixed('!', "  "), Fixed('*', "05"), Entry("FOUR")};

class RepeatedGroupRun : public e2e::EntryFormSession {
public:
    // The base class is constructed before this body runs, so language() can be used here.
    RepeatedGroupRun() { testsupport::WriteFile(language() / "REPEAT.KEY", e2e::Text(kLines)); }
};

TEST(RepeatedGroupE2E, KeycheckAndTheEditorAgreeOnTheEntriesOfARepeatedGroup) {
    RepeatedGroupRun run;
    const std::string file = (run.language() / "REPEAT.KEY").string();
    const testsupport::ProcessOutcome check =
        testsupport::RunProcess(std::string(KEYEDIT_TOOLS_DIR) + "/keycheck", {file}, {});
    EXPECT_EQ(check.exitCode, 1) << check.err;
    // The whole output is compared, so any further finding about the file fails the test too.
    EXPECT_EQ(check.out, file +
                             ":9:3: error: group 05 is already the group of line 2; the editor "
                             "lists the entries under both as that group's, in the order of the "
                             "file [group-duplicate]\n");

    // A fatal failure inside the helper returns only from the helper; the macro ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(run.openEntryForm("REPEAT", "05"));
    run.session().sendKeys({"F1"});
    ASSERT_TRUE(run.session().waitFor("Entries")) << run.session().screenText();
    // FOUR is the last entry expected, so the wait for it comes before the single capture that the
    // checks below share.
    ASSERT_TRUE(run.session().waitFor("03  E|  |FOUR")) << run.session().screenText();
    const std::string screen = run.session().screenText();
    EXPECT_NE(screen.find("01  E|  |ONE"), std::string::npos) << screen;
    EXPECT_NE(screen.find("02  E|  |TWO"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("THREE"), std::string::npos) << screen;
    // ONE, TWO and FOUR take numbers 01 to 03; a 04 would mean an entry too many.
    EXPECT_EQ(screen.find("04  "), std::string::npos) << screen;
    run.session().sendKeys({"Escape"});
    // The key is handled in another process, so the list must be seen to go before leaveAll.
    ASSERT_TRUE(e2e::Eventually([&] { return !run.showsText("Entries"); }))
        << run.session().screenText();
    run.leaveAll();
}

}  // namespace
