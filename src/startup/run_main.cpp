#include <cerrno>
#include <new>

#include "platform/files/console.h"
#include "platform/files/dos_files.h"
#include "platform/files/fatal.h"
#include "platform/files/host.h"
#include "platform/terminal/ncurses_terminal.h"
#include "platform/terminal/signals.h"
#include "startup/command_line.h"
#include "startup/startup.h"
#include "startup/startup_problems.h"

namespace startup {
namespace {

void WriteErrorLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) platform::WriteStandardError(line + "\n");
}

// The answer to --help or --version; a failed write (a full disk) is told, not lost.
int Answer(const std::string& text) {
    if (platform::WriteStandardOutput(text)) return 0;
    WriteErrorLines({"keyedit: cannot write <stdout>: " + platform::ErrorText(errno)});
    return platform::kFatalExitCode;
}

}  // namespace

// --help and --version are answered before the terminal is touched. The terminal is given back
// before anything is written to the console, on every way out; the plain explanations follow.
int RunMain(int argc, char** argv) {
    const platform::ProgramHost host = platform::ProgramHost::FromProcess(argc, argv);
    switch (RequestOf(host.arguments)) {
        case CommandLineRequest::Help: return Answer(UsageText());
        case CommandLineRequest::Version: return Answer(VersionLine());
        case CommandLineRequest::Run: break;
    }
    platform::FailWritesPastTheFileSizeLimit();
    platform::NcursesTerminal terminal;
    App app(terminal);
    try {
        std::string stopReason;
        const int exitCode = RunProgram(app, host, stopReason);
        terminal.restore();
        if (!stopReason.empty())
            WriteErrorLines({stopReason});
        else
            WriteErrorLines(EndOfRunLines(app.screen));
        return exitCode;
    } catch (const platform::FatalError& error) {
        terminal.restore();
        platform::WriteFatalReport(error);
    } catch (const std::bad_alloc&) {
        terminal.restore();
        platform::WriteFatalReport(platform::FatalError(ENOMEM, "out of memory"));
    } catch (const platform::TerminationRequest& request) {
        terminal.restore();
        WriteErrorLines(EndOfRunLines(app.screen));
        platform::RaiseDefault(request.signalNumber());
    }
    WriteErrorLines(EndOfRunLines(app.screen));
    return platform::kFatalExitCode;
}

}  // namespace startup
