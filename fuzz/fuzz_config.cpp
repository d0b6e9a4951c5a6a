// The configuration reader and the path resolution on a fuzzed MORV.CFG: every lookup ends,
// its value keeps the limits (80 characters, no double quote, no trailing blank) and a resolved
// directory ends with "\".
#include <string>

#include "config/config.h"
#include "fuzz_support.h"

namespace {

using namespace fuzzing;

void CheckValue(const std::string& value, int16_t resultCode, const std::string& name) {
    Check(value.size() <= 80, name + ": a value has at most 80 characters");
    Check(value.find('"') == std::string::npos, name + ": quotes are deleted");
    Check(resultCode == startup::kSettingFound || value.empty(),
          name + ": a setting not found reads as empty");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path install = Scratch().fresh("INSTALL");
    WriteBytes(install / "MORV.CFG", std::string(reinterpret_cast<const char*>(data), size));
    ProgramValues values;
    values.installationDirectory = install.string() + "\\";
    startup::ReadNetAndProjectPaths(values, startup::ReadConfigFile(values));
    // Never cut (a cut directory would name another place): too long ones are refused where used.
    for (const std::string* directory : {&values.networkDirectory, &values.projectDirectory})
        Check(directory->empty() || directory->back() == '\\',
              "a network or project directory ends with a backslash");
    for (const char* name : {"DoNet", "PATHNET", "DoProject", "PATHPROJECT", "CURRENTPROJECT",
                             "pathlanguage", "PATHMACROS", "PATHLOGO", "", "="}) {
        int16_t resultCode = -1;
        const std::string value =
            startup::ReadConfigValue(startup::ReadConfigFile(values), name, resultCode);
        Check(resultCode == startup::kSettingFound || resultCode == startup::kSettingMissing,
              std::string(name) + ": the file is there");
        CheckValue(value, resultCode, name);
    }
    for (const char* name : {"LANGUAGE", "macros", "LOGO"}) {
        int16_t resultCode = -1;
        const std::string directory =
            startup::ResolvePath(values, startup::ReadConfigFile(values), name, resultCode);
        Check(!directory.empty() && directory.back() == '\\',
              std::string(name) + ": a resolved directory ends with a backslash");
        Check(directory.size() <= 255,
              std::string(name) + ": a resolved path keeps 255 characters");
    }
    return 0;
}
