// hlpc on raw input: see CheckCompilerOnRawInput.
#include "tool_runner.h"

// Gives the compiler check hlpc's entry point and the fuzzed bytes as they come, as one source
// text.
int hlpc_main(int argc, char** argv);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::CheckCompilerOnRawInput(hlpc_main, "hlpc", ".hlp",
                                     std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
