// The key file reader, the field reads and every change (flag line on and off, group append and
// deletion, entry store and delete, code line store and delete) on a fuzzed key file, each
// compared with the independent model: the file afterwards is exactly what the model says, or
// byte for byte what it was, and no temporary file is left.
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "key_file_model.h"
#include "model/key_file.h"
#include "model/key_file_changes.h"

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
    kOperations
};

// A text as a prompt may hand it over: characters 32 to 255.
std::string FieldText(FuzzInput& in, size_t maxLength) {
    std::string text(in.ConsumeIntegralInRange<size_t>(0, maxLength), ' ');
    for (char& c : text) c = static_cast<char>(32 + in.ConsumeIntegral<uint8_t>() % 224);
    return text;
}

std::string WithoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

void CheckScan(const std::string& keyFilePath, const m::Lines& expected, size_t stopAfter) {
    m::Lines seen;
    ::model::ScanKeyFile(keyFilePath, [&](std::string_view view) {
        const std::string line(view);
        seen.push_back(line);
        Check(::model::CodeField(view) == m::Cols(line, 3, 4), "code field");
        Check(::model::FreeField(view) == m::Cols(line, 6, 13), "free field");
        Check(::model::LogoField(view) == m::Cols(line, 15, 22), "logo field");
        Check(::model::MainText(view) == m::Cols(line, 24, 93), "main text");
        Check(::model::SecondText(view) == m::Cols(line, 105, 174), "second text");
        Check(::model::LineKind(view) == m::Kind(line), "line kind");
        Check(::model::GroupNumberOf(view) == m::GroupNumber(line),
              "group number of " + line.substr(0, 4));
        Check(::model::IsEntryLine(view) == m::IsEntry(line), "entry line");
        return seen.size() < stopAfter;
    });
    const size_t count = std::min(expected.size(), stopAfter);
    Check(seen == m::Lines(expected.begin(), expected.begin() + static_cast<long>(count)),
          "the scan delivers the file's lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const int operation = in.ConsumeIntegralInRange(0, kOperations - 1);
    const int group = in.ConsumeIntegralInRange(1, 99);
    const int entryNumber = in.ConsumeIntegralInRange(1, 40);
    const uint8_t variant = in.ConsumeIntegral<uint8_t>();
    const std::string first = FieldText(in, 70), second = FieldText(in, 70);
    const std::string free = FieldText(in, 8), logo = FieldText(in, 8);
    const std::string original = in.ConsumeRemainingBytesAsString();

    const fs::path lang = Scratch().fresh("LANG");
    const fs::path keyFile = lang / "AB.KEY";
    WriteBytes(keyFile, original);
    // Names chosen from the key file list carry trailing blanks up to 8 characters.
    const ::model::KeyFilePaths paths =
        ::model::PathsOf(Scratch().dos() + "LANG\\", variant & 1 ? "AB      " : "AB");

    const m::Reading reading = m::Read(original);
    const m::Lines& lines = reading.lines;
    m::Result expected;
    bool rewriteTried = true;
    std::optional<platform::DeletedFile> fileDeleted;
    std::optional<::model::RewriteOutcome> outcome;
    switch (operation) {
        case kScan:
            CheckScan(paths.keyFile, lines, variant & 2 ? variant : lines.size() + 1);
            rewriteTried = false;
            break;
        case kFlag: {
            bool flagState = false;
            for (const std::string& line : lines) flagState = flagState || m::Kind(line) == 'R';
            outcome = ::model::SwitchFlagLine(paths, !flagState);
            expected = m::SwitchFlag(lines);
            break;
        }
        case kAppendGroup:
            outcome = ::model::AppendGroup(paths, group);
            expected = m::AppendGroup(lines, group);
            break;
        case kDeleteGroup: {
            const ::model::GroupDeletion deletion = ::model::DeleteGroup(paths, group);
            outcome = deletion.outcome;
            fileDeleted = deletion.fileDeleted;
            expected = m::DeleteGroup(lines, group);
            break;
        }
        case kInsertEntry:
        case kChangeEntry:
        case kDeleteEntry: {
            // As listed, or as another user's change would have left the list behind the file.
            std::string listed = m::ListedEntry(lines, group, entryNumber);
            if (variant & 2) listed = variant & 4 ? std::string() : listed + "x";
            if (operation == kDeleteEntry) {
                outcome = ::model::DeleteEntry(paths, group, entryNumber, listed);
                expected = m::DeleteEntry(lines, group, entryNumber, listed);
                break;
            }
            const char kind = "CDEGKMUI"[variant % 8];
            const char marker = variant & 8 ? '*' : variant & 16 ? '$' : '|';
            const std::string code = variant & 32 ? TwoDigits(1 + variant % 20) : "  ";
            const std::string newLine = std::string(1, kind) + marker + code + "|" +
                                        m::Padded(free, 8) + "|" + m::Padded(logo, 8) + "|" +
                                        m::Padded(first, 80) + "|" + m::Padded(second, 80) + "|";
            Check(::model::EntryLine(kind, marker, code, free, logo, first, second) == newLine,
                  "the entry line has the layout of the file");
            const ::model::EntryStore how = operation == kInsertEntry
                                                ? ::model::EntryStore::Insert
                                                : ::model::EntryStore::Replace;
            outcome = ::model::StoreEntry(paths, group, entryNumber, how, newLine, listed).outcome;
            expected = m::StoreEntry(lines, group, entryNumber, operation == kInsertEntry, listed,
                                     newLine);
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
            if (operation == kDeleteCode) {
                expected = m::DeleteCode(lines, code, listed);
                outcome = ::model::DeleteCodeLine(paths, code, listedForChange);
                break;
            }
            const std::string text = WithoutTrailingBlanks(first);
            if (text.empty()) {
                rewriteTried = false;  // an empty text is not stored
                break;
            }
            outcome =
                ::model::StoreCodeLine(paths, code, ::model::CodeLine(code, text), listedForChange);
            expected = m::StoreCode(lines, code, text, listed);
            break;
        }
    }
    if (!reading.whole) expected.reset();  // lines that a rewrite would cut or drop
    if (outcome)
        Check(outcome->done() == expected.has_value(),
              "operation " + std::to_string(operation) + " took place (outcome " +
                  std::to_string(static_cast<int>(outcome->kind)) + ") where the model says");

    const bool exists = fs::exists(keyFile);
    if (rewriteTried && expected && expected->empty() && operation == kDeleteGroup) {
        Check(!exists, "a key file left without lines is deleted");
        Check(fileDeleted.has_value(), "and the deletion says so");
    } else {
        Check(exists, "the key file is there");
        const std::string after = ReadBytes(keyFile);
        // A character 26 that ended the file stays at its end.
        const std::string end = reading.endMark ? "\x1a" : "";
        if (rewriteTried && expected)
            Check(after == m::Bytes(*expected) + end,
                  "operation " + std::to_string(operation) + " wrote what the model says:\n" +
                      Shown(after) + "\nexpected:\n" + Shown(m::Bytes(*expected) + end));
        else
            Check(after == original, "operation " + std::to_string(operation) +
                                         " left the key file unchanged:\n" + Shown(after));
    }
    for (const auto& entry : fs::directory_iterator(lang))
        Check(entry.path().filename() == "AB.KEY", "left behind: " + entry.path().string());

    // Every change that took place can be taken back to the lines the file held.
    if (outcome && outcome->done()) {
        const std::string before = m::Bytes(lines) + (reading.endMark ? "\x1a" : "");
        if (fileDeleted) {
            m::Lines all;
            for (const ::model::LineChange& change : outcome->changes)
                all.insert(all.end(), change.removed.begin(), change.removed.end());
            Check(::model::RestoreKeyFile(paths, all, *fileDeleted).done(),
                  "a deleted file is brought back");
            Check(ReadBytes(keyFile) == m::Bytes(lines), "with the lines it held");
        } else {
            Check(::model::UndoChanges(paths, outcome->changes).done(), "the change is taken back");
            Check(ReadBytes(keyFile) == before, "operation " + std::to_string(operation) +
                                                    " taken back gives the lines it changed:\n" +
                                                    Shown(ReadBytes(keyFile)) + "\nexpected:\n" +
                                                    Shown(before));
        }
    }
    return 0;
}
