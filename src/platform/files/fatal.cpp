#include "platform/files/fatal.h"

#include "platform/files/console.h"
#include "platform/files/dos_files.h"
#include "platform/files/shown_text.h"

namespace platform {

void Fatal(int errorNumber, const std::string& what) { throw FatalError(errorNumber, what); }

std::string FatalReport(const FatalError& error) {
    std::string report = std::string("keyedit: ") + error.what();
    if (error.errorNumber() != 0) report += ": " + ErrorText(error.errorNumber());
    // What the report names (a path, the terminal type) comes from outside.
    return ShownText(report);
}

void WriteFatalReport(const FatalError& error) { WriteStandardError(FatalReport(error) + "\n"); }

}  // namespace platform
