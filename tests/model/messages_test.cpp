// The message lookups on real message files: the record layout's edges, the numbers that have no
// record and the files that are not there. The bytes are laid out here by hand, record by record.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "model/messages.h"
#include "support/test_support.h"

namespace model {
namespace {

// One 62-byte record: byte 0, the 60 bytes of the text area, byte 61.
std::string Record(char first, const std::string& textArea, char last = '.') {
    std::string area = textArea;
    area.resize(60, '.');
    return std::string(1, first) + area + std::string(1, last);
}

struct Installation {
    testsupport::TempDir dir;
    MessageFiles files;
    Installation() {
        SetMessageFile(files, dir.dos() + "UTILS.MSG");
        SetStandardMessageDirectory(files, dir.dos());
    }
    void program(const std::string& bytes) { testsupport::WriteFile(dir / "UTILS.MSG", bytes); }
    void standard(const std::string& bytes) { testsupport::WriteFile(dir / "STANDARD.MSG", bytes); }
};

// Terminator '#'; record 3 has none in its text area; record 4 ends exactly at byte 60 and holds
// the terminator in byte 61 as well; record 5 starts with the terminator.
std::string EdgeFile() {
    return Record('#', "first#rest") + Record('x', "second#") + Record('#', std::string(60, 'n')) +
           Record('#', std::string(59, 'w') + "#", '#') + Record('#', "#after") + "#trailing#";
}

TEST(MessageLookup, ReadsEachRecordByTheFirstRecordsTerminator) {
    Installation x;
    x.program(EdgeFile());
    EXPECT_EQ(GetMessage(x.files, 1), "first");
    EXPECT_EQ(GetMessage(x.files, 2), "second");  // byte 0 of a later record is not read
    EXPECT_EQ(GetMessage(x.files, 3), "");        // no terminator in the text area
    EXPECT_EQ(GetMessage(x.files, 4), std::string(59, 'w'));
    EXPECT_EQ(GetMessage(x.files, 5), "");
}

// Where GetMessage answers with a marker, FindMessage has no text; a text, even an empty one, it
// finds as GetMessage reads it.
TEST(MessageLookup, FindMessageTellsTextsFromMarkers) {
    Installation x;
    EXPECT_EQ(FindMessage(x.files, 1), std::nullopt);  // no file
    x.program("#short");
    EXPECT_EQ(FindMessage(x.files, 1), std::nullopt);  // no whole first record
    x.program(EdgeFile());
    EXPECT_EQ(FindMessage(x.files, 1), "first");
    EXPECT_EQ(FindMessage(x.files, 3), "");
    EXPECT_EQ(FindMessage(x.files, 5), "");
    EXPECT_EQ(FindMessage(x.files, 6), std::nullopt);
    EXPECT_EQ(FindMessage(x.files, 0), std::nullopt);
    x.standard(EdgeFile());
    std::remove((x.dir / "UTILS.MSG").c_str());
    EXPECT_EQ(FindMessage(x.files, 2), std::nullopt);  // the program file's, not the standard one
}

TEST(MessageLookup, NumbersWithoutAWholeRecordAnswerWithTheBracketedNumber) {
    Installation x;
    x.program(EdgeFile());  // five whole records and a fragment of ten bytes
    x.standard(EdgeFile());
    const std::vector<std::pair<int16_t, std::string>> cases = {
        {6, "[6]"},   {7, "[7]"},         {0, "[0]"},           {-1, "[-1]"},
        {-5, "[-5]"}, {32767, "[32767]"}, {-32768, "[-32768]"},
    };
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(GetMessage(x.files, n), expected) << n;
        EXPECT_EQ(GetStandardMessage(x.files, n), expected) << n;
    }
}

TEST(MessageLookup, AFileShorterThanOneRecordHasNoMessages) {
    for (const std::string& bytes : {std::string(), std::string("#"), std::string(61, '#')}) {
        Installation x;
        x.program(bytes);
        EXPECT_EQ(GetMessage(x.files, 1), "[1]") << bytes.size();
        EXPECT_TRUE(MessageFilesNotFound(x.files).size() == 1)
            << bytes.size();  // only STANDARD.MSG
    }
}

TEST(MessageLookup, AMissingFileAnswersWithItsOwnMarker) {
    Installation x;
    x.program(Record('~', "program~"));
    EXPECT_EQ(GetMessage(x.files, 1), "program");
    EXPECT_EQ(GetStandardMessage(x.files, 1), "*** PMS - DATEI NICHT GEFUNDEN ***");
    EXPECT_EQ(GetStandardMessage(x.files, -3), "*** PMS - DATEI NICHT GEFUNDEN ***");
    EXPECT_EQ(MessageFilesNotFound(x.files),
              std::vector<std::string>{x.dir.dos() + "STANDARD.MSG"});

    Installation y;
    y.standard(Record('~', "standard~"));
    EXPECT_EQ(GetStandardMessage(y.files, 1), "standard");
    EXPECT_EQ(GetMessage(y.files, 1), "*** PM - DATEI NICHT GEFUNDEN ***");
    EXPECT_EQ(MessageFilesNotFound(y.files), std::vector<std::string>{y.dir.dos() + "UTILS.MSG"});
}

TEST(MessageLookup, NothingIsCachedBetweenLookups) {
    Installation x;
    x.standard(Record('~', "old~"));
    EXPECT_EQ(GetStandardMessage(x.files, 1), "old");
    x.standard(Record('|', "new|"));
    EXPECT_EQ(GetStandardMessage(x.files, 1), "new");
}

TEST(MessageLookup, BeforeStartUpNoFileIsNamedAndNoneIsReportedMissing) {
    MessageFiles unset;
    EXPECT_EQ(GetMessage(unset, 1), "*** PM - DATEI NICHT GEFUNDEN ***");
    EXPECT_TRUE(MessageFilesNotFound(unset).empty());
}

}  // namespace
}  // namespace model
