#pragma once
// The change functions of key_file_changes.h as transforms: what each writes for the lines of a
// rewrite and what it checks, in a form that one rewrite can also run several of in a row
// (change_batch.h). Each change function is its transform run as one rewrite.
#include <optional>
#include <string>

#include "model/key_file.h"
#include "model/key_file_changes.h"

namespace model {

// One change's work in a rewrite: eachLine sees every line in order and writes what replaces
// it, atEnd may write further lines after the last one. Either may abandon the rewrite.
class LineTransform {
public:
    virtual ~LineTransform() = default;
    virtual void eachLine(const std::string& line, LineWriter& out) = 0;
    virtual void atEnd(LineWriter& out) { (void)out; }
};

// The transform as one rewrite of the key file.
RewriteOutcome RewriteWith(const KeyFilePaths& paths, LineTransform& transform,
                           const RewriteSettings& settings);

class SwitchFlagLineTransform final : public LineTransform {
public:
    explicit SwitchFlagLineTransform(bool newState) : newState_(newState) {}
    void eachLine(const std::string& line, LineWriter& out) override;
    void atEnd(LineWriter& out) override;

private:
    bool newState_;
    bool flagLineWritten_ = false, flagLineFound_ = false;
};

class AppendGroupTransform final : public LineTransform {
public:
    explicit AppendGroupTransform(int number) : number_(number) {}
    void eachLine(const std::string& line, LineWriter& out) override;
    void atEnd(LineWriter& out) override;

private:
    int number_;
};

// Removes the group's lines; deleting a file left without any line is the caller's.
class DeleteGroupTransform final : public LineTransform {
public:
    explicit DeleteGroupTransform(int number) : walk_(number) {}
    void eachLine(const std::string& line, LineWriter& out) override;
    void atEnd(LineWriter& out) override;

private:
    GroupWalk walk_;
    std::optional<std::string> pendingSeparator_;
};

// listedLine as for StoreEntry; nullopt takes whatever the file holds at the entry number (a
// change that checks that itself, as a batch does before it).
class StoreEntryTransform final : public LineTransform {
public:
    StoreEntryTransform(int group, int entryNumber, EntryStore how, std::string newLine,
                        std::optional<std::string> listedLine)
            : walk_(group),
              entryNumber_(entryNumber),
              how_(how),
              newLine_(std::move(newLine)),
              listedLine_(std::move(listedLine)) {}
    void eachLine(const std::string& line, LineWriter& out) override;
    void atEnd(LineWriter& out) override;
    int landedAt() const { return landedAt_; }  // the new line's entry number; 0: not yet

private:
    void appendToGroup(LineWriter& out);
    bool expectsEntry() const { return listedLine_ && !listedLine_->empty(); }

    GroupWalk walk_;
    int entryNumber_;
    EntryStore how_;
    std::string newLine_;
    std::optional<std::string> listedLine_;
    int landedAt_ = 0;
};

// listedLine as for DeleteEntry; nullopt: whatever entry stands at the number.
class DeleteEntryTransform final : public LineTransform {
public:
    DeleteEntryTransform(int group, int entryNumber, std::optional<std::string> listedLine)
            : walk_(group), entryNumber_(entryNumber), listedLine_(std::move(listedLine)) {}
    void eachLine(const std::string& line, LineWriter& out) override;
    void atEnd(LineWriter& out) override;

private:
    GroupWalk walk_;
    int entryNumber_;
    std::optional<std::string> listedLine_;
    bool deleted_ = false;
};

// A code chosen from the list is changed only while its line still stands as it was listed (the
// same line at the same place among the file's code lines).
class ListedLineGuard {
public:
    explicit ListedLineGuard(std::optional<ListedCodeLine> listed)
            : listed_(std::move(listed)), found_(!listed_) {}
    // Sees every line in order; false when the file holds another line where the listed one was.
    bool accepts(const std::string& line);
    bool found() const { return found_; }

private:
    std::optional<ListedCodeLine> listed_;
    size_t codeLines_ = 0;
    bool found_;
};

// How a store's code was given: typed as a new one (a line of it in the file is another user's,
// made since, and is never overwritten), or named as one the file may hold.
enum class CodeGiven { Typed, Named };

class StoreCodeLineTransform final : public LineTransform {
public:
    StoreCodeLineTransform(std::string code, std::string newLine,
                           std::optional<ListedCodeLine> listed, CodeGiven given)
            : code_(std::move(code)),
              newLine_(std::move(newLine)),
              guard_(std::move(listed)),
              typed_(given == CodeGiven::Typed) {}
    void eachLine(const std::string& line, LineWriter& out) override;
    void atEnd(LineWriter& out) override;
    // Where the new line stands among the file's code lines (the first place it took).
    size_t landedAt() const { return landedAt_.value_or(0); }

private:
    void write(const std::string& line, LineWriter& out);
    void writeNewLine(LineWriter& out);
    std::string code_, newLine_;
    ListedLineGuard guard_;
    bool typed_;
    size_t codeLinesWritten_ = 0;
    std::optional<size_t> landedAt_;
};

class DeleteCodeLineTransform final : public LineTransform {
public:
    DeleteCodeLineTransform(std::string code, std::optional<ListedCodeLine> listed)
            : code_(std::move(code)), guard_(std::move(listed)) {}
    void eachLine(const std::string& line, LineWriter& out) override;
    void atEnd(LineWriter& out) override;

private:
    std::string code_;
    ListedLineGuard guard_;
};

}  // namespace model
