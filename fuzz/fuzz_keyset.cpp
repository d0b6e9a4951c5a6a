// keyset's script reader and changes on fuzzed scripts: every line is read or refused with its
// place, the words of a line read back the same when quoted again, and the changes that compile,
// run on a key file in one rewrite, either all land or leave the file as it was, and never write
// a line that a key file cannot keep.
#include <string>
#include <vector>

#include "../tools/keyset_changes.h"
#include "../tools/keyset_run.h"
#include "../tools/keyset_script.h"
#include "fuzz_support.h"
#include "key_file_model.h"

namespace {

using namespace fuzzing;
namespace m = fuzzing::model;

// The word as a script writes it in double quotes.
std::string Quoted(const std::string& word) {
    std::string quoted = "\"";
    for (const char c : word) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A flag line, a code line, group 01 with two entries, group 02 with one.
m::Lines Fixture() {
    const auto entry = [](char kind, const std::string& free) {
        return std::string(1, kind) + "|01|" + m::Padded(free, 8) + "|" + m::Padded("", 8) + "|" +
               m::Padded("MAIN", 80) + "|" + m::Padded("second", 80) + "|";
    };
    return {m::Flag(),          m::FixedLine('X', " A", "Alpha"),
            m::Separator(),     m::FixedLine('*', "01", ""),
            entry('C', "ONE"),  entry('K', "TWO"),
            m::Separator(),     m::FixedLine('*', "02", ""),
            entry('E', "THREE")};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::vector<keyset::ScriptLine> lines;
    keyset::ScriptFault fault;
    if (!keyset::ReadScript(script, "S", lines, fault)) {
        Check(fault.origin.rfind("S:", 0) == 0 && !fault.reason.empty(),
              "a refused script names the line and why: " + fault.origin);
        return 0;
    }
    std::vector<keyset::Step> steps;
    for (const keyset::ScriptLine& line : lines) {
        Check(!line.words.empty(), "blank lines are left out");
        std::string requoted;
        for (const std::string& word : line.words) requoted += Quoted(word) + " ";
        std::vector<std::string> again;
        std::string reason;
        Check(keyset::SplitWords(requoted, again, reason) && again == line.words,
              "the words read back the same when quoted: " + Shown(requoted));
        keyset::Step step;
        if (keyset::CompileChange(line, step, reason))
            steps.push_back(std::move(step));
        else
            Check(!reason.empty(), "a refused change says why: " + line.origin);
    }
    if (steps.empty() || steps.size() > 16) return 0;

    const fs::path lang = Scratch().fresh("LANG");
    const fs::path keyFile = lang / "AB.KEY";
    const std::string original = m::Bytes(Fixture());
    WriteBytes(keyFile, original);
    const ::model::KeyFilePaths paths = ::model::PathsOf(Scratch().dos() + "LANG\\", "AB");
    const keyset::RunResult result = keyset::RunSteps(paths, steps, nullptr, true);
    using Kind = ::model::RewriteOutcome::Kind;
    Check(result.outcome.kind == Kind::Done || result.outcome.kind == Kind::Abandoned,
          "a fixture's rewrite is done or refused by a change's check");
    if (result.outcome.kind == Kind::Abandoned)
        Check(result.refusedBy != nullptr && !result.refusal.empty(), "a refusal names its change");
    if (!result.outcome.done() || result.fileDeleted) {
        Check(result.outcome.done() || ReadBytes(keyFile) == original,
              "a refused run leaves the file as it was");
    } else {
        const m::Reading reading = m::Read(ReadBytes(keyFile));
        Check(reading.whole && reading.lines == result.newLines, "the file holds what was written");
        const m::Lines before = Fixture();
        for (const std::string& line : reading.lines) {
            bool kept = false;
            for (const std::string& old : before) kept = kept || old == line;
            Check(kept || line.size() == 185, "a new line has 185 characters: " + Shown(line));
            Check(line.find('\r') == std::string::npos && line.find('\x1a') == std::string::npos,
                  "no line holds character 13 or 26");
        }
    }
    for (const auto& entry : fs::directory_iterator(lang))
        Check(entry.path().filename() == "AB.KEY", "left behind: " + entry.path().string());
    return 0;
}
