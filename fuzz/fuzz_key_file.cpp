// The key file reader, the field reads and every change (flag line on and off, group append and
// deletion, entry store and delete, code line store and delete, keyset's entry change) on a
// fuzzed key file, each
// compared with the independent model: the file afterwards is exactly what the model says, or
// byte for byte what it was, and no temporary file is left. Then two writers go on changing the
// file and taking their own changes back, newest first, with another program writing in
// between: each undo does exactly what the model's undo says, never leaves a second flag, group
// or code line the file did not hold, nor an entry under a group it was in neither before the
// change nor before the undo, and takes back in full a change that nothing touched since.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../tools/keyset_changes.h"
#include "fuzz_support.h"
#include "key_file_model.h"
#include "model/change_batch.h"
#include "model/key_file.h"
#include "model/key_file_changes.h"
#include "model/key_file_transforms.h"

namespace {

using namespace fuzzing;
namespace m = fuzzing::model;

enum Operation {
    kScan,
    kFlag,
    kAppendGroup,
    kDeleteGroup,
    kInsertEntry,
    kChangeEntry,
    kDeleteEntry,
    kStoreCode,
    kDeleteCode,
    kBatch,
    kKeysetEntryChange,
    kOperations
};

// A text as a prompt may hand it over: characters 32 to 255.
std::string FieldText(FuzzInput& in, size_t maxLength) {
    // The length is drawn before the characters. Byte 223 becomes character 255 and byte 224 wraps
    // round to 32; once the input is used up every draw gives 0, so the rest of the text is
    // blanks.
    std::string text(in.ConsumeIntegralInRange<size_t>(0, maxLength), ' ');
    for (char& c : text) c = static_cast<char>(32 + in.ConsumeIntegral<uint8_t>() % 224);
    return text;
}

std::string WithoutTrailingBlanks(std::string text) {
    // For a text of blanks alone the search gives npos, and npos + 1 is 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Right for 0 to 99 only: 7 gives "07". The caller stays within 1 to 20.
std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

void CheckScan(const std::string& keyFilePath, const m::Lines& expected, size_t stopAfter) {
    m::Lines seen;
    ::model::ScanKeyFile(keyFilePath, [&](std::string_view view) {
        const std::string line(view);
        seen.push_back(line);
        Check(::model::CodeField(view) == m::Cols(line, 3, 4), "code field");
        Check(::model::FreeField(view) == m::Cols(line, 6, 13), "free field");
        Check(::model::LogoField(view) == m::Cols(line, 15, 22), "logo field");
        // The field is 80 characters wide, columns 24 to 103, but this read covers its first 70
        // only; the second text is cut in the same way.
        Check(::model::MainText(view) == m::Cols(line, 24, 93), "main text");
        Check(::model::SecondText(view) == m::Cols(line, 105, 174), "second text");
        Check(::model::LineKind(view) == m::Kind(line), "line kind");
        Check(::model::GroupNumberOf(view) == m::GroupNumber(line),
              "group number of " + line.substr(0, 4));
        Check(::model::IsEntryLine(view) == m::IsEntry(line), "entry line");
        // False asks the scan to stop. With stopAfter 3 and ten lines, the third call returns
        // false, and a fourth line delivered after that would make seen differ from the three
        // lines expected below.
        return seen.size() < stopAfter;
    });
    const size_t count = std::min(expected.size(), stopAfter);
    Check(seen == m::Lines(expected.begin(), expected.begin() + static_cast<long>(count)),
          "the scan delivers the file's lines");
}

// The parameters of one change: the operation and what it is made of.
struct ChangeRequest {
    int operation = kScan;
    int group = 1, entryNumber = 1;
    uint8_t variant = 0;
    std::string first, second, free, logo;
};

ChangeRequest TakeRequest(FuzzInput& in, int fewest) {
    ChangeRequest r;
    r.operation = in.ConsumeIntegralInRange(fewest, kOperations - 1);
    r.group = in.ConsumeIntegralInRange(1, 99);
    r.entryNumber = in.ConsumeIntegralInRange(1, 40);
    r.variant = in.ConsumeIntegral<uint8_t>();
    r.first = FieldText(in, 70);
    r.second = FieldText(in, 70);
    r.free = FieldText(in, 8);
    r.logo = FieldText(in, 8);
    return r;
}

// What a change did, as the program reports it and as the model expects it.
struct ChangeMade {
    std::optional<::model::RewriteOutcome> outcome;
    m::Result expected;
    bool rewriteTried = true;
    std::optional<platform::DeletedFile> fileDeleted;  // what a deletion removed
};

ChangeMade MakeChange(const ::model::KeyFilePaths& paths, const ChangeRequest& r,
                      const m::Lines& lines) {
    ChangeMade made;
    const uint8_t variant = r.variant;
    switch (r.operation) {
        case kScan:
            CheckScan(paths.keyFile, lines, variant & 2 ? variant : lines.size() + 1);
            made.rewriteTried = false;
            break;
        case kFlag: {
            bool flagState = false;
            for (const std::string& line : lines) flagState = flagState || m::Kind(line) == 'R';
            made.outcome = ::model::SwitchFlagLine(paths, !flagState);
            made.expected = m::SwitchFlag(lines);
            break;
        }
        case kAppendGroup:
            made.outcome = ::model::AppendGroup(paths, r.group);
            made.expected = m::AppendGroup(lines, r.group);
            break;
        case kDeleteGroup: {
            const ::model::GroupDeletion deletion = ::model::DeleteGroup(paths, r.group);
            made.outcome = deletion.outcome;
            made.fileDeleted = deletion.fileDeleted;
            made.expected = m::DeleteGroup(lines, r.group);
            break;
        }
        case kInsertEntry:
        case kChangeEntry:
        case kDeleteEntry: {
            // As listed, or as another user's change would have left the list behind the file.
            std::string listed = m::ListedEntry(lines, r.group, r.entryNumber);
            if (variant & 2) listed = variant & 4 ? std::string() : listed + "x";
            if (r.operation == kDeleteEntry) {
                made.outcome = ::model::DeleteEntry(paths, r.group, r.entryNumber, listed);
                made.expected = m::DeleteEntry(lines, r.group, r.entryNumber, listed);
                break;
            }
            const char kind = "CDEGKMUI"[variant % 8];
            const char marker = variant & 8 ? '*' : variant & 16 ? '$' : '|';
            const std::string code = variant & 32 ? TwoDigits(1 + variant % 20) : "  ";
            const std::string newLine = std::string(1, kind) + marker + code + "|" +
                                        m::Padded(r.free, 8) + "|" + m::Padded(r.logo, 8) + "|" +
                                        m::Padded(r.first, 80) + "|" + m::Padded(r.second, 80) +
                                        "|";
            Check(::model::EntryLine(kind, marker, code, r.free, r.logo, r.first, r.second) ==
                      newLine,
                  "the entry line has the layout of the file");
            const ::model::EntryStore how = r.operation == kInsertEntry
                                                ? ::model::EntryStore::Insert
                                                : ::model::EntryStore::Replace;
            made.outcome =
                ::model::StoreEntry(paths, r.group, r.entryNumber, how, newLine, listed).outcome;
            made.expected = m::StoreEntry(lines, r.group, r.entryNumber,
                                          r.operation == kInsertEntry, listed, newLine);
            break;
        }
        case kStoreCode:
        case kDeleteCode: {
            std::optional<m::Listed> listed;
            std::optional<::model::ListedCodeLine> listedForChange;
            std::string code;
            const m::Lines codes = m::CodeLines(lines);
            if (variant & 2 && !codes.empty()) {
                // Chosen from the list, perhaps behind another user's change.
                listed = m::Listed{variant % codes.size(), codes[variant % codes.size()]};
                if (variant & 4) listed->line += "x";
                listedForChange = ::model::ListedCodeLine{listed->at, listed->line};
                code = m::Cols(listed->line, 3, 4);
            } else {
                code = std::string(" ") + char('A' + variant % 26);
            }
            if (r.operation == kDeleteCode) {
                made.expected = m::DeleteCode(lines, code, listed);
                made.outcome = ::model::DeleteCodeLine(paths, code, listedForChange);
                break;
            }
            const std::string text = WithoutTrailingBlanks(r.first);
            if (text.empty()) {
                made.rewriteTried = false;  // an empty text is not stored
                break;
            }
            made.outcome =
                ::model::StoreCodeLine(paths, code, ::model::CodeLine(code, text), listedForChange)
                    .outcome;
            made.expected = m::StoreCode(lines, code, text, listed);
            break;
        }
        case kBatch: {
            // A group appended, an entry stored in it and the flag line switched, in one rewrite:
            // each change sees what the one before it wrote, and all land or none does.
            bool flagState = false;
            const m::Result appended = m::AppendGroup(lines, r.group);
            const m::Lines& between = appended ? *appended : lines;
            for (const std::string& line : between) flagState = flagState || m::Kind(line) == 'R';
            const std::string listed = m::ListedEntry(between, r.group, r.entryNumber);
            const std::string newLine =
                ::model::EntryLine('E', '|', "  ", r.free, r.logo, r.first, r.second);
            const bool insert = (variant & 2) != 0;
            ::model::AppendGroupTransform append(r.group);
            ::model::StoreEntryTransform store(
                r.group, r.entryNumber,
                insert ? ::model::EntryStore::Insert : ::model::EntryStore::Replace, newLine,
                listed);
            ::model::SwitchFlagLineTransform flag(!flagState);
            made.outcome = ::model::RewriteWithAll(paths, {&append, &store, &flag}).outcome;
            if (appended)
                made.expected =
                    m::StoreEntry(between, r.group, r.entryNumber, insert, listed, newLine);
            if (made.expected) made.expected = m::SwitchFlag(*made.expected);
            break;
        }
        case kKeysetEntryChange: {
            // keyset's `entry change` of the fields that every kind has, through keyset's own
            // reading of the change, mostly at an entry of the file's groups. Kind L stores its
            // main text back as a list number, a rule of its own that this model leaves out.
            std::vector<int> groups;
            for (const std::string& line : lines)
                if (m::Kind(line) == '*' && m::GroupNumber(line) > 0)
                    groups.push_back(m::GroupNumber(line));
            const bool atAnEntry = !groups.empty() && (variant & 1) == 0;
            const int group =
                atAnEntry ? groups[static_cast<size_t>(r.group) % groups.size()] : r.group;
            const int entry = atAnEntry ? 1 + r.entryNumber % 4 : r.entryNumber;
            if (m::Kind(m::ListedEntry(lines, group, entry)) == 'L') {
                made.rewriteTried = false;
                break;
            }
            keyset::ScriptLine line{
                "fuzz:1", {"entry", "change", std::to_string(group), std::to_string(entry)}};
            m::EntryFieldChange change;
            if (variant & 2) {
                change.free = r.free;
                line.words.push_back("free=" + r.free);
            }
            if (variant & 4) {
                change.second = r.second;
                line.words.push_back("second=" + r.second);
            }
            if (variant & 8) {
                const int code = variant & 16 ? 1 + variant % 20 : 0;
                change.code = code == 0 ? std::string("  ") : TwoDigits(code);
                line.words.push_back("code=" +
                                     (code == 0 ? std::string("none") : std::to_string(code)));
            }
            if (variant & 32) {
                const bool first = (variant & 64) != 0, second = (variant & 128) != 0;
                change.marker = first ? '*' : second ? '$' : '|';
                line.words.push_back(std::string("mark=") + (first    ? "first"
                                                             : second ? "second"
                                                                      : "none"));
            }
            keyset::Step step;
            std::string reason;
            Check(keyset::CompileChange(line, step, reason), "keyset takes the change: " + reason);
            std::vector<::model::LineTransform*> transforms;
            for (const keyset::Check& check : step.checks)
                transforms.push_back(check.transform.get());
            made.outcome = ::model::RewriteWithAll(paths, transforms).outcome;
            made.expected = m::ChangeEntryFields(lines, group, entry, change);
            break;
        }
    }
    return made;
}

std::vector<m::Change> ModelChanges(const std::vector<::model::LineChange>& changes) {
    std::vector<m::Change> model;
    for (const ::model::LineChange& c : changes)
        model.push_back({c.at, c.removed, c.added, c.before, c.after, c.place.groupLine,
                         c.place.entriesBefore});
    return model;
}

// A change that took place, kept for its writer's undo.
struct Remembered {
    std::vector<::model::LineChange> changes;
    m::Lines before, after;                            // the lines of the file before and after it
    std::optional<platform::DeletedFile> fileDeleted;  // what a deletion removed
};

// The file on the disk as lines: none when it is not there.
struct OnDisk {
    bool exists = false;
    std::string bytes;
    m::Reading reading;
};

OnDisk Look(const fs::path& keyFile) {
    OnDisk disk;
    disk.exists = fs::exists(keyFile);
    if (disk.exists) {
        disk.bytes = ReadBytes(keyFile);
        disk.reading = m::Read(disk.bytes);
    }
    return disk;
}

void CheckNothingLeftBehind(const fs::path& lang) {
    for (const auto& entry : fs::directory_iterator(lang))
        Check(entry.path().filename() == "AB.KEY", "left behind: " + entry.path().string());
}

// A change on the file as it is: what the model says, or the file unchanged. The one that took
// place is remembered.
std::optional<Remembered> ChangeAndCheck(const ::model::KeyFilePaths& paths,
                                         const fs::path& keyFile, const ChangeRequest& r) {
    const OnDisk disk = Look(keyFile);
    const m::Lines& lines = disk.reading.lines;
    ChangeMade made = MakeChange(paths, r, lines);
    if (!disk.exists || !disk.reading.whole) made.expected.reset();
    const std::string what = "operation " + std::to_string(r.operation);
    if (made.outcome)
        Check(made.outcome->done() == made.expected.has_value(),
              what + " took place (outcome " +
                  std::to_string(static_cast<int>(made.outcome->kind)) + ") where the model says");
    const bool exists = fs::exists(keyFile);
    if (made.rewriteTried && made.expected && made.expected->empty() &&
        r.operation == kDeleteGroup) {
        Check(!exists, "a key file left without lines is deleted");
        Check(made.fileDeleted.has_value(), "and the deletion says so");
    } else if (!disk.exists) {
        Check(!exists, "no key file is made by " + what);
    } else {
        Check(exists, "the key file is there");
        const std::string after = ReadBytes(keyFile);
        // A character 26 that ended the file stays at its end.
        if (made.rewriteTried && made.expected)
            Check(after == m::Bytes(*made.expected, disk.reading.endMark),
                  what + " wrote what the model says:\n" + Shown(after) + "\nexpected:\n" +
                      Shown(m::Bytes(*made.expected, disk.reading.endMark)));
        else
            Check(after == disk.bytes, what + " left the key file unchanged:\n" + Shown(after));
    }
    CheckNothingLeftBehind(keyFile.parent_path());
    if (!made.outcome || !made.outcome->done()) return std::nullopt;
    Check(m::Recorded(lines, *made.expected, ModelChanges(made.outcome->changes)),
          what + " records what it changed, the lines next to it and its place");
    return Remembered{made.outcome->changes, lines, *made.expected, made.fileDeleted};
}

// Takes the change back on the file as it is now; whether it was taken back.
bool UndoAndCheck(const ::model::KeyFilePaths& paths, const fs::path& keyFile,
                  const Remembered& change) {
    const OnDisk disk = Look(keyFile);
    if (change.fileDeleted) {
        m::Lines all;
        for (const ::model::LineChange& c : change.changes)
            all.insert(all.end(), c.removed.begin(), c.removed.end());
        const bool done = ::model::RestoreKeyFile(paths, all, *change.fileDeleted).done();
        Check(done == !disk.exists, "a deleted file is brought back only where none is there");
        if (done) Check(ReadBytes(keyFile) == m::Bytes(change.before), "with the lines it held");
        if (!done) Check(ReadBytes(keyFile) == disk.bytes, "the file there is kept");
        CheckNothingLeftBehind(keyFile.parent_path());
        return done;
    }
    const m::Lines& now = disk.reading.lines;
    m::Result expected = m::Undo(now, ModelChanges(change.changes));
    if (!disk.exists || !disk.reading.whole) expected.reset();
    const bool done = ::model::UndoChanges(paths, change.changes).done();
    Check(done == expected.has_value(), "the undo takes place where the model says");
    CheckNothingLeftBehind(keyFile.parent_path());
    if (!disk.exists) {
        Check(!fs::exists(keyFile), "no file is made by an undo");
        return false;
    }
    const std::string after = ReadBytes(keyFile);
    if (!done) {
        Check(after == disk.bytes, "a refused undo writes nothing:\n" + Shown(after));
        // Nothing touched the change since: only a file that held two lines of a kind before
        // the change may keep it from being taken back.
        Check(now != change.after || m::HasSecondOfAKind(change.before) || !disk.reading.whole,
              "a change that nothing touched since is taken back");
        return false;
    }
    Check(after == m::Bytes(*expected, disk.reading.endMark),
          "the undo writes what the model says:\n" + Shown(after) + "\nexpected:\n" +
              Shown(m::Bytes(*expected, disk.reading.endMark)));
    if (now == change.after) Check(*expected == change.before, "the file is as before the change");
    const auto counts = m::KindCounts(*expected), held = m::KindCounts(change.before),
               heldNow = m::KindCounts(now);
    const auto countOf = [](const std::map<std::string, size_t>& of, const std::string& kind) {
        const auto found = of.find(kind);
        return found == of.end() ? size_t{0} : found->second;
    };
    for (const auto& [kind, count] : counts)
        Check(count <= std::max({size_t{1}, countOf(held, kind), countOf(heldNow, kind)}),
              "an undo leaves no second line of " + kind + " the file did not hold");
    const auto entries = m::EntriesInGroups(*expected), before = m::EntriesInGroups(change.before),
               beforeUndo = m::EntriesInGroups(now);
    for (const auto& entry : entries)
        Check(before.contains(entry) || beforeUndo.contains(entry),
              "an entry stands under a group it was in neither before the change nor before the "
              "undo: " +
                  entry.second.substr(0, 30));
    return true;
}

// A line another program puts into the file, or takes out of it.
void AnotherProgramWrites(const fs::path& keyFile, uint8_t what, uint8_t where) {
    if (!fs::exists(keyFile)) return;
    const std::string bytes = ReadBytes(keyFile);
    const m::Reading reading = m::Read(bytes);
    if (!reading.whole) return;
    m::Lines lines = reading.lines;
    const size_t at = where % (lines.size() + 1);
    if (what & 1 && at < lines.size()) {
        lines.erase(lines.begin() + static_cast<long>(at));
    } else {
        const std::array<std::string, 6> kinds = {
            m::Flag(),
            m::Separator(),
            m::FixedLine('*', TwoDigits(1 + what % 9), ""),
            m::FixedLine('X', std::string(" ") + char('A' + what % 5), "other"),
            m::FixedLine('E', "01", "other entry"),
            m::FixedLine(' ', "", "blank start")};
        lines.insert(lines.begin() + static_cast<long>(at), kinds[(what >> 1) % kinds.size()]);
    }
    WriteBytes(keyFile, m::Bytes(lines, reading.endMark));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const ChangeRequest firstChange = TakeRequest(in, kScan);
    const uint8_t pathVariant = firstChange.variant;
    // The steps after it: by which writer, and what.
    enum StepKind { kChange, kUndo, kOtherProgram };
    struct Step {
        int writer;
        StepKind kind;
        ChangeRequest change;
        uint8_t what = 0, where = 0;
    };
    std::vector<Step> steps(in.ConsumeIntegralInRange<size_t>(0, 8));
    for (Step& step : steps) {
        const uint8_t choice = in.ConsumeIntegral<uint8_t>();
        step.writer = choice & 1;
        step.kind = static_cast<StepKind>((choice >> 1) % 3);
        if (step.kind == kChange) step.change = TakeRequest(in, kFlag);
        step.what = in.ConsumeIntegral<uint8_t>();
        step.where = in.ConsumeIntegral<uint8_t>();
    }
    const std::string original = in.ConsumeRemainingBytesAsString();

    const fs::path lang = Scratch().fresh("LANG");
    const fs::path keyFile = lang / "AB.KEY";
    WriteBytes(keyFile, original);
    // Names chosen from the key file list carry trailing blanks up to 8 characters.
    const ::model::KeyFilePaths paths =
        ::model::PathsOf(Scratch().dos() + "LANG\\", pathVariant & 1 ? "AB      " : "AB");

    // Each writer's changes that took place and are not taken back, oldest first.
    std::array<std::vector<Remembered>, 2> histories;
    if (const std::optional<Remembered> made = ChangeAndCheck(paths, keyFile, firstChange)) {
        // With nothing in between, every change is taken back to the bytes the file held.
        Check(UndoAndCheck(paths, keyFile, *made) || m::HasSecondOfAKind(made->before),
              "the change is taken back");
        WriteBytes(keyFile, original);  // as it was, for the steps
    }
    bool otherProgramWrote = false;
    for (const Step& step : steps) {
        std::vector<Remembered>& history = histories[static_cast<size_t>(step.writer)];
        switch (step.kind) {
            case kChange:
                if (std::optional<Remembered> made = ChangeAndCheck(paths, keyFile, step.change))
                    history.push_back(*made);
                break;
            case kUndo:
                if (!history.empty() && UndoAndCheck(paths, keyFile, history.back()))
                    history.pop_back();
                break;
            case kOtherProgram:
                AnotherProgramWrites(keyFile, step.what, step.where);
                otherProgramWrote = true;
                break;
        }
    }
    // Changes and undos alone never make a second flag, group or code line.
    const m::Reading start = m::Read(original);
    if (!otherProgramWrote && start.whole && !m::HasSecondOfAKind(start.lines) &&
        fs::exists(keyFile))
        Check(!m::HasSecondOfAKind(m::Read(ReadBytes(keyFile)).lines),
              "changes and undos leave no second flag, group or code line");
    return 0;
}
