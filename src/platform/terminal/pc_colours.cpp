/*
 * Turns PC attribute bytes into terminal colour numbers and text styles. A colour depth is first
 * chosen from the terminal's colour count and NO_COLOR, and StyleOf then splits an attribute into
 * two PC colours and maps both for that depth. The 256-colour and direct mappings start from one
 * VGA palette, while the ANSI ones only rearrange bits. Nothing here changes at run time, so the
 * results depend on the arguments alone.
 */
#include "platform/terminal/pc_colours.h"

#include <array>

namespace platform {

namespace {

struct Rgb {
    int red, green, blue;
};

// The VGA text-mode palette in PC colour order.
constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr int Square(int v) { return v * v; }

constexpr int Distance(const Rgb& a, const Rgb& b) {
    return Square(a.red - b.red) + Square(a.green - b.green) + Square(a.blue - b.blue);
}

// Works on one channel. A tie keeps the lower step, as only a strictly smaller distance replaces
// it: 0x55 (85) gives step 1 (95) and 0xAA (170) step 3 (175).
constexpr int NearestCubeStep(int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (Square(kCubeLevels[i] - value) < Square(kCubeLevels[best] - value)) best = i;
    return best;
}

constexpr int Nearest256Of(int red, int green, int blue) {
    const Rgb wanted{red, green, blue};
    const int r = NearestCubeStep(red), g = NearestCubeStep(green), b = NearestCubeStep(blue);
    int best = 16 + 36 * r + 6 * g + b;
    int bestDistance = Distance(wanted, {kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]});
    // The grey ramp must beat the cube's candidate strictly, so a tie stays in the cube. For
    // 0x555555 the cube offers 59 at distance 300, but level 88 (i = 8) is at 27, giving 240.
    // Black stays at 16, an exact match.
    for (int i = 0; i < 24; ++i) {
        const int level = 8 + 10 * i;
        const int distance = Distance(wanted, {level, level, level});
        if (distance < bestDistance) {
            best = 232 + i;
            bestDistance = distance;
        }
    }
    return best;
}

// Worked out once, when the program is built: every cell of every frame asks.
constexpr std::array<int, 16> kVga256 = [] {
    std::array<int, 16> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = Nearest256Of(kVgaPalette[i].red, kVgaPalette[i].green, kVgaPalette[i].blue);
    return colours;
}();

constexpr int kFirstDirectColours = 8;  // the palette entries of a direct-colour description
constexpr int kDirectColours = 1 << 24;

}  // namespace

// The thresholds run from the largest down, so the first one met is the richest depth; zero and
// negative counts fall through to Monochrome.
ColourDepth ChooseColourDepth(int terminalColours, const std::optional<std::string>& noColor) {
    if (noColor && !noColor->empty()) return ColourDepth::Monochrome;
    if (terminalColours >= kDirectColours) return ColourDepth::Direct;
    if (terminalColours >= 256) return ColourDepth::Vga256;
    if (terminalColours >= 16) return ColourDepth::Ansi16;
    if (terminalColours >= 8) return ColourDepth::Ansi8;
    return ColourDepth::Monochrome;
}

int VideoModeFor(ColourDepth depth) { return depth == ColourDepth::Monochrome ? 7 : 3; }

// The mask 0x0A keeps bits 1 and 3 in place: 1 becomes 4, and 6 becomes 3.
int AnsiColour(int pcColour) {
    return (pcColour & 0x0A) | ((pcColour & 1) << 2) | ((pcColour & 4) >> 2);
}

int Nearest256(int red, int green, int blue) { return Nearest256Of(red, green, blue); }

int Vga256Colour(int pcColour) { return kVga256[static_cast<size_t>(pcColour & 0x0F)]; }

// Of the palette only black falls below the limit, and it is sent as 0x000100, the faintest green.
int DirectColour(int pcColour) {
    const Rgb& shade = kVgaPalette[static_cast<size_t>(pcColour & 0x0F)];
    const int colour = shade.red << 16 | shade.green << 8 | shade.blue;
    return colour < kFirstDirectColours ? 1 << 8 : colour;
}

CellStyle StyleOf(uint8_t attribute, ColourDepth depth) {
    const int foreground = attribute & 0x0F;
    // The blink bit makes the background intense.
    const int background = ((attribute >> 4) & 0x07) | ((attribute & 0x80) ? 8 : 0);
    CellStyle style;
    switch (depth) {
        case ColourDepth::Vga256:
            style.foreground = Vga256Colour(foreground);
            style.background = Vga256Colour(background);
            break;
        case ColourDepth::Direct:
            style.foreground = DirectColour(foreground);
            style.background = DirectColour(background);
            break;
        case ColourDepth::Ansi16:
            style.foreground = AnsiColour(foreground);
            style.background = AnsiColour(background);
            break;
        // Dropping the background's intensity can make two different colours equal: 0x91 gives 4
        // on 4 without bold, and so ends as a blank.
        case ColourDepth::Ansi8:
            style.foreground = AnsiColour(foreground & 7);
            style.background = AnsiColour(background & 7);
            style.bold = (foreground & 8) != 0;
            break;
        // Both colours stay at -1 here, so the check after the switch must leave this depth out,
        // or it would blank every cell. The intensity bit plays no part in the comparisons: 0x78
        // is reverse and bold.
        case ColourDepth::Monochrome: {
            const int fore = foreground & 7, back = (attribute >> 4) & 7;
            style.bold = (foreground & 8) != 0;
            if (back == 7 && fore == 0)
                style.reverse = true;
            else if (back == 0 && fore == 0)
                style.blank = true;
            else if (back == 0 && fore == 1)
                style.underline = true;
            break;
        }
    }
    // A glyph in its own background colour shows nothing, which a blank shows for fewer bytes
    // (and which the terminal's erase operations can paint). Bold may brighten it: kept.
    if (depth != ColourDepth::Monochrome && style.foreground == style.background && !style.bold)
        style.blank = true;
    return style;
}

}  // namespace platform
