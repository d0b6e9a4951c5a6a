#include <cerrno>
#include <new>

#include "platform/fatal.h"
#include "platform/ncurses_terminal.h"
#include "platform/signals.h"
#include "startup/startup.h"

namespace startup {

// The terminal is given back before anything is written to the console, on every way out.
int RunMain(int argc, char** argv) {
    platform::NcursesTerminal terminal;
    try {
        App app(terminal);
        const int exitCode = RunProgram(app, platform::ProgramHost::FromProcess(argc, argv));
        terminal.restore();
        return exitCode;
    } catch (const platform::FatalError& error) {
        terminal.restore();
        platform::WriteFatalReport(error);
    } catch (const std::bad_alloc&) {
        terminal.restore();
        platform::WriteFatalReport(platform::FatalError(ENOMEM, "out of memory"));
    } catch (const platform::TerminationRequest& request) {
        terminal.restore();
        platform::RaiseDefault(request.signalNumber());
    }
    return platform::kFatalExitCode;
}

}  // namespace startup
