/*
 * Copies the process's arguments and environment into a ProgramHost, whose lookups then read that
 * copy and miss later changes to the live environment.
 */
#include "platform/files/host.h"

#include <unistd.h>

#include <csignal>

namespace platform {

ProgramHost ProgramHost::FromProcess(int argc, char** argv) {
    ProgramHost host;
    for (int i = 1; i < argc; ++i) host.arguments.emplace_back(argv[i]);
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        const std::string text = *variable;
        // Splits at the first equals sign: "A=b=c" gives the name A and the value "b=c".
        const size_t equals = text.find('=');
        if (equals == std::string::npos) continue;
        // The first definition of a name counts, as getenv finds it.
        host.environment.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return host;
}

std::optional<std::string> ProgramHost::getEnv(const std::string& name) const {
    const auto found = environment.find(name);
    // An absent name gives nullopt, while a variable set to nothing gives an empty string.
    if (found == environment.end()) return std::nullopt;
    return found->second;
}

// Applies to the whole process, and an ignored signal stays ignored across exec.
void FailWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace platform
