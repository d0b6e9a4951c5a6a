#pragma once
// The start-up sequence and the shutdown.
#include "app.h"
#include "platform/host.h"

namespace startup {

// Runs the program in the given context and returns its exit code (0 normal end, 1 after a
// start-up message). A FatalError passes through to the caller.
int RunProgram(App& app, const platform::ProgramHost& host);

// main: the real terminal, the process's environment and parameters, and the fatal path.
int RunMain(int argc, char** argv);

}  // namespace startup
