#pragma once
// PC attribute bytes on a terminal. An attribute is foreground (bits 0-3, bit 3 = intense),
// background (bits 4-6) and the blink bit (7). The blink bit is shown as an intense background
// (the PC's other setting of that bit), since blinking text is rarely wanted on a terminal.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class ColourDepth {
    Monochrome,  // no colours, or NO_COLOR: the PC's monochrome display (video mode 7)
    Ansi8,       // 8 colours: intense foregrounds as bold, intense backgrounds dropped
    Ansi16,      // the 16 ANSI colours
    Vga256,      // the VGA palette's nearest entries of the fixed 256-colour cube and grey ramp
    Direct,      // the VGA palette's own shades, as direct colours (red << 16 | green << 8 | blue)
};

// terminalColours: the terminal description's number of colours (0 or less: none; 2^24 or more:
// it takes direct colours);
// noColor: the value of NO_COLOR, if set. A non-empty NO_COLOR asks for no colours.
ColourDepth ChooseColourDepth(int terminalColours, const std::optional<std::string>& noColor);

// 7 for the monochrome display, 3 for colour.
int VideoModeFor(ColourDepth depth);

// The ANSI number of a PC colour (0-15): bits 0 and 2 swapped, the intensity bit kept.
int AnsiColour(int pcColour);
// The 256-colour index nearest to a red/green/blue value, from the 6x6x6 cube (16-231) and the
// grey ramp (232-255) only: those do not change with the user's theme.
int Nearest256(int red, int green, int blue);
// The 256-colour index of a PC colour's VGA shade.
int Vga256Colour(int pcColour);
// The direct colour of a PC colour's VGA shade. Descriptions of direct colour take the values
// below 8 as their first palette entries, which the user's theme may change: black is sent as
// the nearest colour above them.
int DirectColour(int pcColour);

struct CellStyle {
    int foreground = -1, background = -1;  // terminal colour numbers; -1: the terminal's own
    bool bold = false, underline = false, reverse = false;
    bool blank = false;  // nothing visible: the character is shown as a blank
    bool operator==(const CellStyle&) const = default;
};

// How a cell with the attribute looks at the given depth. On the monochrome display: background
// 7 with foreground 0 is reverse, foreground 1 on black is underlined, black on black is blank,
// the intensity bit is bold. In colour, a foreground that the depth shows in the background's
// own colour (and not bold) is blank.
CellStyle StyleOf(uint8_t attribute, ColourDepth depth);

}  // namespace platform
