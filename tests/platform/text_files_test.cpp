/*
 * Checks how TextReader splits files into lines, using small files written to a temporary
 * directory and opened through its DOS path. Most tests compare the returned lines with a table or
 * with a list built alongside the file's bytes; ReadAll does this through both the string and the
 * view form of readLine. Further tests cover what a line alone doesn't show: its uncut length, the
 * kind of line end, the offset of a character 26, and which paths refuse to open. Several files
 * are larger than 65536 bytes, so that lines, line ends and the end mark fall on or beyond a
 * buffer boundary. The last test sets the process-wide termination signal and must clear it again.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/files/termination.h"
#include "platform/terminal/signals.h"
#include "support/test_support.h"

namespace {

using platform::TextReader;
using testsupport::TempDir;
using testsupport::WriteFile;

// Every line, read once into a string and once as a view of the reader's buffer: the two must
// agree.
std::vector<std::string> ReadAll(const std::string& dosPath) {
    // Two readers on the same file keep separate positions, so neither form of reading disturbs
    // the other.
    auto reader = TextReader::open(dosPath), viewer = TextReader::open(dosPath);
    // A failed open is reported here without stopping the test; the loops below then don't run and
    // the result is an empty list.
    EXPECT_TRUE(reader.has_value() && viewer.has_value());
    std::vector<std::string> lines, viewed;
    std::string line;
    while (reader && reader->readLine(line)) lines.push_back(line);
    // The view refers to the reader's own buffer, so each line is copied into the list before the
    // next read.
    std::string_view view;
    while (viewer && viewer->readLine(view)) viewed.emplace_back(view);
    EXPECT_EQ(viewed, lines);
    return lines;
}

// One file and the lines expected from it; the name appears only in the failure message.
struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

// By default a CR ends a line, with or without an LF after it, while an LF that follows no CR
// stays in the text. So "ab\n\rcd" gives "ab\n" and "cd", and "ab\r\r\ncd" has an empty line
// between its two CRs.
TEST(TextReader, FollowsTheDosLineRules) {
    const std::string lf = "\n", cr = "\r";
    // Some literals are split after \x1a because a following letter such as e or c would be read
    // as another hex digit of the escape. The string with a NUL in it is given its length, 6,
    // since it would otherwise end at the NUL.
    const std::vector<LineCase> cases = {
        {"crlf", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"lone cr", "ab\rcd\r", {"ab", "cd"}},
        {"lone lf is a character", "ab\ncd\r\n", {"ab\ncd"}},
        {"lf cr", "ab\n\rcd", {"ab\n", "cd"}},
        {"last line without end", "ab\r\ncd", {"ab", "cd"}},
        {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"empty file", "", {}},
        {"ctrl-z ends the file",
         "ab\r\ncd\x1a"
         "ef\r\ngh\r\n",
         {"ab", "cd"}},
        {"ctrl-z at a line start",
         "ab\r\n\x1a"
         "cd\r\n",
         {"ab"}},
        {"two crs give an empty line", "ab\r\r\ncd", {"ab", "", "cd"}},
        {"any byte kept",
         std::string("a\0b\x01\xff\x7f", 6) + "\r\n",
         {std::string("a\0b\x01\xff\x7f", 6)}},
    };
    TempDir dir;
    for (const LineCase& c : cases) {
        WriteFile(dir / "T.TXT", c.bytes);
        EXPECT_EQ(ReadAll(dir.dos() + "T.TXT"), c.lines) << c.name;
    }
}

// With DosOrUnix an LF ends a line by itself too, yet CR LF still counts as one end. The bytes
// "ab\n\rcd", two lines under the default rules, become three here: the LF ends "ab" and the CR
// ends an empty line.
TEST(TextReader, UnixLineEndsWhereAsked) {
    const std::vector<LineCase> cases = {
        {"lf", "ab\ncd\n", {"ab", "cd"}},
        {"crlf stays one end", "ab\r\ncd", {"ab", "cd"}},
        {"lf cr is two ends", "ab\n\rcd", {"ab", "", "cd"}},
        {"empty lines", "\n\nx", {"", "", "x"}},
        {"ctrl-z still ends the file",
         "ab\n\x1a"
         "cd\n",
         {"ab"}},
    };
    TempDir dir;
    for (const LineCase& c : cases) {
        WriteFile(dir / "T.TXT", c.bytes);
        auto reader = platform::TextReader::open(dir.dos() + "T.TXT",
                                                 platform::TextReader::LineEnds::DosOrUnix);
        ASSERT_TRUE(reader);
        std::vector<std::string> lines;
        std::string line;
        while (reader->readLine(line)) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// A line returns at most 255 characters, and what is cut off must not turn up as a line of its
// own. The first line has 254 + 3 = 257 characters, so it keeps the "b" and loses "cd"; the count
// of 3 shows that no remainder was returned.
TEST(TextReader, CutsLongLinesAt255AndSkipsTheRest) {
    TempDir dir;
    const std::string longLine(300, 'x');
    WriteFile(dir / "L.TXT", std::string(254, 'a') + "bcd\r\n" + longLine + "\r\nshort\r\n");
    const auto lines = ReadAll(dir.dos() + "L.TXT");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(254, 'a') + "b");
    EXPECT_EQ(lines[1], std::string(255, 'x'));
    EXPECT_EQ(lines[2], "short");
}

TEST(TextReader, ReadsLinesAcrossBufferBoundaries) {
    TempDir dir;
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 5000; ++i) {
        // The longest line is 199 + 4 = 203 characters, below the cut at 255, so each must come
        // back whole. The number at its end makes a lost or repeated line show up.
        expected.push_back(std::string(static_cast<size_t>(i % 200), 'k') + std::to_string(i));
        // Every third line ends in a lone CR, so both kinds of end occur throughout the roughly
        // half a million bytes.
        bytes += expected.back() + (i % 3 == 0 ? "\r" : "\r\n");
    }
    WriteFile(dir / "BIG.TXT", bytes);
    EXPECT_EQ(ReadAll(dir.dos() + "BIG.TXT"), expected);
}

TEST(TextReader, CtrlZEndsTheFileInALaterBufferAndAtABufferStart) {
    TempDir dir;
    // With 100000 bytes, 1000 full lines of 100 bytes fit and character 26 stands at a line start
    // in the second buffer, adding no line. With 65536, 655 full lines take 65500 bytes and a line
    // of 36 characters fills the rest, so character 26 is the first byte of the second buffer and
    // ends that line.
    for (const size_t before : {size_t{100000}, size_t{65536}}) {
        // Lines of 98 characters and CR LF fill `before` bytes, the last line cut short.
        std::string bytes;
        std::vector<std::string> expected;
        while (bytes.size() < before) {
            const std::string line(std::min<size_t>(98, before - bytes.size()), 'z');
            bytes += line;
            expected.push_back(line);
            // No room is left for CR LF, so the last line stays without an end.
            if (bytes.size() + 2 > before) break;
            bytes += "\r\n";
        }
        bytes.resize(before, 'z');
        expected.back().resize(expected.back().size() + (before - bytes.size()), 'z');
        // The text after the mark must not appear in the result.
        WriteFile(dir / "Z.TXT", bytes + "\x1a" + "after\r\n");
        EXPECT_EQ(ReadAll(dir.dos() + "Z.TXT"), expected) << before;
    }
}

TEST(TextReader, AtEndSeesCtrlZAndThePhysicalEnd) {
    TempDir dir;
    WriteFile(dir / "E.TXT", "one\r\n\x1a");
    auto reader = TextReader::open(dir.dos() + "E.TXT");
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->atEnd());
    std::string line;
    EXPECT_TRUE(reader->readLine(line));
    // One byte is still unread, but it is character 26, so the reader must already report the end.
    EXPECT_TRUE(reader->atEnd());
    EXPECT_FALSE(reader->readLine(line));
    // The failed read also empties the string, which held "one" until then.
    EXPECT_EQ(line, "");
}

TEST(TextReader, OpensOnlyRegularFiles) {
    TempDir dir;
    // Nobody writes to this pipe, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(mkfifo((dir / "PIPE.KEY").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "SUB.KEY");
    EXPECT_FALSE(TextReader::open(dir.dos() + "PIPE.KEY"));  // would hang if it were opened
    EXPECT_FALSE(TextReader::open(dir.dos() + "SUB.KEY"));
    EXPECT_FALSE(TextReader::open(dir.dos() + "MISSING.KEY"));
    EXPECT_FALSE(TextReader::open("/dev/null"));
}

}  // namespace

namespace {

// What the line rules hide, as the reader tells it line by line: the whole length and the end of
// each line, and where a character 26 ended the file. Read once into strings and once as views,
// across buffer boundaries too.
TEST(TextReader, TellsHowEachLineStoodInTheFile) {
    using End = TextReader::LineShape::End;
    // Expected shape of one line. The length counts the characters before the line end, including
    // those readLine cuts off, and firstLineFeed is a zero-based position within the line, -1 if
    // it has none. The defaulted comparison lets whole vectors be compared.
    struct Shape {
        int64_t length;
        End end;
        int64_t firstLineFeed = -1;
        bool operator==(const Shape&) const = default;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Shape> shapes;
        std::optional<int64_t> endMark;
    };
    // Longer than the 65536 bytes of a buffer, so whatever follows it lies in a later one.
    const std::string longLine(70000, 'L');
    // The end mark is an offset from the start of the file, not of the line: "ab\r\ncd" puts it at
    // 6, and 70000 characters plus CR LF at 70002. An empty last field means that no character 26
    // ended the file.
    const std::vector<Case> cases = {
        {"CR LF, lone CR, no end",
         "ab\r\ncd\ref",
         {{2, End::CrLf}, {2, End::Cr}, {2, End::None}},
         {}},
        {"a line feed is part of a line", "a\nb\n\r\n", {{4, End::CrLf, 1}}, {}},
        {"a line feed far in a long line",
         std::string(300, 'x') + "\n\r\nab\r\n",
         {{301, End::CrLf, 300}, {2, End::CrLf}},
         {}},
        {"a line feed in a later buffer",
         longLine + "\r\n" + "a\nb",
         {{70000, End::CrLf}, {3, End::None, 1}},
         {}},
        {"a cut line keeps its length", std::string(300, 'x') + "\r\n", {{300, End::CrLf}}, {}},
        {"a line across buffers", longLine + "\r" + "z", {{70000, End::Cr}, {1, End::None}}, {}},
        {"a lone CR at the very end", "ab\r", {{2, End::Cr}}, {}},
        // The CR is the last byte of the first buffer, its LF the first of the next, full one.
        {"CR LF split by a buffer",
         std::string(65535, 'L') + "\r\n" + std::string(70000, 'M') + "\r\n",
         {{65535, End::CrLf}, {70000, End::CrLf}},
         {}},
        {"character 26 inside a line",
         "ab\r\ncd\x1a"
         "ef",
         {{2, End::CrLf}, {2, End::None}},
         6},
        {"character 26 at a line's start", "ab\r\n\x1a", {{2, End::CrLf}}, 4},
        {"character 26 in a later buffer", longLine + "\r\n\x1a", {{70000, End::CrLf}}, 70002},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteFile(dir / "F.KEY", c.bytes);
        for (const bool asView : {false, true}) {
            auto reader = TextReader::open(dir.dos() + "F.KEY");
            ASSERT_TRUE(reader);
            std::vector<Shape> shapes;
            std::string line;
            std::string_view view;
            // The shape describes the line just read, so it is fetched before the next call to
            // readLine.
            while (asView ? reader->readLine(view) : reader->readLine(line))
                shapes.push_back({reader->lastLineShape().length, reader->lastLineShape().end,
                                  reader->lastLineShape().firstLineFeed});
            EXPECT_EQ(shapes, c.shapes) << c.name << (asView ? " (views)" : "");
            // Asked only after the loop has read to the end, when a character 26 would have been
            // met.
            EXPECT_EQ(reader->endMarkOffset(), c.endMark) << c.name;
        }
    }
}

// A request to end the program that arrives while a huge file is read ends the read at the next
// block, whatever is left of the file: here a line, then a hole of 4 GB that is one long line.
TEST(TextReader, ARequestToEndStopsTheReadingOfAHugeFile) {
    TempDir dir;
    const auto path = dir / "HUGE.KEY";
    WriteFile(path, "line\r\n");
    // Extending the file this way leaves a hole that reads as zero bytes, with no line end in it,
    // and needs hardly any disk space.
    ASSERT_EQ(::truncate(path.c_str(), int64_t{4} << 30), 0);
    auto reader = TextReader::open(dir.dos() + "HUGE.KEY");
    ASSERT_TRUE(reader);
    std::string line;
    ASSERT_TRUE(reader->readLine(line));
    ASSERT_EQ(line, "line");
    // Sets the request directly instead of raising a signal, and only after the first line has
    // been read normally.
    platform::TerminationSignal() = SIGTERM;
    int ended = 0;
    try {
        while (reader->readLine(line)) {}
    } catch (const platform::TerminationRequest& request) {
        ended = request.signalNumber();
    }
    // The request is shared by the whole process; left set, it could end reads in later tests.
    platform::TerminationSignal() = 0;
    EXPECT_EQ(ended, SIGTERM);
}

}  // namespace
