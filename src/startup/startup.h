#pragma once
// The start-up sequence and the shutdown.
#include <functional>
#include <string>

#include "app.h"
#include "platform/files/host.h"

namespace startup {

// Runs the program in the given context and returns its exit code (0 normal end, 1 after a
// start-up message). After a start-up message, stopReason says in plain words what is missing
// and where (one line, without its line end); otherwise it is left empty. A FatalError passes
// through to the caller.
int RunProgram(App& app, const platform::ProgramHost& host, std::string& stopReason);

// The same with the main menu handed in: the start-up sequence calls it once the title screen
// is painted and window slot 1 defined, and expects it to return when the user leaves the
// program. RunProgram above passes
// keyfile::MainMenu; tests pass a probe that looks at the state the sequence has built by then.
using MainMenuFunction = std::function<void(App&)>;
int RunProgram(App& app, const platform::ProgramHost& host, const MainMenuFunction& mainMenu,
               std::string& stopReason);
int RunProgram(App& app, const platform::ProgramHost& host, const MainMenuFunction& mainMenu);

// main: --help and --version, then the real terminal, the process's environment and
// parameters, the fatal path and the plain explanations on the standard error output.
int RunMain(int argc, char** argv);

}  // namespace startup
