#pragma once
// DOS file services on POSIX. Every path argument is DOS text ("\" or "/" separators, an
// optional drive prefix such as "C:" that maps to the root); each component is found
// case-insensitively (an exact match first); new files get upper-case names.
// An open that fails reports it (std::optional / false); any other failed operation ends the
// program through Fatal (platform/fatal.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/file_calls.h"

namespace platform {

// What tells one state of a file from another: which file it is, how long, and when it was last
// changed (to the nanosecond).
struct FileState {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, changeTimeNs = 0;
    bool operator==(const FileState&) const = default;
};

// A file's state once it was read to its end, with a digest of every byte read: what tells an
// append to it (its first bytes still these) from a rewrite in place.
struct ReadState {
    FileState state;
    uint64_t digest = 0;
};

// Who may use a file: its owner, group and permission bits, and its extended attributes, name
// and value (its POSIX ACL among them, as system.posix_acl_access).
struct FileAccess {
    uint32_t owner = 0, group = 0, mode = 0;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool operator==(const FileAccess&) const = default;
};

// A file that DeleteFileIfEmpty deleted, as it was: enough to make it anew under its names with
// its access.
struct DeletedFile {
    std::string name;      // in its directory, as on disk
    std::string linkName;  // the symbolic link to it that was deleted with it; empty: none
    std::string linkText;  // what that link held
    FileAccess access;
};

// The host path for a DOS path: existing components matched case-insensitively, the missing
// rest (a file to be created) upper-cased.
std::string HostPath(const std::string& dosPath);
// A DOS path that stands for a host path as it is written, "\" and case included (a file a
// tool's user named on the host): HostPath gives it back unchanged.
std::string DosPathOfHostPath(const std::string& hostPath);
// The directory part of a host path with its trailing "/" (empty for a bare name): what stands
// before the name of another file of the same directory.
std::string DirectoryPrefixOf(const std::string& hostPath);

// Whether the host can take the directory's path whole, with a DOS file name (8.3) appended:
// the path within the host's length limit and each of its names within the name limit.
bool DirectoryPathFits(const std::string& dosDirectory);

// A text file read by the DOS line rules: a line ends at CR, an LF right after it is skipped,
// a lone LF is an ordinary character, character 26 ends the file, a line is cut at 255
// characters (the rest of it skipped).
class TextReader {
public:
    // Dos: the rules above. DosOrUnix: a lone LF ends a line too (the configuration file, which
    // a Unix editor may have saved).
    enum class LineEnds { Dos, DosOrUnix };
    static std::optional<TextReader> open(const std::string& dosPath,
                                          LineEnds ends = LineEnds::Dos);  // regular files only
    // The same, with the errno of a failed open in error (0 when it opened).
    static std::optional<TextReader> open(const std::string& dosPath, int& error,
                                          LineEnds ends = LineEnds::Dos);
    // A reader of bytes held in memory (a file or the standard input read whole), by the same
    // rules; nullopt, with the errno in error, when the system refuses the memory for them.
    static std::optional<TextReader> ofBytes(const std::string& bytes, int& error);
    // A reader of an open regular file from its start (the descriptor is duplicated), which with
    // Digest::Kept also keeps a digest of what it reads for stateReadToEnd (a rewrite's check of
    // late appends; a reader that only reads is spared the work).
    enum class Digest { Kept, None };
    static std::optional<TextReader> ofDescriptor(int fd, LineEnds ends = LineEnds::Dos,
                                                  Digest digest = Digest::Kept);
    TextReader(TextReader&&) noexcept;
    TextReader& operator=(TextReader&&) noexcept;
    ~TextReader();
    bool readLine(std::string& line);  // false at the end of the file
    // The same without a copy: the view is valid until the next read.
    bool readLine(std::string_view& line);
    bool atEnd();
    // Whether every character read so far was delivered: no line was cut and nothing follows a
    // character 26 that ended the file. A file that is not read whole cannot be written back
    // from its lines without losing what they left out.
    bool readWhole() const;
    // How the line read last stood in the file, which the line rules hide: its whole length
    // (before any cut) and what ended it. None: the end of the file or a character 26; Lf: a
    // lone LF (read by DosOrUnix only).
    struct LineShape {
        enum class End { CrLf, Cr, Lf, None };
        int64_t length = 0;
        End end = End::CrLf;
        int64_t firstLineFeed = -1;  // where in the line its first lone LF stands; -1: none
    };
    LineShape lastLineShape() const;
    // Where a character 26 ended the file (its offset from the start), once reading reached it.
    std::optional<int64_t> endMarkOffset() const;
    // Once reading has reached the end: the file's state, when every byte it holds now was read
    // (nothing was added since the end was reached) and it was read whole; nullopt otherwise.
    // The digest is that of a reader of ofDescriptor with Digest::Kept, 0 for any other.
    std::optional<ReadState> stateReadToEnd() const;

private:
    struct Impl;
    explicit TextReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The call that locks a directory, with flock's signature. Tests put in one that fails as on a
// file system that cannot lock (NFS, CIFS).
using LockCall = int (*)(int fd, int operation);
int SystemLock(int fd, int operation);

// Replaces a file in one step: lines are written to a temporary file beside it, which commit()
// flushes to the disk and renames over the target, so that the target is at every moment either
// its old or its new contents. The temporary file is created exclusively and never through a
// symbolic link, and gets the target's access: its owner and group wherever the system allows
// it, its permission bits, ACL and other extended attributes.
// Writers of one directory take turns, from begin() to commit() or abort(): by a lock on the
// directory, under which a regular file left at the temporary name by a killed writer is removed
// (a symbolic link or anything else there is refused); or, where the file system cannot lock, by
// the exclusive creation of the temporary file alone: one present there is waited for and never
// removed. The directory is opened once, at the start of the turn: every name after that is
// resolved in it, so that no directory or link swapped in meanwhile leads the replacement
// elsewhere; the target is opened once, its access taken and its lines read from that open
// file, and the rename takes place only while its name still names that file.
class FileReplacement {
public:
    // nullopt, with nothing written, when the replacement cannot begin; error then says why (an
    // errno value): EBUSY when another writer kept the directory past lockWaitMs, EACCES for a
    // read-only target, EMLINK for a target with more than one name (a new file would split
    // them), ENXIO for anything but a regular file, EPERM for a symbolic link that leads out of
    // its directory, to another link or to the temporary file (a link to another file of the
    // directory is replaced through: its target gets the new contents), and for a target whose
    // access the new file cannot keep where that would give any user other rights, or the
    // failure of the temporary file's creation or of an attribute's copy.
    static std::optional<FileReplacement> begin(const std::string& targetDosPath,
                                                const std::string& tempDosPath, int& error,
                                                int lockWaitMs = 5000, LockCall lock = SystemLock,
                                                const FileCalls& calls = SystemFileCalls());
    // The same for making a deleted file anew in the target's directory, under its name, with
    // its access (as begin refuses what it cannot keep) and its link; commit() then creates it
    // only if no file of its name (or of its link's) is there, ESTALE otherwise.
    static std::optional<FileReplacement> beginRestore(const std::string& targetDosPath,
                                                       const std::string& tempDosPath,
                                                       const DeletedFile& deleted, int& error,
                                                       int lockWaitMs = 5000,
                                                       LockCall lock = SystemLock,
                                                       const FileCalls& calls = SystemFileCalls());
    FileReplacement(FileReplacement&&) noexcept;
    FileReplacement& operator=(FileReplacement&&) noexcept;
    ~FileReplacement();                       // aborts unless committed
    void writeLine(const std::string& line);  // a failure is kept for commit()
    void writeEndOfFileMark();                // a character 26 after the last line
    // A reader of the target as it was opened at begin() (nullopt for a missing one).
    std::optional<TextReader> readTarget(
        TextReader::LineEnds ends = TextReader::LineEnds::Dos) const;
    // Writes out, syncs and renames. False, with the errno of the first failure, when any write
    // or step failed: the target is then unchanged and the temporary file removed. The rename
    // takes place only while the target's name still names the file opened at begin() (none for
    // a missing target: a file made meanwhile is never replaced), and with unchangedSince only
    // while it is still in that state, right before it; otherwise false with ESTALE. What
    // another program appended to it after that state is carried over into the new file: false
    // with the errno, and the file it appended to back under the name, when that fails.
    bool commit(int& error, const std::optional<ReadState>& unchangedSince = std::nullopt);
    void abort();  // removes the temporary file, ends the turn

private:
    struct Impl;
    explicit FileReplacement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Deletes a file that holds no line by the text line rules (it is empty or starts with character
// 26), in the same turn of its directory's writers as a FileReplacement with that temporary file,
// so that no replacement lands between the check and the deletion. A symbolic link that a
// FileReplacement would replace through goes with its target, so that no link is left leading
// nowhere. What was deleted; nullopt when the turn could not be had within lockWaitMs, the file
// is missing, read-only or holds a line. A failed deletion ends the program through Fatal.
std::optional<DeletedFile> DeleteFileIfEmpty(const std::string& dosPath,
                                             const std::string& tempDosPath, int lockWaitMs = 5000,
                                             LockCall lock = SystemLock,
                                             const FileCalls& calls = SystemFileCalls());

// A file of fixed-size records read by position (message and help files).
class RecordFile {
public:
    static std::optional<RecordFile> open(const std::string& dosPath, int recordSize);
    RecordFile(RecordFile&&) noexcept;
    RecordFile& operator=(RecordFile&&) noexcept;
    ~RecordFile();
    // Reads record `index` (counted from 0) into buffer (recordSize bytes); false when it cannot
    // be read in full (past the end, or a negative index).
    bool read(int64_t index, uint8_t* buffer);

private:
    struct Impl;
    explicit RecordFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Creates an empty file unless a regular file of that name is already there; false, with the
// errno of the failure, when there is none afterwards. created (when given) says whether this
// call made the file.
bool EnsureFileExists(const std::string& dosPath, int& error,
                      const FileCalls& calls = SystemFileCalls(), bool* created = nullptr);
bool FileExists(const std::string& dosPath);       // a regular file
bool DirectoryExists(const std::string& dosPath);  // links followed

// Directory search with a DOS pattern ("*", "?", name and extension parts, case-insensitive).
inline constexpr uint8_t kReadOnly = 1, kHidden = 2, kSystem = 4, kVolumeLabel = 8, kDirectory = 16,
                         kArchive = 32;
struct DirectoryEntry {
    std::string name;  // as on disk
    uint8_t attribute = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0,
        second = 0;  // local time of last change
    int32_t size = 0;
};
// Only regular files and directories are reported, in the order the directory lists them.
// An entry is reported when its attributes, except read-only and archive, are all in the mask.
std::vector<DirectoryEntry> FindFiles(const std::string& dosDirectory, const std::string& pattern,
                                      uint8_t attributeMask);
bool MatchesDosPattern(const std::string& name, const std::string& pattern);

// The host's error number in words, in English whatever the locale ("No space left on device").
std::string ErrorText(int error);

}  // namespace platform
