// The whole program on the scripted terminal: start-up, the real main menu and every screen it
// reaches, with a fuzzed key file and fuzzed keys and mouse states. It never crashes, hangs or
// ends with an error report, leaves no temporary file, and the key file afterwards is
// unchanged, or, where it could be kept whole, a file that reads whole again, holds only its
// old lines and lines of the fixed layout and keeps a character 26 that ended it.
#include <map>
#include <string>

#include "fuzz_support.h"
#include "key_file_model.h"
#include "model/entry_kind_table.h"
#include "platform/files/fatal.h"
#include "startup/startup.h"

namespace {

using namespace fuzzing;
namespace m = fuzzing::model;

std::string MessageFile(const std::map<int, std::string>& texts) {
    std::string bytes(static_cast<size_t>(texts.rbegin()->first) * 62, ' ');
    bytes[0] = '\x01';
    for (const auto& [number, text] : texts) {
        const size_t at = static_cast<size_t>(number - 1) * 62 + 1;
        bytes.replace(at, text.size(), text);
        bytes[at + text.size()] = '\x01';
    }
    return bytes;
}

// The texts that decide what the screens offer: the search patterns and the items; the kinds'
// descriptions come from the kind table (TextsWithKinds).
const std::map<int, std::string> kTexts = {
    {450, "keyedit "},
    {451, "Key files"},
    {452, "*.LGO"},
    {453, "<new key file>"},
    {455, "Key file "},
    {456, "Flag line \xfb"},
    {457, "Groups"},
    {458, "Delete groups"},
    {459, "Change groups"},
    {460, "<new>"},
    {461, "Key files"},
    {462, "*.KEY"},
    {466, "Group "},
    {467, "Insert entries"},
    {468, "Delete entries"},
    {469, "Change entries"},
    {470, "Back"},
    {474, "Groups"},
    {475, "Delete the group"},
    {477, "Entry "},
    {478, "Kind "},
    {499, "Store"},
    {511, "Codes"},
    {526, "Code "},
    {527, "Text "},
    {528, "Delete the code"},
    {529, "Back"},
    {551, "001 one"},
    {552, "002 two"},
};

// kTexts and every kind's description ("C kind"), whose first character is its letter.
std::map<int, std::string> TextsWithKinds() {
    std::map<int, std::string> texts = kTexts;
    for (const ::model::EntryKind& kind : ::model::kEntryKinds)
        texts[kind.message] = std::string(1, kind.letter) + " kind";
    return texts;
}

// A line the program builds: 185 characters with the separators in their columns.
bool FixedLayout(const std::string& line) {
    if (line.size() != 185) return false;
    for (const size_t column : {5, 14, 23, 104, 185})
        if (line[column - 1] != '|') return false;
    return line[1] == '|' || line[1] == '*' || line[1] == '$';
}

constexpr int kEscapesToLeave = 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const size_t steps = in.ConsumeIntegralInRange<size_t>(0, 120);
    const std::string original =
        in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 4096));

    const fs::path install = Scratch().fresh("INSTALL");
    WriteBytes(install / "MORV.CFG", "PATHLANGUAGE=LANG\r\nPATHMACROS=LANG\r\nPATHLOGO=LANG\r\n");
    fs::create_directories(install / "LANG");
    WriteBytes(install / "LANG" / "UTILS.MSG", MessageFile(TextsWithKinds()));
    WriteBytes(install / "LANG" / "AB.KEY", original);

    platform::ScriptedTerminal term;
    ScriptSteps(in, term, steps);
    // Then the user leaves whatever the keys left open; a script that still runs out is no
    // fault (see below).
    for (int i = 0; i < kEscapesToLeave; ++i) term.key(27);
    App app(term);
    platform::ProgramHost host;
    host.environment["KELVOR"] = install.string();
    try {
        std::string stopReason;
        Check(startup::RunProgram(app, host, stopReason) == 0, "the program ends normally");
    } catch (const platform::ScriptExhausted&) {
        // The keys ran out before the user left: as good as leaving.
    } catch (const platform::FatalError& error) {
        Fail("error report: " + platform::FatalReport(error));
    }

    const fs::path keyFile = install / "LANG" / "AB.KEY";
    Check(!fs::exists(install / "LANG" / "$TMP$.KEY"), "no temporary key file is left");
    if (!fs::exists(keyFile)) {
        // Deleted when its last group went: only a file that held groups and lines.
        Check(!m::Read(original).lines.empty(), "an empty key file is never deleted");
        return 0;
    }
    const std::string after = ReadBytes(keyFile);
    if (after == original) return 0;
    const m::Reading before = m::Read(original);
    Check(before.whole, "a key file that does not read whole is never changed");
    const m::Reading now = m::Read(after);
    Check(now.whole && after == m::Bytes(now.lines, before.endMark),
          "a changed key file reads whole, a character 26 that ended it still at its end");
    for (const std::string& line : now.lines) {
        bool old = false;
        for (const std::string& kept : before.lines) old = old || kept == line;
        Check(old || FixedLayout(line),
              "a line of a changed key file is old or built: " + Shown(line));
    }
    return 0;
}
