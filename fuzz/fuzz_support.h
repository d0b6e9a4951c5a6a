#pragma once
// What the fuzz targets share: one scratch directory per fuzzing process, whole-file reads and
// writes, the checks that make libFuzzer keep an input, and a program context on the scripted
// terminal.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "fuzz_input.h"
#include "platform/terminal/scripted_terminal.h"
#include "screen/messages.h"
#include "screen/mouse.h"
#include "screen/video.h"

namespace fuzzing {

namespace fs = std::filesystem;

// A failed check ends the run with the input kept: libFuzzer reports an abort as a finding.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool holds, const std::string& what) {
    if (!holds) Fail(what);
}

// Bytes shown in a failure report: control characters and bytes above 126 as \xHH.
inline std::string Shown(const std::string& bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127 && b != '\\') {
            text += c;
        } else {
            text += "\\x";
            text += kHex[b >> 4];
            text += kHex[b & 15];
        }
    }
    return text;
}

// A fresh directory under the system's temporary directory, removed when the process ends
// normally (a crash leaves it for inspection).
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "keyedit-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Fail("mkdtemp");
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const fs::path& path() const { return path_; }
    // The directory as the program's DOS text, with its trailing "\".
    std::string dos() const { return path_.string() + "\\"; }
    // A subdirectory emptied for the next input.
    fs::path fresh(const std::string& name) const {
        const fs::path sub = path_ / name;
        std::error_code ignored;
        fs::remove_all(sub, ignored);
        fs::create_directories(sub);
        return sub;
    }

private:
    fs::path path_;
};

inline ScratchDirectory& Scratch() {
    static ScratchDirectory directory;
    return directory;
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    Check(static_cast<bool>(out), "cannot write " + file.string());
}

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Check(static_cast<bool>(in), "cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program context as the start-up sequence leaves it for the screens: a scripted terminal,
// the screen library initialised, the message files and the help file in the language
// directory, window slot 1 of the main menu defined.
struct Program {
    explicit Program(const std::string& installationDos, const std::string& languageDos)
            : app(term) {
        app.values.installationDirectory = installationDos;
        app.values.languageDirectory = languageDos;
        app.values.helpDirectory = languageDos;
        app.values.macrosDirectory = languageDos;
        app.values.logoDirectory = languageDos;
        app.values.helpBaseName = "ANWENDER";
        app.values.titleText = "keyedit ";
        app.values.versionText = "V5.11 ";
        screen::InitScreenLibrary(app.screen);
        screen::SetStandardMessageDirectory(app.screen, languageDos);
        screen::SetMessageFile(app.screen, languageDos + "UTILS.MSG");
        screen::LoadColourSettings(app.screen);
        // The fuzzed mouse states reach the screens only through a mouse in use.
        screen::MouseInit(app.screen, true);
        screen::DefineWindow(app.screen, 1, 3, 5, 73, 9, 1, app.values.codeWidth, 7);
    }
    platform::ScriptedTerminal term;
    App app;
};

// Fuzzed keys and mouse states for the scripted terminal: each step takes two bytes. Most are
// the keys the screens act on, so that a run gets somewhere; the rest are any byte.
inline void ScriptSteps(FuzzInput& data, platform::ScriptedTerminal& term, size_t steps) {
    static constexpr uint8_t kScans[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 84, 85, 93, 94,
                                         95, 96, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 114};
    for (size_t i = 0; i < steps && data.remaining_bytes() > 0; ++i) {
        const uint8_t what = data.ConsumeIntegral<uint8_t>();
        const uint8_t value = data.ConsumeIntegral<uint8_t>();
        switch (what % 8) {
            case 0:
            case 1: term.extended(kScans[value % sizeof kScans]); break;
            case 2: term.key(static_cast<uint8_t>("\r\x1b\t\b0123456789 aAxX#"[value % 20])); break;
            case 3:
                term.mouse(static_cast<uint16_t>(value & 7), 1 + value % 80, 1 + (value / 3) % 25);
                break;
            case 4:
                term.click(1 + value % 80, 1 + (value / 5) % 25,
                           static_cast<uint16_t>(1u << (value % 3)));
                break;
            default: term.key(value); break;
        }
    }
}

}  // namespace fuzzing
