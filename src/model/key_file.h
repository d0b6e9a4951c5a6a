#pragma once
// The key file model: line layout, the scan, the crash-safe rewrite through "$TMP$.KEY" and the
// group walk. Every key file screen reads and changes key files only through this.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/files/file_calls.h"

namespace model {

inline constexpr int kKeyLineLength = 185;
inline constexpr char kSeparator = '|';
inline constexpr int kLineTableSlots = 40;
inline constexpr int kTextReadLength = 70;  // screens read the two text fields this far

// Line kinds (column 1). A blank (or an empty line) is a blank-start line; any other character
// is an entry line.
inline constexpr char kFlagLine = 'R', kCodeLine = 'X', kSeparatorLine = '!', kGroupLine = '*';

// Markers (column 2) of an entry line; kSeparator when neither mark is set.
inline constexpr char kFirstMark = '*', kSecondMark = '$';

// Where a field stands in a line: its first column (1-based) and its width. The separator that
// closes it stands in the column after its last.
struct FieldPosition {
    int first, width;
    constexpr int last() const { return first + width - 1; }
};
inline constexpr FieldPosition kCodeField{3, 2}, kFreeField{6, 8}, kLogoField{15, 8},
    kMainTextField{24, 80}, kSecondTextField{105, 80};

// The lines a screen listed, by their number in the list (1 to 40).
class LineTable {
public:
    std::string& slot(int n) { return slots_.at(static_cast<size_t>(n - 1)); }
    const std::string& slot(int n) const { return slots_.at(static_cast<size_t>(n - 1)); }

private:
    std::array<std::string, kLineTableSlots> slots_;
};

// Fixed lines and entry lines, each exactly 185 characters: every field is padded with blanks
// on the right to its width (a longer value is cut to it).
std::string FlagLine();
std::string SeparatorLine();
std::string GroupLine(const std::string& twoDigits);
std::string CodeLine(const std::string& code, const std::string& text);
std::string EntryLine(char kind, char marker, const std::string& entryCode,
                      const std::string& freeField, const std::string& logoField,
                      const std::string& mainText, const std::string& secondText);

// Field reads by column position (1-based, inclusive); short lines read as blanks past their end.
std::string Columns(std::string_view line, int first, int last);
std::string CodeField(std::string_view line);   // columns 3-4
std::string FreeField(std::string_view line);   // columns 6-13
std::string LogoField(std::string_view line);   // columns 15-22
std::string MainText(std::string_view line);    // columns 24-93
std::string SecondText(std::string_view line);  // columns 105-174
char LineKind(std::string_view line);           // column 1; blank for an empty line

// The value of columns 3-4 as a decimal number, leading blanks allowed; 0 when not a number.
int GroupNumberOf(std::string_view line);
// Whether a line is an entry of a group: its first character is none of "*", "!" and blank.
// An empty line is never an entry.
bool IsEntryLine(std::string_view line);

// The extension of every key file, and the one temporary key file of a directory.
inline constexpr const char* kKeyExtension = ".KEY";
inline constexpr const char* kTempFileName = "$TMP$.KEY";

// Language directory + key file name without its trailing blanks + ".KEY".
std::string KeyFilePath(const std::string& languageDirectory, const std::string& keyFileName);
// Language directory + "$TMP$.KEY".
std::string TempFilePath(const std::string& languageDirectory);
// The key file and the temporary key file that its rewrites go through.
struct KeyFilePaths {
    std::string keyFile, tempFile;
};
KeyFilePaths PathsOf(const std::string& languageDirectory, const std::string& keyFileName);
// A key file named by its host path as a tool's user gave it ("\" and all), with the temporary
// key file of its directory.
KeyFilePaths PathsOfHostFile(const std::string& hostPath);

// Passes every line of the key file in order to visit; visit returns false to stop early.
// A key file that cannot be opened delivers no line.
// The line handed to visit is valid only during the call.
void ScanKeyFile(const std::string& keyFilePath,
                 const std::function<bool(std::string_view)>& visit);

// Where a transform writes the new contents.
class LineWriter {
public:
    virtual ~LineWriter() = default;
    virtual void writeLine(const std::string& line) = 0;
    // The file no longer holds what the change was made for (another user changed it since the
    // screen read it): the rewrite does not take place.
    virtual void abandon() = 0;
};

// How long a rewrite waits for another process's rewrite in the same directory to finish.
inline constexpr int kRewriteLockWaitMs = 5000;

// How a rewrite reads and reaches the disk: how long it waits for another process's rewrite, the
// file calls it writes through (the system's own unless a test puts in failing ones), what ends a
// line it reads, and whether new contents that are the old ones byte for byte (changes that
// change nothing, checks alone) are put in place all the same, as the screens' stores are, or
// leave the file as it is (its inode and times). DosOrUnix reads a file saved with Unix line
// ends (LF alone) by its lines, which the rewrite then ends with CR LF as every line it writes:
// it is for a tool that converts such files; the screens read by DOS rules, where an LF is a
// character of a line.
struct RewriteSettings {
    int lockWaitMs = kRewriteLockWaitMs;
    const platform::FileCalls* calls = &platform::SystemFileCalls();
    platform::TextReader::LineEnds lineEnds = platform::TextReader::LineEnds::Dos;
    bool leavesUnchangedFile = false;
};

// Where a line stands among the groups of a file: under which group line (none: before the
// first one), and after how many entry lines since that group line (or since the start).
struct LinePlace {
    std::optional<std::string> groupLine;
    size_t entriesBefore = 0;
    bool operator==(const LinePlace&) const = default;
};

// The place of the next line, while the lines of a file pass in order.
class PlaceWalk {
public:
    void pass(std::string_view line);
    const LinePlace& next() const { return next_; }

private:
    LinePlace next_;
};

// What a rewrite changed at one place: from line `at` of the new contents (counted from 0) the
// lines `added` stand where the old contents had the lines `removed`. A rewrite's changes are in
// file order and never touch each other: a line the rewrite copied stands between two of them.
// What an undo relies on is kept with it: the lines next to it in the new contents (before `at`,
// and after the added lines; none: the start or the end of the file), and the place of its first
// line in the old contents.
struct LineChange {
    size_t at = 0;
    std::vector<std::string> removed, added;
    std::optional<std::string> before, after;
    LinePlace place;
    bool operator==(const LineChange&) const = default;
};

// What became of a rewrite. Only Done changed the key file.
struct RewriteOutcome {
    enum class Kind {
        Done,
        NotDone,           // the file could not be opened, replaced or written; error says why
        LinesNotKept,      // the file holds lines that a rewrite would cut or drop
        Abandoned,         // the transform abandoned it: the lines are not what it was made for
        ChangedMeanwhile,  // the file changed after it was read (another program wrote to it)
    };
    RewriteOutcome() = default;
    RewriteOutcome(Kind k, int e = 0, std::vector<LineChange> c = {})
            : kind(k), error(e), changes(std::move(c)) {}
    Kind kind = Kind::NotDone;
    int error = 0;                    // NotDone: the host's error number, 0 when there is none
    std::vector<LineChange> changes;  // Done: what it changed (lines it copied do not count)
    // Done: whether the file was replaced; not where leavesUnchangedFile left it as it is.
    bool replaced = false;
    bool done() const { return kind == Kind::Done; }
    explicit operator bool() const { return done(); }
};

// Rewrites the key file: eachLine sees every line in order and writes what replaces it; atEnd may
// write further lines after the last one. The key file is at every moment either its old or its
// new contents, and it is left as it is (no "$TMP$.KEY" left either) unless the rewrite is Done:
// when it cannot be opened, is read-only, has more than one name, is a symbolic link out of its
// directory, to another link or to "$TMP$.KEY", is no regular file, cannot keep its access
// (owner, group, mode, ACL, attributes) where that would give anyone other rights, cannot be
// written in full (a full disk or a file-size limit, say), when another process's rewrite held
// the directory for longer than lockWaitMs, when the file does not read whole (a line over 255
// characters, or anything after a character 26: its lines alone would lose it), when its name no
// longer stands for the file that was read, or that file changed between the end of its reading
// and the rename (another program appended to it, say), or when the transform abandons it. The
// file is read from the one descriptor its access was taken from; what another program appends
// at the very moment of the rename is carried over when it is a true append. A character 26
// that ends the file is kept at its end. Where the directory's file system cannot lock, a
// "$TMP$.KEY" present is taken for another process's rewrite: it is waited for, and one left by
// a killed process stops rewrites.
RewriteOutcome RewriteKeyFile(const KeyFilePaths& paths,
                              const std::function<void(const std::string&, LineWriter&)>& eachLine,
                              const std::function<void(LineWriter&)>& atEnd = {},
                              const RewriteSettings& settings = {});

// Deletes the key file if it holds no line, in a turn of the directory's rewrites (no rewrite can
// land between the check and the deletion). What was deleted (its names and access, to bring it
// back): nullopt for a read-only key file, one that holds a line, or one whose directory another
// rewrite held for longer than lockWaitMs, which is kept.
std::optional<platform::DeletedFile> DeleteKeyFileIfEmpty(const KeyFilePaths& paths,
                                                          int lockWaitMs = kRewriteLockWaitMs);

// The walk over a group region during a copy: feed it every line in file order. A group line sets
// inside to whether it is the wanted group's; no other line changes it, except leave(). While
// inside, every entry line counts (the counter is not reset at group lines). If the file ends
// while inside, the wanted group was the last one.
class GroupWalk {
public:
    explicit GroupWalk(int wantedGroup) : wanted_(wantedGroup) {}
    enum class Step {
        Outside,       // not inside the wanted group (group lines of other groups included)
        GroupLine,     // the wanted group's line (inside becomes true)
        Entry,         // an entry of the wanted group; entryCounter() is its number
        Other,         // a blank-start (or empty) line inside
        EndOfEntries,  // a separator line met while inside: the first one ends the group's entries
    };
    Step visit(std::string_view line);
    bool inside() const { return inside_; }
    void leave() { inside_ = false; }  // the caller is done with the group
    int entryCounter() const { return counter_; }

private:
    int wanted_;
    bool inside_ = false;
    int counter_ = 0;
};

// A group line of a key file and the entry lines that follow it up to the next group line.
struct GroupEntries {
    std::string code;  // columns 3-4 of the group line, as the group list shows them
    int number = 0;    // their value (GroupNumberOf)
    int entries = 0;
    bool operator==(const GroupEntries&) const = default;
};
// Every group line of the key file in file order, each with its entry count, from one reading.
// A number that stands on two group lines (never written by the system) has a row for each.
std::vector<GroupEntries> GroupsWithEntryCounts(const std::string& keyFilePath);

}  // namespace model
