#include "startup/startup.h"

namespace startup {

int RunProgram(App&, const platform::ProgramHost&) { return 0; }
int RunMain(int, char**) { return 0; }

}  // namespace startup
