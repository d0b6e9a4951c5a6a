// The message lookup and the colour settings on fuzzed message files: a lookup answers what the
// record format says for every number (below 1, past the end, a record without its terminator,
// a file shorter than one record), and the colour settings read whatever the texts hold.
#include <string>

#include "fuzz_support.h"
#include "screen/messages.h"
#include "screen/video.h"

namespace {

using namespace fuzzing;

// Record n (from 1) of 62 bytes; the terminator is byte 0 of record 1; the text runs from byte 1
// to the first terminator within bytes 1 to 60, and is empty when there is none.
std::string ModelLookUp(const std::string& file, int n) {
    const std::string missing = "[" + std::to_string(n) + "]";
    if (file.size() < 62 || n < 1 || static_cast<size_t>(n) * 62 > file.size()) return missing;
    const std::string record = file.substr(static_cast<size_t>(n - 1) * 62, 62);
    const size_t end = record.find(file[0], 1);
    return end == std::string::npos || end > 60 ? std::string() : record.substr(1, end - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const auto number = in.ConsumeIntegral<int16_t>();
    const bool monochrome = in.ConsumeBool();
    const std::string file = in.ConsumeRemainingBytesAsString();

    const fs::path lang = Scratch().fresh("LANG");
    const std::string dos = Scratch().dos() + "LANG\\";
    WriteBytes(lang / "UTILS.MSG", file);
    WriteBytes(lang / "STANDARD.MSG", file);
    Program program(Scratch().dos(), dos);
    screen::ScreenLib& s = program.app.screen;

    for (const int n :
         {int{number}, 1, 27, 28, 29, 30, 0, -1, 32767, -32768, static_cast<int>(file.size() / 62),
          static_cast<int>(file.size() / 62 + 1)}) {
        const auto n16 = static_cast<int16_t>(n);
        Check(screen::GetMessage(s, n16) == ModelLookUp(file, n16),
              "message " + std::to_string(n16) + " reads as its record says");
        Check(screen::GetStandardMessage(s, n16) == ModelLookUp(file, n16),
              "standard message " + std::to_string(n16));
    }
    if (monochrome) s.pc().setVideoMode(7);
    screen::LoadColourSettings(s);

    // A missing file answers with the marker text.
    std::error_code ignored;
    fs::remove(lang / "UTILS.MSG", ignored);
    Check(screen::GetMessage(s, number) == "*** PM - DATEI NICHT GEFUNDEN ***",
          "a missing message file gives the marker");
    return 0;
}
