// The help viewer on a fuzzed help file, driven by fuzzed keys and mouse states: the topic
// lookup, the reader and the viewer end (Enter, Esc or the script's end), and the screen under
// the help window is given back as it was.
#include <string>

#include "fuzz_support.h"
#include "lists/help_viewer.h"

namespace {

using namespace fuzzing;

std::string Rows(const platform::ScriptedTerminal& term, int last) {
    std::string cells;
    for (int row = 1; row <= last; ++row)
        for (int column = 1; column <= platform::kScreenColumns; ++column) {
            cells += static_cast<char>(term.charAt(column, row));
            cells += static_cast<char>(term.attrAt(column, row));
        }
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    static const char* kNames[] = {"", "-T0", "-T1", "MAIN", "1"};
    const std::string name = kNames[in.ConsumeIntegralInRange(0, 4)];
    const auto number = in.ConsumeIntegralInRange<int16_t>(-1, 20);
    const bool nameFirst = in.ConsumeBool();
    const size_t steps = in.ConsumeIntegralInRange<size_t>(0, 40);
    const std::string file = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 1 << 16));

    const fs::path lang = Scratch().fresh("LANG");
    WriteBytes(lang / "ANWENDER.hlp", file);
    // Screen dumps (Ctrl+F3 in the list) go to the installation directory: the fresh one.
    Program program(Scratch().dos() + "LANG\\", Scratch().dos() + "LANG\\");
    ScriptSteps(in, program.term, steps);

    const std::string before = Rows(program.term, platform::kScreenRows - 1);
    try {
        program.app.screen.showHelp(name, number, nameFirst);
    } catch (const platform::ScriptExhausted&) {
        return 0;  // the viewer waited for more input: it did not hang
    }
    Check(Rows(program.term, platform::kScreenRows - 1) == before,
          "the help window gives back the screen under it");
    return 0;
}
