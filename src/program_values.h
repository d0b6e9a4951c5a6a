#pragma once
// The program-wide values filled in by the start-up sequence. A plain record: every layer may
// read it; only the start-up and the key file screens change the fields they own.
#include <cstdint>
#include <string>

struct ProgramValues {
    std::string installationDirectory;  // ends with "\" unless empty
    std::string networkDirectory;
    std::string projectDirectory;
    std::string helpBaseName;       // "ANWENDER"
    std::string helpDirectory;      // language directory as resolved for messages and help
    std::string versionText;        // "V5.11 "
    std::string titleText;          // message 450
    std::string languageDirectory;  // each of the three ends with "\"
    std::string macrosDirectory;
    std::string logoDirectory;
    std::string currentKeyFileName;  // empty: no key file chosen
    int16_t codeWidth = 11;

    std::string titleLine() const { return titleText + versionText; }
};
