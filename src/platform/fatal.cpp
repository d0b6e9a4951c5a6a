#include "platform/fatal.h"

namespace platform {

void Fatal(int errorNumber, const std::string& what) { throw FatalError(errorNumber, what); }

std::string FatalReport(const FatalError& error) {
    return "keyedit: error " + std::to_string(error.errorNumber()) + ": " + error.what();
}

}  // namespace platform
