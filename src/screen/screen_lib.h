#pragma once
// The screen library's state: one instance, owned by the program context. Every operation of
// the library takes it as its first argument.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/messages.h"
#include "platform/files/file_calls.h"
#include "platform/terminal/terminal.h"
#include "program_values.h"

namespace screen {

// Positions of the colour settings (1 to 19); the gaps are read but not used.
enum Colour : int {
    NormalText = 1,
    WindowFill = 3,
    MarkerText = 4,
    MarkerInBar = 5,
    CodeText = 6,
    CodeInBar = 7,
    BarText = 9,
    KeyLabelText = 13,
    CursorCell = 14,
    CursorOverwrite = 15,
    CursorInsert = 16,
    CentredText = 17,
    StatusLineText = 18,
    AccentText = 19,
};
inline constexpr int kColourCount = 19;

struct ColourSettings {
    std::array<uint8_t, kColourCount + 1> value{};  // index 1 to 19
    uint8_t operator[](int position) const { return value[position]; }
    uint8_t& operator[](int position) { return value[position]; }
};

struct WindowSlot {
    int16_t cursorCol = 0, cursorRow = 0;
    int16_t markerStart = 0, markerEnd = 0, markerRow = 0;
    int16_t left = 0, top = 0, width = 0, height = 0;
    int16_t codeWidth = 0, titleRows = 0, firstRow = 0, rows = 0;
    std::string markerHelpKey;  // up to 5 characters
};
inline constexpr int kWindowSlots = 7;
using WindowTable = std::array<WindowSlot, kWindowSlots + 1>;  // slots 1 to 7

struct KeyLabel {
    bool inUse = false;
    std::string text;  // up to 20 characters
    uint16_t key = 0;
    uint8_t rightAligned = 0;
    uint8_t startColumn = 0, endColumn = 0;
};
inline constexpr int kKeyLabels = 10;
using KeyLabelTable = std::array<KeyLabel, kKeyLabels + 1>;  // entries 1 to 10

struct MouseLayer {
    bool inUse = false;
};

// ShowHelp(name, number, nameFirst) of the help viewer, handed in by the program context so that
// the form engine can open help without depending on the lists layer.
using ShowHelpFunction = std::function<void(const std::string&, int16_t, bool)>;

struct ScreenLib {
    ScreenLib(platform::Terminal& terminal, ProgramValues& programValues)
            : term(terminal), values(programValues) {}

    platform::Terminal& term;
    ProgramValues& values;  // the dump reads the installation directory
    // The calls through which the program creates and writes files (dumps, key files): the
    // system's own; a test puts in failing ones.
    const platform::FileCalls* fileCalls = &platform::SystemFileCalls();
    int pageSize = 0;
    ColourSettings colours;
    // Whether the colour settings could not be read and are the monochrome display's instead.
    bool monochromeFallback = false;
    WindowTable windows;
    KeyLabelTable keyLabels;
    // The table that row 24 of save page k (1 to 6) shows, kept and given back with the page,
    // so that a click on row 24 after a window closes means what the row shows again.
    std::array<KeyLabelTable, kWindowSlots> savedKeyLabels;
    int16_t dumpCounter = 0;
    std::vector<int16_t> dumpsWritten;  // the numbers of this run's dumps, told at its end
    MouseLayer mouse;
    model::MessageFiles messages;
    ShowHelpFunction showHelp;

    platform::PcScreen& pc() { return term.screen(); }
};

}  // namespace screen
