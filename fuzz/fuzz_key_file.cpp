// The key file reader, the field reads and every change (flag line on and off, group append and
// deletion, entry store and delete, code line store and delete) on a fuzzed key file, each
// compared with the independent model: the file afterwards is exactly what the model says, or
// byte for byte what it was, and no temporary file is left.
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "key_file_model.h"
#include "keyfile/code_line_operations.h"
#include "keyfile/entry_operations.h"
#include "keyfile/group_maintenance.h"
#include "keyfile/group_operations.h"
#include "model/key_file.h"
#include "keyfile/main_menu.h"

namespace {

using namespace fuzzing;
namespace m = fuzzing::model;

enum Operation { kScan, kFlag, kAppendGroup, kDeleteGroup, kInsertEntry, kChangeEntry,
                 kDeleteEntry, kStoreCode, kDeleteCode, kOperations };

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

void CheckScan(const ProgramValues& values, const m::Lines& expected, size_t stopAfter) {
    m::Lines seen;
    keyfile::ScanKeyFile(values, [&](std::string_view view) {
        const std::string line(view);
        seen.push_back(line);
        Check(keyfile::CodeField(view) == m::Cols(line, 3, 4), "code field");
        Check(keyfile::FreeField(view) == m::Cols(line, 6, 13), "free field");
        Check(keyfile::LogoField(view) == m::Cols(line, 15, 22), "logo field");
        Check(keyfile::MainText(view) == m::Cols(line, 24, 93), "main text");
        Check(keyfile::SecondText(view) == m::Cols(line, 105, 174), "second text");
        Check(keyfile::LineKind(view) == m::Kind(line), "line kind");
        Check(keyfile::GroupNumberOf(view) == m::GroupNumber(line), "group number of " + line.substr(0, 4));
        Check(keyfile::IsEntryLine(view) == m::IsEntry(line), "entry line");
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
    Program program(Scratch().dos(), Scratch().dos() + "LANG\\");
    App& app = program.app;
    // Names chosen from the key file list carry trailing blanks up to 8 characters.
    app.values.currentKeyFileName = variant & 1 ? "AB      " : "AB";

    const m::Reading reading = m::Read(original);
    const m::Lines& lines = reading.lines;
    m::Result expected;
    bool rewriteTried = true;
    switch (operation) {
        case kScan:
            CheckScan(app.values, lines, variant & 2 ? variant : lines.size() + 1);
            rewriteTried = false;
            break;
        case kFlag: {
            bool flagState = false;
            for (const std::string& line : lines) flagState = flagState || m::Kind(line) == 'R';
            const bool before = flagState;
            keyfile::SwitchFlagLine(app, flagState);
            expected = m::SwitchFlag(lines);
            Check((flagState != before) == (reading.whole), "the flag state follows the rewrite");
            break;
        }
        case kAppendGroup:
            program.term.key(13).type(TwoDigits(group)).key(13);
            keyfile::ChooseGroup(app, keyfile::kCreateMode);
            expected = m::AppendGroup(lines, group);
            Check(program.term.scriptDone(), "the new group's keys were all read");
            break;
        case kDeleteGroup:
            app.group.currentGroupNumber = group;
            app.group.groupText = TwoDigits(group);
            keyfile::DeleteGroup(app);
            expected = m::DeleteGroup(lines, group);
            break;
        case kInsertEntry:
        case kChangeEntry:
        case kDeleteEntry: {
            app.group.currentGroupNumber = group;
            app.group.groupText = TwoDigits(group);
            keyfile::EntryEditorState state;
            state.entryNumber = entryNumber;
            state.entryNumberText = TwoDigits(entryNumber);
            // As listed, or as another user's change would have left the list behind the file.
            std::string listed = m::ListedEntry(lines, group, entryNumber);
            if (variant & 2) listed = variant & 4 ? std::string() : listed + "x";
            state.entryTable.slot[static_cast<size_t>(entryNumber)] = listed;
            if (operation == kDeleteEntry) {
                state.mode = keyfile::kDeleteEntryMode;
                keyfile::DeleteEntry(app, state);
                expected = m::DeleteEntry(lines, group, entryNumber, listed);
                break;
            }
            state.mode = operation == kInsertEntry ? keyfile::kInsertMode : keyfile::kChangeMode;
            state.entryKind = "CDEGKMUI"[variant % 8];
            state.firstMark = variant & 8;
            state.secondMark = !state.firstMark && (variant & 16);
            state.entryCode = variant & 32 ? TwoDigits(1 + variant % 20) : "  ";
            state.freeField = free;
            state.logoField = logo;
            state.mainText = first;
            state.secondText = second;
            const char marker = state.firstMark ? '*' : state.secondMark ? '$' : '|';
            const std::string newLine = std::string(1, state.entryKind) + marker + state.entryCode +
                                        "|" + m::Padded(free, 8) + "|" + m::Padded(logo, 8) + "|" +
                                        m::Padded(first, 80) + "|" + m::Padded(second, 80) + "|";
            keyfile::StoreEntry(app, state);
            expected = m::StoreEntry(lines, group, entryNumber, operation == kInsertEntry, listed,
                                     newLine);
            break;
        }
        case kStoreCode:
        case kDeleteCode: {
            keyfile::CodeLineState state;
            std::optional<m::Listed> listed;
            const m::Lines codes = m::CodeLines(lines);
            if (variant & 2 && !codes.empty()) {
                // Chosen from the list, perhaps behind another user's change.
                listed = m::Listed{variant % codes.size(), codes[variant % codes.size()]};
                if (variant & 4) listed->line += "x";
                state.codeLineTable = codes;
                state.codeLineTable[listed->at] = listed->line;
                state.listedLine = listed->at;
                state.currentCode = m::Cols(listed->line, 3, 4);
            } else {
                state.currentCode = std::string(" ") + char('A' + variant % 26);
            }
            if (operation == kDeleteCode) {
                expected = m::DeleteCode(lines, state.currentCode, listed);
                keyfile::DeleteCode(app, state);
                break;
            }
            // The prompt starts with the code text; Enter takes it as it stands.
            state.codeText = first;
            program.term.key(13);
            const std::string code = state.currentCode;
            const std::string text = WithoutTrailingBlanks(state.codeText);
            keyfile::EditCodeText(app, state);
            if (text.empty())
                rewriteTried = false;
            else
                expected = m::StoreCode(lines, code, text, listed);
            break;
        }
    }
    if (!reading.whole) expected.reset();  // lines that a rewrite would cut or drop

    const bool exists = fs::exists(keyFile);
    if (rewriteTried && expected && expected->empty() && operation == kDeleteGroup) {
        Check(!exists, "a key file left without lines is deleted");
        Check(app.values.currentKeyFileName.empty(), "and no key file is chosen then");
    } else {
        Check(exists, "the key file is there");
        const std::string after = ReadBytes(keyFile);
        if (rewriteTried && expected)
            Check(after == m::Bytes(*expected),
                  "operation " + std::to_string(operation) + " wrote what the model says:\n" +
                      Shown(after) + "\nexpected:\n" + Shown(m::Bytes(*expected)));
        else
            Check(after == original, "operation " + std::to_string(operation) +
                                         " left the key file unchanged:\n" + Shown(after));
    }
    for (const auto& entry : fs::directory_iterator(lang))
        Check(entry.path().filename() == "AB.KEY", "left behind: " + entry.path().string());
    return 0;
}
