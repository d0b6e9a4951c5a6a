// scrview on raw input in each of its formats: an exit code, never a crash.
#include "fuzz_support.h"
#include "tool_runner.h"

int scrview_main(int argc, char** argv);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzzing;
    const fs::path dir = Scratch().fresh("SCRVIEW");
    // A dump is 4,000 bytes: short inputs are stretched to it so that the formats are reached.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes[0] == 'D') bytes.resize(4000, bytes.back());
    const std::string file = (dir / "DUMP0001.SCR").string();
    WriteBytes(file, bytes);
    for (const char* format : {"--text", "--ansi", "--html"}) {
        const int exitCode = RunTool(scrview_main, {"scrview", format, file});
        Check(exitCode == (bytes.size() == 4000 ? 0 : 1),
              std::string(format) + ": a dump is shown, anything else refused");
    }
    return 0;
}
