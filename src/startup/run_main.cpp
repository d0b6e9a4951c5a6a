#include "startup/startup.h"

namespace startup {

int RunMain(int, char**) { return 0; }  // replaced as soon as the real terminal is there

}  // namespace startup
