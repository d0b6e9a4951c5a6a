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

}  // namespace platform
