/*
 * Builds diagnostic lines as plain strings and prints nothing itself. The first three functions
 * each explain one start-up failure and return one line. The others report on a run through its
 * ScreenLib and return vectors, which are empty when there is nothing to tell. EndOfRunLines joins
 * those vectors. Existence checks look at the disk at the time of the call, so a line describes
 * the state then, not when the lookup failed.
 */
#include "startup/startup_problems.h"

#include "config/config.h"
#include "platform/files/dos_files.h"
#include "platform/files/shown_text.h"
#include "screen/messages.h"
#include "screen/screen_dump.h"

namespace startup {
namespace {

// A char array, so one side of the first + in a message must be a std::string; two character
// pointers cannot be added.
constexpr char kProgram[] = "keyedit: ";

}  // namespace

std::string KelvorProblem(const platform::ProgramHost& host) {
    // Only presence is tested, so any set value is reported as empty; call this only once the
    // value is known to be missing or empty.
    const bool set = host.getEnv("KELVOR").has_value();
    return std::string(kProgram) + "the environment variable KELVOR is " +
           (set ? "empty" : "not set") + "; it must name the installation directory";
}

std::string SettingProblem(const ProgramValues& values, const std::string& setting,
                           int16_t resultCode) {
    const std::string& directory = values.installationDirectory;
    // No separator is added here, so the directory must already end with one.
    const std::string config = directory + "MORV.CFG";
    if (resultCode == kNoConfigFile) {
        // The directory is tested before the file, because a missing directory would otherwise be
        // reported as a missing MORV.CFG.
        if (!platform::DirectoryExists(directory))
            return kProgram + std::string("the installation directory ") +
                   platform::ShownDosPath(directory) + " (KELVOR) does not exist";
        if (platform::FileExists(config))
            return kProgram + std::string("the configuration file ") +
                   platform::ShownDosPath(config) + " cannot be read";
        return kProgram + std::string("no configuration file MORV.CFG in ") +
               platform::ShownDosPath(directory);
    }
    // Every result code other than kNoConfigFile ends here.
    return kProgram + std::string("the configuration file ") + platform::ShownDosPath(config) +
           " has no " + setting + " setting";
}

std::string PathTooLongProblem(const std::string& setting, const std::string& directory) {
    return kProgram + setting + " gives a directory whose path (" +
           std::to_string(platform::ShownDosPath(directory).size()) +
           " characters) is longer than the system takes";
}

std::vector<std::string> MessageFileProblems(screen::ScreenLib& s) {
    std::vector<std::string> problems;
    for (const std::string& file : screen::MessageFilesNotFound(s)) {
        // Without a separator, npos + 1 wraps to 0: the directory is then empty and the name is
        // the whole string.
        const size_t cut = file.find_last_of("\\/") + 1;
        const std::string directory = file.substr(0, cut), name = file.substr(cut);
        problems.push_back(kProgram + std::string("no message file ") + platform::ShownText(name) +
                           " in " + platform::ShownDosPath(directory) +
                           (platform::DirectoryExists(directory)
                                ? ""
                                : ": the language directory does not exist") +
                           "; its texts read as marker texts");
    }
    return problems;
}

std::vector<std::string> DumpsWritten(const screen::ScreenLib& s) {
    const std::vector<int16_t>& numbers = s.dumpsWritten;
    if (numbers.empty()) return {};
    const auto name = [](int16_t number) { return screen::DumpFileName("", number); };
    // Three or more consecutive numbers as one range: "DUMP0001.SCR to DUMP0004.SCR, DUMP0006.SCR".
    std::string names;
    for (size_t first = 0; first < numbers.size();) {
        size_t last = first;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
        // A run of two is cut back to its first number, so 4, 5 gives two names in a list; the
        // next pass starts at 5.
        if (last < first + 2) last = first;
        names += (names.empty() ? "" : ", ") + name(numbers[first]);
        if (last > first) names += " to " + name(numbers[last]);
        first = last + 1;
    }
    const size_t count = numbers.size();
    return {kProgram + std::to_string(count) + (count == 1 ? " screen dump" : " screen dumps") +
            " written in " + platform::ShownDosPath(s.values.installationDirectory) + ": " + names};
}

std::vector<std::string> EndOfRunLines(screen::ScreenLib& s) {
    std::vector<std::string> lines = MessageFileProblems(s);
    if (s.monochromeFallback)
        lines.push_back(kProgram +
                        std::string("the colour settings (standard messages 27 to 30) could not "
                                    "be read; the monochrome display's were used"));
    const std::vector<std::string> dumps = DumpsWritten(s);
    lines.insert(lines.end(), dumps.begin(), dumps.end());
    return lines;
}

}  // namespace startup
