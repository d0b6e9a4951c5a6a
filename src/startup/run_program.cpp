// The start-up sequence with the program's own main menu.
#include "keyfile/main_menu.h"
#include "startup/startup.h"

namespace startup {

int RunProgram(App& app, const platform::ProgramHost& host, std::string& stopReason) {
    return RunProgram(app, host, keyfile::MainMenu, stopReason);
}

}  // namespace startup
