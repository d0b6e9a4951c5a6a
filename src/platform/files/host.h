#pragma once
// The process as DOS gave it to the program: environment variables and command-line parameters.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ProgramHost {
    std::vector<std::string> arguments;  // the parameters, without the program's name
    std::map<std::string, std::string> environment;

    static ProgramHost FromProcess(int argc, char** argv);
    std::optional<std::string> getEnv(const std::string& name) const;
};

// A write past the file-size limit (ulimit -f) then fails with EFBIG, like a full disk, instead
// of killing the process in the middle of a rewrite with the terminal still in the program's
// modes.
void FailWritesPastTheFileSizeLimit();

}  // namespace platform
