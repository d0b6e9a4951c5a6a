// msgc on raw input: see CheckCompilerOnRawInput.
#include "tool_runner.h"

// Gives the compiler check msgc's entry point and the fuzzed bytes as they come, as one source
// text.
int msgc_main(int argc, char** argv);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::CheckCompilerOnRawInput(msgc_main, "msgc", ".MSG",
                                     std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
