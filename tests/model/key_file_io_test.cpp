// Scanning and rewriting key files on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "model/key_file.h"
#include "platform/file_size_limit.h"
#include "platform/files/fatal.h"
#include "support/test_support.h"

namespace model {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Gives each test its own temporary directory, with paths for a key file in it that does not exist
// until the test writes it. The helpers go through the real scan and rewrite, so a test compares
// lines as they are read with bytes as they are stored.
class KeyFileIo : public ::testing::Test {
protected:
    KeyFileIo() {
        paths = PathsOf(dir.dos(), "TEST    ");  // padded as the file list pads names
    }
    fs::path keyFile() const { return dir / "TEST.KEY"; }
    // Must be the name the rewrite itself uses: one test plants a link here and expects the
    // rewrite to fail because of it.
    fs::path tempFile() const { return dir / "$TMP$.KEY"; }

    // Reads to the end, as the visit returns true for each line. The lines are copied because a
    // string_view does not own its characters. A missing file and an empty one both give an empty
    // vector.
    std::vector<std::string> Scan() const {
        std::vector<std::string> lines;
        ScanKeyFile(paths.keyFile, [&](std::string_view line) {
            lines.emplace_back(line);
            return true;
        });
        return lines;
    }
    // Hands every line back unchanged, which is not a copy of the bytes: each line is written with
    // CR LF, whatever ended it before.
    bool Copy() {
        return RewriteKeyFile(paths,
                              [](const std::string& line, LineWriter& out) { out.writeLine(line); })
            .done();
    }
    // The order of a directory_iterator is unspecified, so the tests compare this only with an
    // empty list or a single name; a test expecting several names would have to sort them first.
    std::vector<std::string> DirectoryListing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename());
        return names;
    }

    // Declared before paths, which the constructor derives from it.
    testsupport::TempDir dir;
    KeyFilePaths paths;
};

// Ends the last line too. No lines give an empty file, while one empty line gives the two bytes CR
// LF; the deletion test depends on that difference.
std::string Dos(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

TEST_F(KeyFileIo, AnEmptyFileHasNoLinesAndGetsItsFirstGroupAppended) {
    WriteFile(keyFile(), "");
    EXPECT_TRUE(Scan().empty());
    // With no lines to read, the line transform has nothing to be called for; the two lines come
    // from the callback that runs at the end.
    EXPECT_TRUE(RewriteKeyFile(
        paths, [](const std::string& line, LineWriter& out) { out.writeLine(line); },
        [](LineWriter& out) {
            out.writeLine(SeparatorLine());
            out.writeLine(GroupLine("07"));
        }));
    EXPECT_EQ(ReadFile(keyFile()), Dos({SeparatorLine(), GroupLine("07")}));
    EXPECT_FALSE(fs::exists(tempFile()));
}

TEST_F(KeyFileIo, AMissingFileHasNoLinesAndIsNotRewritten) {
    EXPECT_TRUE(Scan().empty());
    // Set by both callbacks, so the check below covers the one at the end as well: a missing file
    // must not be taken for an empty one and be created with a first group.
    bool transformCalled = false;
    EXPECT_FALSE(RewriteKeyFile(
        paths, [&](const std::string&, LineWriter&) { transformCalled = true; },
        [&](LineWriter& out) {
            transformCalled = true;
            out.writeLine(SeparatorLine());
        }));
    EXPECT_FALSE(transformCalled);
    EXPECT_TRUE(DirectoryListing().empty());
}

TEST_F(KeyFileIo, ReadingFollowsTheDosLineRulesAndARewriteWritesWhatWasRead) {
    // CR ends a line with or without an LF after it, but an LF alone is a character of its line:
    // "c\nd" is one line, and the second CR after it ends an empty one. The NUL is added as a
    // string of its own because a literal would end there. 255 characters are the longest line
    // that is still read whole.
    const std::string bytes = std::string("a\rb\r\nc\nd\r\r") + std::string(1, '\0') +
                              "\x01\x1b\x7f\x80\xff\r" + std::string(255, 'L') + "\r\n" +
                              "last\x1a";
    WriteFile(keyFile(), bytes);
    const std::vector<std::string> expected = {"a",
                                               "b",
                                               "c\nd",
                                               "",
                                               std::string(1, '\0') + "\x01\x1b\x7f\x80\xff",
                                               std::string(255, 'L'),
                                               "last"};
    EXPECT_EQ(Scan(), expected);
    EXPECT_TRUE(Copy());
    EXPECT_EQ(ReadFile(keyFile()), Dos(expected) + "\x1a");  // the character 26 that ended it stays
    // The bytes have changed, since "a" now ends in CR LF and "last" has gained a line end before
    // the character 26, but the lines read must be the same.
    EXPECT_EQ(Scan(), expected);
}

// Its lines alone would lose what the reader cuts or never reaches: such a file is read and
// listed as ever, but never rewritten.
// Read by LF as well (a file saved with Unix line ends), a key file's lines are its lines, and the
// rewrite ends each with CR LF, a copy of every line included; read by DOS rules the same file is
// one line cut at 255 characters, which is never rewritten.
TEST_F(KeyFileIo, UnixLineEndsAreReadByTheirLinesWhereTheSettingsSaySoAndWrittenAsCrLf) {
    // Long enough that two lines pass the limit when read as one: 185 + 1 + 185 = 371 characters,
    // more than 255. Two lines of 100 would make 201, fit into one DOS line and be rewritten
    // without a refusal.
    const std::string line(185, 'x');
    const struct Case {
        const char* name;
        std::string bytes;
        RewriteOutcome::Kind dos, dosOrUnix;
    } cases[] = {
        {"LF alone", line + "\n" + line + "\n", RewriteOutcome::Kind::LinesNotKept,
         RewriteOutcome::Kind::Done},
        {"LF and CR LF mixed", line + "\n" + line + "\r\n", RewriteOutcome::Kind::LinesNotKept,
         RewriteOutcome::Kind::Done},
        {"the last line without an end", line + "\n" + line, RewriteOutcome::Kind::LinesNotKept,
         RewriteOutcome::Kind::Done},
        {"CR LF", line + "\r\n" + line + "\r\n", RewriteOutcome::Kind::Done,
         RewriteOutcome::Kind::Done},
    };
    for (const Case& c : cases) {
        for (const bool unix : {false, true}) {
            WriteFile(keyFile(), c.bytes);
            RewriteSettings settings;
            if (unix) settings.lineEnds = platform::TextReader::LineEnds::DosOrUnix;
            const RewriteOutcome outcome = RewriteKeyFile(
                paths, [](const std::string& l, LineWriter& out) { out.writeLine(l); }, {},
                settings);
            EXPECT_EQ(outcome.kind, unix ? c.dosOrUnix : c.dos) << c.name << " " << unix;
            // Changes are counted by lines, not bytes: a file whose LFs become CR LF has none to
            // report.
            EXPECT_TRUE(outcome.changes.empty()) << c.name;
            EXPECT_EQ(ReadFile(keyFile()), outcome.done() ? Dos({line, line}) : c.bytes)
                << c.name << " " << unix;
        }
    }
}

// A rewrite that writes the same bytes again replaces the file (a new inode), unless its settings
// leave an unchanged file as it is; a file it would write differently is replaced all the same.
TEST_F(KeyFileIo, ARewriteOfTheSameBytesLeavesTheFileWhereTheSettingsSaySo) {
    // leftAlone is true where writing the lines back gives the same bytes. "a\rb\r\n" would become
    // "a\r\nb\r\n", and a last line without an end would gain one, so these two are replaced under
    // either setting.
    const struct Case {
        const char* name;
        std::string bytes;
        bool leftAlone;  // with leavesUnchangedFile
    } cases[] = {
        {"CR LF lines", Dos({"a", "b"}), true},
        {"an empty file", "", true},
        {"an end mark kept", Dos({"a"}) + "\x1a", true},
        {"a line ended by CR alone", "a\rb\r\n", false},
        {"a last line without an end", "a\r\nb", false},
    };
    for (const Case& c : cases) {
        for (const bool leave : {false, true}) {
            WriteFile(keyFile(), c.bytes);
            // The inode number tells a replaced file from one left alone even when the bytes are
            // equal. The old file still exists while the new one is written beside it, so the two
            // cannot share a number.
            struct stat before {};
            ASSERT_EQ(::stat(keyFile().c_str(), &before), 0);
            RewriteSettings settings;
            settings.leavesUnchangedFile = leave;
            const RewriteOutcome outcome = RewriteKeyFile(
                paths, [](const std::string& l, LineWriter& out) { out.writeLine(l); }, {},
                settings);
            ASSERT_TRUE(outcome.done()) << c.name;
            struct stat after {};
            ASSERT_EQ(::stat(keyFile().c_str(), &after), 0);
            const bool left = leave && c.leftAlone;
            EXPECT_EQ(after.st_ino == before.st_ino, left) << c.name << " " << leave;
            EXPECT_EQ(outcome.replaced, !left) << c.name << " " << leave;
            if (left) {
                EXPECT_EQ(ReadFile(keyFile()), c.bytes) << c.name;
            }
            EXPECT_EQ(DirectoryListing(), std::vector<std::string>{"TEST.KEY"}) << c.name;
        }
    }
}

// A key file named by its host path: a "\" in its name is a character of the name, not a
// separator, and the temporary file stands beside it.
TEST_F(KeyFileIo, AKeyFileNamedByItsHostPathIsRewrittenUnderThatName) {
    // The C++ escape stands for a single backslash. Were it taken for a separator, the rewrite
    // would look for name.KEY in a directory "odd".
    const fs::path odd = dir / "odd\\name.KEY";
    WriteFile(odd, Dos({"a"}));
    const KeyFilePaths host = PathsOfHostFile(odd.string());
    const RewriteOutcome outcome =
        RewriteKeyFile(host, [](const std::string&, LineWriter& out) { out.writeLine("b"); });
    ASSERT_TRUE(outcome.done());
    EXPECT_EQ(ReadFile(odd), Dos({"b"}));
    EXPECT_EQ(DirectoryListing(), std::vector<std::string>{"odd\\name.KEY"});
    std::vector<std::string> scanned;
    ScanKeyFile(host.keyFile, [&](std::string_view line) {
        scanned.emplace_back(line);
        return true;
    });
    EXPECT_EQ(scanned, std::vector<std::string>{"b"});
}

TEST_F(KeyFileIo, AFileThatDoesNotReadWholeIsNeverRewritten) {
    const std::string line185 = EntryLine('A', kSeparator, "01", "", "", "text", "");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // as the scan delivers them
    };
    // The literals are split after \x1a on purpose: a hex escape takes in all the hex digits that
    // follow, so "\x1ab" would be one escape and not a character 26 before a "b". In the last case
    // two entry lines joined by an LF run past 255 characters, and the scan delivers only the
    // first 255.
    const Case cases[] = {
        {"a line of 256 characters",
         "a\r\n" + std::string(256, 'L') + "\r\n",
         {"a", std::string(255, 'L')}},
        {"data after a character 26",
         "a\r\n\x1a"
         "b\r\n",
         {"a"}},
        {"a character 26 in a line",
         "ab\x1a"
         "cd",
         {"ab"}},
        {"Unix line ends",
         line185 + "\n" + line185 + "\n",
         {(line185 + "\n" + line185).substr(0, 255)}},
    };
    for (const Case& c : cases) {
        WriteFile(keyFile(), c.bytes);
        EXPECT_EQ(Scan(), c.lines) << c.name;
        // The callback at the end must not run either: by then the reader has already lost
        // something, and lines appended after it would not make the file whole.
        bool atEndCalled = false;
        const RewriteOutcome outcome = RewriteKeyFile(
            paths, [](const std::string& line, LineWriter& out) { out.writeLine(line); },
            [&](LineWriter& out) {
                atEndCalled = true;
                out.writeLine(SeparatorLine());
            });
        EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::LinesNotKept) << c.name;
        EXPECT_FALSE(atEndCalled) << c.name;
        EXPECT_EQ(ReadFile(keyFile()), c.bytes) << c.name;
        EXPECT_EQ(DirectoryListing(), std::vector<std::string>{"TEST.KEY"}) << c.name;
    }
}

TEST_F(KeyFileIo, AnAbandonedRewriteChangesNothing) {
    WriteFile(keyFile(), Dos({"one", "two", "three"}));
    std::vector<std::string> seen;
    const RewriteOutcome outcome =
        RewriteKeyFile(paths, [&](const std::string& line, LineWriter& out) {
            seen.push_back(line);
            // Written before the refusal on purpose: output already handed to the writer must be
            // dropped along with the rest, and "one" has been replaced by then too.
            out.writeLine("changed");
            if (line == "two") out.abandon();
        });
    EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::Abandoned);
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));  // it stops reading there
    EXPECT_EQ(ReadFile(keyFile()), Dos({"one", "two", "three"}));
    EXPECT_EQ(DirectoryListing(), std::vector<std::string>{"TEST.KEY"});
}

TEST_F(KeyFileIo, ALastLineWithoutLineEndIsALine) {
    WriteFile(keyFile(), "one\r\ntwo");
    EXPECT_EQ(Scan(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(KeyFileIo, TheScanStopsWhenTheVisitSaysSo) {
    WriteFile(keyFile(), Dos({"1", "2", "3", "4", "5"}));
    std::vector<std::string> seen;
    ScanKeyFile(paths.keyFile, [&](std::string_view line) {
        seen.emplace_back(line);
        // The line for which the visit returns false has already been delivered: after "1" the
        // size is 1 and reading goes on, after "2" it is 2 and the scan stops.
        return seen.size() < 2;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
}

TEST_F(KeyFileIo, TheTransformDecidesWhatReplacesEachLine) {
    WriteFile(keyFile(), Dos({"keep", "drop", "double", "replace"}));
    EXPECT_TRUE(RewriteKeyFile(
        paths,
        [](const std::string& line, LineWriter& out) {
            // Writing nothing for a line removes it from the file; there is no separate call for
            // that.
            if (line == "drop") return;
            // Goes on to the next statement, so "double" itself follows "before": a transform may
            // write several lines for one it is given.
            if (line == "double") out.writeLine("before");
            out.writeLine(line == "replace" ? "replaced" : line);
        },
        [](LineWriter& out) { out.writeLine("appended"); }));
    EXPECT_EQ(ReadFile(keyFile()), Dos({"keep", "before", "double", "replaced", "appended"}));
}

TEST_F(KeyFileIo, TheKeyFileKeepsItsPermissionBits) {
    WriteFile(keyFile(), Dos({"line"}));
    // Where a new file takes the old one's place, it starts with permissions of its own, so the
    // rewrite has to carry these bits over.
    fs::permissions(keyFile(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(Copy());
    EXPECT_EQ(fs::status(keyFile()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(KeyFileIo, ASymbolicLinkPlantedAsTheTemporaryFileIsNotFollowed) {
    const fs::path victim = dir / "victim";
    WriteFile(victim, "precious");
    WriteFile(keyFile(), Dos({"line"}));
    // Opening the temporary file through this link would overwrite the victim's contents. The
    // rewrite has to fail on the name already taken and leave both files as they were.
    fs::create_symlink(victim, tempFile());
    EXPECT_FALSE(Copy());
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(ReadFile(keyFile()), Dos({"line"}));
}

TEST_F(KeyFileIo, ARewriteThatCannotHaveTheDirectoryChangesNothing) {
    // The outer rewrite holds the directory while the inner one, for another key file of the same
    // directory, waits for it in vain.
    WriteFile(keyFile(), Dos({"outer"}));
    WriteFile(dir / "OTHER.KEY", Dos({"inner"}));
    const KeyFilePaths other = PathsOf(dir.dos(), "OTHER");
    // Starts as true so that the check after the rewrite also fails if the transform was never
    // called.
    bool innerResult = true;
    EXPECT_TRUE(RewriteKeyFile(paths, [&](const std::string& line, LineWriter& out) {
        // Runs inside the outer rewrite's transform, so the directory cannot become free until
        // this call returns. It has to give up with EBUSY; waiting without a limit would hang the
        // test.
        const RewriteOutcome inner = RewriteKeyFile(
            other, [](const std::string&, LineWriter& innerOut) { innerOut.writeLine("changed"); },
            {}, {50});
        innerResult = inner.done();
        EXPECT_EQ(inner.error, EBUSY);
        out.writeLine(line + " rewritten");
    }));
    EXPECT_FALSE(innerResult);
    EXPECT_EQ(ReadFile(dir / "OTHER.KEY"), Dos({"inner"}));
    EXPECT_EQ(ReadFile(keyFile()), Dos({"outer rewritten"}));
    EXPECT_FALSE(fs::exists(tempFile()));
}

TEST_F(KeyFileIo, AReadOnlyKeyFileIsNotRewritten) {
    WriteFile(keyFile(), Dos({"line"}));
    // Replacing a file by renaming another over it needs write permission for the directory, not
    // for the file, so a read-only key file would not stop the rewrite by itself; the rewrite has
    // to refuse it.
    fs::permissions(keyFile(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(Copy());
    EXPECT_EQ(ReadFile(keyFile()), Dos({"line"}));
    EXPECT_EQ(fs::status(keyFile()).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(DirectoryListing(), std::vector<std::string>{"TEST.KEY"});
}

TEST_F(KeyFileIo, OnlyAKeyFileWithoutLinesIsDeleted) {
    // One empty line is still a line, though it holds no text, so the file is kept.
    WriteFile(keyFile(), Dos({""}));
    EXPECT_FALSE(DeleteKeyFileIfEmpty(paths));
    EXPECT_EQ(ReadFile(keyFile()), Dos({""}));
    WriteFile(keyFile(), "");
    EXPECT_TRUE(DeleteKeyFileIfEmpty(paths));
    EXPECT_TRUE(DirectoryListing().empty());
    // The file is gone now: deleting a missing file counts as not deleted, not as a success.
    EXPECT_FALSE(DeleteKeyFileIfEmpty(paths));
}

TEST_F(KeyFileIo, AnEmptyKeyFileIsNotDeletedWhileARewriteRuns) {
    // The rewrite that gives the empty file a line holds the directory while the deletion waits
    // for it in vain; afterwards the file holds the line and is kept.
    WriteFile(keyFile(), "");
    // Starts as true, so the check below also proves that the callback ran.
    bool deleted = true;
    EXPECT_TRUE(RewriteKeyFile(
        paths, [](const std::string& line, LineWriter& out) { out.writeLine(line); },
        [&](LineWriter& out) {
            // The file is still empty on disk at this moment, so its contents alone would allow
            // the deletion; only the directory held by the rewrite prevents it. Otherwise the line
            // written next would belong to a file just deleted.
            deleted = DeleteKeyFileIfEmpty(paths, 50).has_value();
            out.writeLine(SeparatorLine());
        }));
    EXPECT_FALSE(deleted);
    // The directory is free again, so this refusal comes from the line the file now holds.
    EXPECT_FALSE(DeleteKeyFileIfEmpty(paths, 50));
    EXPECT_EQ(ReadFile(keyFile()), Dos({SeparatorLine()}));
    EXPECT_EQ(DirectoryListing(), std::vector<std::string>{"TEST.KEY"});
}

TEST_F(KeyFileIo, AFatalErrorDuringARewriteLeavesTheKeyFileAndNoTemporaryFile) {
    std::vector<std::string> lines(5000, EntryLine('C', kSeparator, "01", "", "", "text", ""));
    WriteFile(keyFile(), Dos(lines));
    int seen = 0;
    EXPECT_THROW(RewriteKeyFile(paths,
                                [&](const std::string& line, LineWriter& out) {
                                    out.writeLine(line + "changed");
                                    if (++seen == 4000) platform::Fatal(5, "cannot read");
                                }),
                 platform::FatalError);
    EXPECT_EQ(ReadFile(keyFile()), Dos(lines));
    EXPECT_EQ(DirectoryListing(), std::vector<std::string>{"TEST.KEY"});
}

TEST_F(KeyFileIo, AFailedWriteLeavesTheKeyFileAndNoTemporaryFileAndSaysWhy) {
    std::vector<std::string> lines(5000, EntryLine('C', kSeparator, "01", "", "", "text", ""));
    WriteFile(keyFile(), Dos(lines));
    // Set only after the key file has been written, since that file is itself longer than the
    // limit. 5000 lines need no more than 14 bytes each to pass 65,536.
    FileSizeLimit limit(64 * 1024);  // the new contents cannot be written in full
    const RewriteOutcome outcome = RewriteKeyFile(
        paths, [](const std::string& line, LineWriter& out) { out.writeLine(line + "x"); });
    // A failed system call is reported as NotDone with its errno value, apart from Abandoned,
    // where the transform refused, and LinesNotKept, where the file does not read whole.
    EXPECT_EQ(outcome.kind, RewriteOutcome::Kind::NotDone);
    EXPECT_EQ(outcome.error, EFBIG);
    EXPECT_EQ(ReadFile(keyFile()), Dos(lines));
    EXPECT_EQ(DirectoryListing(), std::vector<std::string>{"TEST.KEY"});
}

// ---- the group walk over a key file's lines ----

const std::string kEntry1 = EntryLine('C', kSeparator, "01", "one", "", "A", "");
// Belongs to group 6, so the walk over group 5 must not report it.
const std::string kEntry2 = EntryLine('D', kFirstMark, "02", "two", "", "B", "");
const std::string kBlankStart = " a blank-start line";

// A key file whose first separator line is followed by a code line, with a blank-start line and
// "X" and "R" lines inside group 5.
const std::vector<std::string> kGroupsFile = {
    FlagLine(),      CodeLine(" A", "first code"),
    SeparatorLine(), CodeLine(" B", "second code"),
    GroupLine("05"), kEntry1,
    kBlankStart,     CodeLine(" Q", "inside"),
    FlagLine(),      SeparatorLine(),
    GroupLine(" 6"), kEntry2,
};

TEST_F(KeyFileIo, XAndRLinesInsideAGroupAreEntriesAndBlankStartLinesAreNot) {
    WriteFile(keyFile(), Dos(kGroupsFile));
    std::vector<int> entryLines;  // line numbers of group 5's entries
    int lineNumber = 0;
    // The walk keeps its place between calls, so it has to be given every line from the first one
    // on, not only those of its group.
    GroupWalk walk(5);
    ScanKeyFile(paths.keyFile, [&](std::string_view line) {
        ++lineNumber;
        if (walk.visit(line) == GroupWalk::Step::Entry) entryLines.push_back(lineNumber);
        // Reading goes on past group 5, so the test also shows that nothing after its end is
        // reported.
        return true;
    });
    EXPECT_EQ(entryLines, (std::vector<int>{6, 8, 9}));
}

}  // namespace
}  // namespace model
